/*
 * Turns the editor's argument list into a CommandLine in one pass. Flags set booleans, named
 * options take a file name, and arguments that are no option fill the delay and then the map. At
 * the first problem, reading stops with problem set and the other fields left as read so far.
 */
#include "app/command_line.h"

namespace {

// Any "." or "/" marks a file name, so "1.5" is taken as the map, not as a delay.
bool names_a_file(const std::string& text) { return text.find_first_of("./") != std::string::npos; }

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool delay_place_open = true;  // only the first argument that is no option may be the delay
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--fast" || argument == "--samples" || argument == "--recover") {
            (argument == "--fast" ? line.fast : argument == "--samples" ? line.samples : line.recover) = true;
            continue;
        }
        // A bare "--" is only two characters long, so it falls through and is read like any
        // argument that is no option.
        if (argument.size() > 2 && argument.compare(0, 2, "--") == 0) {
            const std::size_t equals = argument.find('=');
            const std::string name = argument.substr(0, equals);
            std::string* target = name == "--tiles"     ? &line.tiles
                                  : name == "--objects" ? &line.objects
                                  : name == "--types"   ? &line.types
                                                        : nullptr;
            if (target == nullptr) {
                line.problem = "unknown option " + name;
                return line;
            }
            if (equals != std::string::npos) {
                *target = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                *target = arguments[++i];
            } else {
                line.problem = name + " needs a file name";
                return line;
            }
            // "--tiles=" leaves an empty value, which is refused just as a missing one is.
            if (target->empty()) {
                line.problem = name + " needs a file name";
                return line;
            }
            continue;
        }
        // For "5 DEMO.ZMP", "5" becomes the delay and "DEMO.ZMP" the map. For "DEMO.ZMP" alone,
        // the delay stays empty. An empty first argument is taken as an empty delay and still
        // closes the delay's place.
        if (delay_place_open && !names_a_file(argument)) {
            line.delay = argument;
        } else if (line.map.empty() && !argument.empty()) {
            line.map = argument;
        } else if (!argument.empty()) {
            line.problem = "one map only, please: " + argument;
            return line;
        }
        delay_place_open = false;
    }
    return line;
}

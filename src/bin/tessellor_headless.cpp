// The headless runner: the editor exactly as `tessellor` runs it, on the
// scripted platform, with a script as its only user.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor_state.h"
#include "app/startup.h"
#include "editor/state_fields.h"
#include "platform/backend.h"
#include "platform/close_request.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless/scripted_backend.h"

namespace {

// Only the first --arg reaches print_usage_if_asked and the delay parsing; later ones go to the
// editor's command line.
constexpr const char* usage =
    "usage: tessellor-headless [OPTIONS] SCRIPT\n"
    "  --dir DIR          current folder for the run\n"
    "  --arg TEXT         the editor's next command-line argument (repeatable)\n"
    "  --fast             the editor skips its deliberate waits (as tessellor --fast)\n"
    "  --xms KB           an XMS driver with KB free in one block, 0..65535 (default 3072)\n"
    "  --xms-largest KB   a smaller largest free block, 0..65535\n"
    "  --no-xms           no XMS driver\n"
    "  --heap BYTES       free conventional memory at start, 0..4294967295\n"
    "  --no-mouse         no mouse driver\n"
    "  --max-polls N      end with exit code 3 after N polls (default 2000000)\n"
    "  --screenshot-at MS FILE  a PNG of the display at virtual time MS (repeatable)\n"
    "Exit code: the editor's own; 3 when the script ended or the poll limit passed\n"
    "while the editor still runs; 4 when an expect failed.\n";

// An XMS driver reports its free memory in 16-bit kilobyte counts.
constexpr unsigned long long most_xms_kb = 0xFFFF;

// Reads a plain decimal count that must fill the whole text. Empty text fails because `end` stays
// at `text`, and a value beyond unsigned long long fails through errno.
bool read_count(const char* text, unsigned long long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && text[0] != '-';
}

}  // namespace

// Options are read left to right. A bad option or value ends the run with exit code 2 before any
// platform is set up.
int main(int argc, char** argv) {
    platform::PlatformSettings settings;
    std::string dir, argument, script;
    std::uint64_t max_polls = 2000000;
    bool largest_given = false;
    int arguments_given = 0;
    std::vector<std::pair<std::uint64_t, std::string>> timed_shots;

    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // Each call takes the next argv entry and advances `i`, so an option's value is never read
        // again as an option.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "tessellor-headless: " << option << " needs a value\n" << usage;
                std::exit(2);
            }
            return argv[++i];
        };
        // The default bound `~0ull` admits every count. For example, "--xms 70000" is refused
        // because 70000 > 65535.
        auto count = [&](unsigned long long most = ~0ull) {
            const char* text = value();
            unsigned long long n = 0;
            if (!read_count(text, n)) {
                std::cerr << "tessellor-headless: " << option << " needs a number, not " << text << "\n";
                std::exit(2);
            }
            if (n > most) {
                std::cerr << "tessellor-headless: " << option << " takes 0.." << most << ", not " << text
                          << "\n";
                std::exit(2);
            }
            return n;
        };
        if (option == "--dir")
            dir = value();
        else if (option == "--arg") {
            // The first --arg becomes `argument`, the editor's first argument. For example, "--arg
            // 5 --arg MAP.ZMP" gives the delay "5" and the later argument "MAP.ZMP".
            if (arguments_given++ == 0)
                argument = value();
            else
                settings.later_arguments.emplace_back(value());
        } else if (option == "--fast")
            settings.fast = true;
        else if (option == "--xms")
            settings.xms_total_kb = static_cast<std::uint32_t>(count(most_xms_kb));
        else if (option == "--xms-largest") {
            settings.xms_largest_kb = static_cast<std::uint32_t>(count(most_xms_kb));
            largest_given = true;
        } else if (option == "--no-xms")
            settings.xms_driver = false;
        else if (option == "--heap")
            settings.heap_bytes = static_cast<std::uint32_t>(count(0xFFFFFFFFull));
        else if (option == "--no-mouse")
            settings.mouse_driver = false;
        else if (option == "--max-polls")
            max_polls = count();
        else if (option == "--screenshot-at") {
            // The time is read in its own statement before the file name, because both reads
            // advance `i`. The order of arguments inside one call is unspecified, so reading them
            // together could swap them.
            const std::uint64_t ms = count();
            timed_shots.emplace_back(ms, value());
        } else if (option == "--help" || option == "-h") {
            std::cout << usage;
            return 0;
        } else if (!option.empty() && option[0] == '-' && option.size() > 1) {
            std::cerr << "tessellor-headless: unknown option " << option << "\n" << usage;
            return 2;
        } else if (script.empty())
            script = option;
        else {
            std::cerr << "tessellor-headless: only one script, please\n" << usage;
            return 2;
        }
    }
    if (script.empty()) {
        std::cerr << usage;
        return 2;
    }
    // With --xms alone, the largest block is the whole amount. A largest block above the total
    // raises the total: "--xms 100 --xms-largest 200" gives 200 and 200.
    if (!largest_given) settings.xms_largest_kb = settings.xms_total_kb;
    if (settings.xms_largest_kb > settings.xms_total_kb) settings.xms_total_kb = settings.xms_largest_kb;
    // Points into `argument`, which lives until main returns and so outlasts the run.
    settings.argument = argument.c_str();

    // Script and screenshot names are taken from where the runner was started.
    std::error_code error;
    // If the current folder cannot be read, `origin` is empty and a relative name stays as given.
    std::filesystem::path origin = std::filesystem::current_path(error);
    auto from_origin = [&](const std::string& name) {
        std::filesystem::path p(name);
        return p.is_absolute() ? p.string() : (origin / p).string();
    };

    platform::StateProbe probe;
    probe.state_field = [](const std::string& name) { return state_field_text(name); };
    // Columns and rows count from 1. Without allocated cells, or outside the largest map size, the
    // script sees no value.
    probe.map_cell = [](int column, int row) -> std::optional<int> {
        MapGrid& map = editor().map;
        if (!map.cells || column < 1 || column > map_max_width || row < 1 || row > map_max_height) {
            return std::nullopt;
        }
        return map.cell(column, row);
    };

    std::unique_ptr<platform::ScriptedBackend> backend;
    int code = 0;
    // The backend is installed and the platform reset before --dir is entered. This way the folder
    // change goes through the scripted platform.
    try {
        backend = std::make_unique<platform::ScriptedBackend>(
            platform::ScriptedBackend::from_file(from_origin(script), max_polls, probe));
        backend->set_origin(origin.string());
        for (auto& [ms, path] : timed_shots) backend->screenshot_at(ms, path);
        platform::set_backend(backend.get());
        platform::reset_platform(settings);
        platform::end_on_termination_signals();
        if (!dir.empty() && !platform::change_directory(dir)) {
            std::cerr << "tessellor-headless: cannot enter the folder " << dir << "\n";
            return 2;
        }
        // This check waits until the platform exists, so "--arg --help" prints through it.
        if (print_usage_if_asked(argument)) return 0;
        try {
            run_editor();
        } catch (const platform::ProcessEnd& end) {
            std::cout.flush();
            code = end.code;
        }
    } catch (const platform::ScriptEnd& end) {
        std::cout.flush();
        std::cerr << "tessellor-headless: " << end.message << "\n";
        code = end.code;
    } catch (const platform::ProcessEnd& end) {
        code = end.code;
    }
    // A missing picture turns even a successful run into exit code 2.
    if (backend && backend->screenshots_missing() > 0) {
        std::cerr << "tessellor-headless: a --screenshot-at picture was not written\n";
        return 2;
    }
    return code;
}

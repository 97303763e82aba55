// The runner's script parser, one script per input (lines split at newlines;
// screenshot lines are dropped, since they write files). A script runs the same
// twice, and a script refused at line N leaves the platform exactly as the
// lines before N alone do: a refused line changes nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/headless/scripted_backend.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/tone.h"

namespace {

constexpr std::uint64_t poll_limit = 2000;
constexpr int ended_by_the_editor = 1000;  // outcome codes above this: the run ended as the editor does

struct Outcome {
    int code = 0;
    std::string message;
    std::uint64_t polls = 0;
    std::vector<std::uint8_t> keys;
    int x = 0, y = 0;
    std::uint16_t buttons = 0;
    int tones = 0;
    bool operator==(const Outcome&) const = default;
};

Outcome run(const std::vector<std::string>& lines) {
    fuzz::start_platform();
    platform::ScriptedBackend script(lines, poll_limit);
    platform::set_backend(&script);
    Outcome out;
    try {
        for (std::uint64_t k = 0; k <= poll_limit + 1; ++k) script.poll();
        fuzz::check(false, "the poll limit did not end the script");
    } catch (const platform::ScriptEnd& end) {
        out.code = end.code;
        out.message = end.message;
    } catch (const platform::ProcessEnd& end) {
        out.code = ended_by_the_editor + end.code;  // a second `close` ends the run at once
    }
    out.polls = script.polls();
    platform::set_backend(nullptr);  // the idle backend: looking at the keys polls nothing
    try {
        while (platform::key_pressed()) out.keys.push_back(platform::read_key());
    } catch (const platform::ProcessEnd&) {
        out.keys.push_back(0xFF);  // the forced end answers every look at the keys
    }
    out.x = platform::driver_pointer_x();
    out.y = platform::driver_pointer_y();
    out.buttons = platform::driver_buttons();
    out.tones = platform::tones_sounded();
    return out;
}

// The number N of "script line N: ..." in a refusal.
std::size_t refused_line(const std::string& message) {
    const std::string lead = "script line ";
    if (message.rfind(lead, 0) != 0) return 0;
    return static_cast<std::size_t>(std::stoul(message.substr(lead.size())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (lower.find("shot") == std::string::npos) lines.push_back(line);
        start = end + 1;
    }

    const Outcome first = run(lines);
    fuzz::check(first.code == 2 || first.code == 3 || first.code == 4 || first.code >= ended_by_the_editor,
                "an unknown runner exit code");
    fuzz::check(run(lines) == first, "the same script ran differently");
    if (first.code == 2) {
        const std::size_t line = refused_line(first.message);
        fuzz::check(line >= 1 && line <= lines.size(), "a refusal without its line");
        // The shorter script ends one poll later (at the poll after its last line); the poll count may
        // differ.
        const Outcome before = run(std::vector<std::string>(lines.begin(), lines.begin() + (line - 1)));
        fuzz::check(before.keys == first.keys && before.x == first.x && before.y == first.y &&
                        before.buttons == first.buttons && before.tones == first.tones,
                    "a refused line changed the platform");
    }
    return 0;
}

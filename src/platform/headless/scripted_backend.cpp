/*
 * Runs the program against a text script instead of a user. Each poll either uses up one of the
 * polls granted by a `polls N` line or carries out script lines (type, key, mouse, close,
 * screenshot, expect) up to the next `polls N`. A script that runs out or a passed poll limit
 * throws ScriptEnd with code 3, a malformed line code 2, and a failed expect code 4. Time is a
 * virtual microsecond clock that only pause and wait_retrace move, and moving it writes the timed
 * screenshots that fall due. The StateProbe callbacks answer the `cell` and `state` expectations.
 */
#include "platform/headless/scripted_backend.h"

#include <cctype>
#include <cstdio>
#include <sstream>

#include "platform/bounded_read.h"
#include "platform/close_request.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/text_screen.h"
#include "platform/tone.h"

namespace platform {
namespace {

// A script is read whole before the run; none of ours comes near this, and a
// device or a runaway file cannot make the runner read without end.
constexpr std::uint64_t longest_script = std::uint64_t{2} << 20;

// One display refresh at 70 Hz, in microseconds.
constexpr std::uint64_t retrace_period_us = 1000000 / 70;

std::string trim(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    // A line of blanks only becomes empty.
    if (begin == std::string::npos) return {};
    std::size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The word after the command and the rest of the line after it.
std::pair<std::string, std::string> split_word(const std::string& text) {
    // "  key  esc f1 " gives {"key", "esc f1"}; a line with one word gives an empty rest.
    std::string t = trim(text);
    std::size_t space = t.find_first_of(" \t");
    if (space == std::string::npos) return {t, {}};
    return {t.substr(0, space), trim(t.substr(space + 1))};
}

bool parse_number(const std::string& text, long long& value) {
    if (text.empty()) return false;
    std::size_t used = 0;
    try {
        // The whole text must be a decimal number: for "12x", `used` is 2, not 3, so it is
        // refused, and an overflowing value is refused through the exception.
        value = std::stoll(text, &used, 10);
    } catch (...) {
        return false;
    }
    return used == text.size();
}

struct KeyName {
    const char* name;
    bool extended;
    std::uint8_t code;
};

// Names are compared after lowering the token; entries marked extended are queued as scan codes
// through push_extended_key, the rest as characters.
constexpr KeyName key_names[] = {
    {"enter", false, 13},          {"esc", false, 27},
    {"escape", false, 27},         {"backspace", false, 8},
    {"space", false, 32},          {"tab", false, 9},
    {"f1", true, scan::f1},        {"f2", true, scan::f2},
    {"f3", true, scan::f3},        {"f4", true, scan::f4},
    {"f5", true, scan::f5},        {"f6", true, scan::f6},
    {"f7", true, scan::f7},        {"f8", true, scan::f8},
    {"f9", true, scan::f9},        {"f10", true, scan::f10},
    {"up", true, scan::up},        {"down", true, scan::down},
    {"left", true, scan::left},    {"right", true, scan::right},
    {"home", true, scan::home},    {"end", true, scan::end},
    {"pgup", true, scan::page_up}, {"pgdn", true, scan::page_down},
    {"ins", true, scan::insert},   {"del", true, scan::del},
};

// Ctrl+A .. Ctrl+Z (any case) as the characters 1..26; 0 for any other token.
int control_letter(const std::string& token) {
    // "Ctrl+C" gives 3.
    const std::string name = lower(token);
    if (name.size() != 6 || name.compare(0, 5, "ctrl+") != 0 || name[5] < 'a' || name[5] > 'z') return 0;
    return name[5] - 'a' + 1;
}

}  // namespace

ScriptedBackend::ScriptedBackend(std::vector<std::string> lines, std::uint64_t max_polls, StateProbe probe)
    : lines_(std::move(lines)), max_polls_(max_polls), probe_(std::move(probe)) {}

ScriptedBackend ScriptedBackend::from_file(const std::string& path, std::uint64_t max_polls,
                                           StateProbe probe) {
    // A script that cannot be read ends the run with code 2 before any poll.
    const BoundedRead read = read_file_bounded(path, longest_script, true);
    if (!read) throw ScriptEnd{2, "cannot read the script " + path + ": " + read.refusal};
    std::vector<std::string> lines;
    std::string line;
    // Lines are split at '\n' only, and a CR is left for trim and for `type`; a trailing newline
    // adds no empty last line.
    for (const std::uint8_t byte : read.bytes) {
        if (byte == '\n') {
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line.push_back(static_cast<char>(byte));
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return ScriptedBackend(std::move(lines), max_polls, std::move(probe));
}

void ScriptedBackend::append(const std::string& line) { lines_.push_back(line); }

// The limit is checked before anything else, so even polls already granted count against it. With
// "polls 3", the poll that reads the line sets two remaining polls, the next two return at once,
// and the fourth reads on.
void ScriptedBackend::poll() {
    ++polls_;
    if (polls_ > max_polls_) {
        throw ScriptEnd{
            3, "the poll limit of " + std::to_string(max_polls_) + " passed while the editor still runs"};
    }
    if (remaining_polls_ > 0) {
        --remaining_polls_;
        return;
    }
    // Reaching the end of the script while polls still come is code 3.
    if (next_line_ >= lines_.size()) {
        throw ScriptEnd{3, "the script ended while the editor still runs"};
    }
    // Carry out lines up to the next `polls N`; this poll is the first of the N.
    while (next_line_ < lines_.size()) {
        // Line numbers in messages count from 1.
        std::size_t number = next_line_ + 1;
        const std::string& raw = lines_[next_line_++];
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        auto [command, rest] = split_word(line);
        if (lower(command) == "type") {
            // Everything after "type " is typed, blanks at either end included;
            // only the line's end (a CR of a DOS-style script) is not.
            std::string text = raw;
            while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
            // Only the first blank after "type" separates: for "type  hi ", `at` is 4 and " hi "
            // is typed, its blanks included. A bare "type" types nothing.
            const std::size_t word = text.find_first_not_of(" \t");
            const std::size_t at = text.find_first_of(" \t", word);
            if (at != std::string::npos)
                for (char c : text.substr(at + 1)) push_key(static_cast<std::uint8_t>(c));
            continue;
        }
        if (lower(command) == "polls") {
            long long n = 0;
            if (!parse_number(rest, n) || n < 0) {
                throw ScriptEnd{2, "script line " + std::to_string(number) + ": bad polls count"};
            }
            // "polls 0" grants nothing, and this poll goes on with the next line.
            if (n == 0) continue;
            remaining_polls_ = static_cast<std::uint64_t>(n) - 1;
            return;
        }
        run_line(line, number);
    }
}

// The clock moves by `ms` milliseconds; nothing sleeps.
void ScriptedBackend::pause(std::uint32_t ms) { advance_clock_to(now_us_ + std::uint64_t{ms} * 1000); }

void ScriptedBackend::wait_retrace() {
    // Runs to the end of the next retrace: the next 70 Hz boundary.
    advance_clock_to((now_us_ / retrace_period_us + 1) * retrace_period_us);
    ++retraces_;
}

void ScriptedBackend::screenshot_at(std::uint64_t ms, std::string path) {
    // Relative paths are taken from the origin folder, and the time is stored in microseconds.
    if (!origin_.empty() && !path.empty() && path[0] != '/') path = origin_ + "/" + path;
    timed_shots_.push_back({ms * 1000, std::move(path)});
}

// The display cannot change while the clock runs, so a shot due inside this
// stretch of time shows what is on the display now.
void ScriptedBackend::advance_clock_to(std::uint64_t us) {
    for (auto shot = timed_shots_.begin(); shot != timed_shots_.end();) {
        // Only shots strictly before the new time are written, so one due exactly at `us` waits
        // for a later advance. A shot that fails is reported and counted, and it is removed either
        // way.
        if (shot->at_us >= us) {
            ++shot;
            continue;
        }
        if (const std::string failed = write_screenshot(shot->path); !failed.empty()) {
            std::fprintf(stderr, "tessellor-headless: %s %s\n", shot->path.c_str(), failed.c_str());
            ++timed_shots_failed_;
        }
        shot = timed_shots_.erase(shot);
    }
    now_us_ = us;
}

// Sound is dropped in the headless run.
void ScriptedBackend::tone(bool, unsigned) {}

void ScriptedBackend::run_line(const std::string& line, std::size_t number) {
    // Every refusal ends the run with code 2, quoting the line and its number.
    auto fail = [&](const std::string& what) -> void {
        throw ScriptEnd{2, "script line " + std::to_string(number) + ": " + what + ": " + line};
    };
    auto [command_word, rest] = split_word(line);
    std::string command = lower(command_word);
    std::istringstream args(rest);

    if (command == "mouse") {
        // The button value defaults to 0 when it is left out, and values outside 0..7 are refused;
        // the position is not range-checked here.
        long long x = 0, y = 0, b = 0;
        std::string sx, sy, sb;
        args >> sx >> sy >> sb;
        if (!parse_number(sx, x) || !parse_number(sy, y)) fail("mouse needs X Y [B]");
        if (!sb.empty() && (!parse_number(sb, b) || b < 0 || b > 7)) fail("bad buttons");
        driver_set_host_pointer(static_cast<int>(x), static_cast<int>(y), static_cast<std::uint16_t>(b));
    } else if (command == "key") {
        // Every key is read before any is queued, so a refused line queues nothing.
        std::vector<std::pair<bool, std::uint8_t>> queued;  // (extended, code)
        std::string token;
        bool any = false;
        while (args >> token) {
            any = true;
            // A one-character token is queued as that character, so "key 5" types '5', not a key
            // named 5.
            if (token.size() == 1) {
                queued.emplace_back(false, static_cast<std::uint8_t>(token[0]));
                continue;
            }
            if (const int control = control_letter(token); control > 0) {
                queued.emplace_back(false, static_cast<std::uint8_t>(control));
                continue;
            }
            bool known = false;
            for (const KeyName& k : key_names) {
                if (lower(token) == k.name) {
                    queued.emplace_back(k.extended, k.code);
                    known = true;
                    break;
                }
            }
            if (!known) fail("unknown key " + token);
        }
        if (!any) fail("key needs at least one key");
        for (const auto& [extended, code] : queued) {
            if (extended)
                push_extended_key(code);
            else
                push_key(code);
        }
    } else if (command == "close") {
        // As the window's close button: the first asks the editor to quit as F10
        // would, a second one ends the run.
        request_close();
        // Only the first close also queues F10.
        if (close_count() == 1) push_extended_key(scan::f10);
    } else if (command == "screenshot") {
        if (rest.empty()) fail("screenshot needs a file name");
        std::string path = rest;
        if (!origin_.empty() && path[0] != '/') path = origin_ + "/" + path;
        // A failed screenshot here ends the run with code 2, whereas a failed timed shot is only
        // counted.
        if (const std::string failed = write_screenshot(path); !failed.empty())
            fail("cannot write the screenshot: " + path + " " + failed);
    } else if (command == "expect") {
        expect(rest, number, line);
    } else {
        fail("unknown command");
    }
}

// Each kind builds `expected` and `actual` as text, and the check is a plain string comparison.
void ScriptedBackend::expect(const std::string& what, std::size_t number, const std::string& line) {
    auto [kind_word, rest] = split_word(what);
    std::string kind = lower(kind_word);
    std::istringstream args(rest);
    std::string expected, actual;
    auto bad = [&](const std::string& why) {
        throw ScriptEnd{2, "script line " + std::to_string(number) + ": " + why + ": " + line};
    };
    auto number_arg = [&](long long& v) {
        // A missing argument reads as an empty string and is refused.
        std::string s;
        args >> s;
        if (!parse_number(s, v)) bad("expected a number");
    };

    if (kind == "pixel") {
        long long x, y, n;
        number_arg(x), number_arg(y), number_arg(n);
        if (x < 0 || x >= screen_width || y < 0 || y >= screen_height) bad("pixel outside the page");
        expected = std::to_string(n);
        // The page holds 320 bytes per row: (10, 2) is byte 650.
        actual = std::to_string(screen_page()[y * screen_width + x]);
    } else if (kind == "colour" || kind == "color") {
        long long n, r, g, b;
        number_arg(n), number_arg(r), number_arg(g), number_arg(b);
        // The components are compared as stored, in 6 bits, so R G B are given in 0..63; entry 1
        // occupies bytes 3..5.
        if (n < 0 || n > 255) bad("colour index outside 0..255");
        const Dac& d = dac();
        expected = std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
        actual = std::to_string(d[n * 3]) + " " + std::to_string(d[n * 3 + 1]) + " " +
                 std::to_string(d[n * 3 + 2]);
    } else if (kind == "text") {
        long long row;
        std::string row_text;
        args >> row_text;
        if (!parse_number(row_text, row) || row < 1 || row > text_rows) bad("row outside 1..25");
        // The text is cut from the raw rest, so its inner blanks survive, and one blank after the
        // row number is dropped. The check passes when the text appears anywhere in the row.
        std::size_t at = rest.find(row_text) + row_text.size();
        std::string text = rest.substr(at);
        if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text = text.substr(1);
        std::string shown = text_row(static_cast<int>(row));
        expected = "row " + std::to_string(row) + " containing \"" + text + "\"";
        actual = shown.find(text) != std::string::npos ? expected : "\"" + shown + "\"";
    } else if (kind == "cell") {
        long long c, r, v;
        number_arg(c), number_arg(r), number_arg(v);
        std::optional<int> cell;
        // Without a probe, "no such cell" never equals a number, so the expectation fails with
        // code 4.
        if (probe_.map_cell) cell = probe_.map_cell(static_cast<int>(c), static_cast<int>(r));
        expected = std::to_string(v);
        actual = cell ? std::to_string(*cell) : std::string("no such cell");
    } else if (kind == "video") {
        long long mode;
        number_arg(mode);
        expected = std::to_string(mode);
        // Graphics mode reads as "13" from its hex name 13h, not as the decimal 19.
        actual = video_mode() == VideoMode::graphics ? "13" : "3";
    } else if (kind == "tones") {
        long long n;
        number_arg(n);
        expected = std::to_string(n);
        actual = std::to_string(tones_sounded());
    } else if (kind == "state") {
        auto [name, value] = split_word(rest);
        if (name.empty()) bad("state needs a field name");
        std::optional<std::string> field;
        if (probe_.state_field) field = probe_.state_field(name);
        // The value is the rest of the line, compared as text with the probe's answer.
        expected = name + " = " + value;
        actual = field ? name + " = " + *field : "no field " + name;
    } else {
        bad("unknown expect");
    }
    if (expected != actual) {
        throw ScriptEnd{4, "script line " + std::to_string(number) + ": " + line +
                               "\n  expected: " + expected + "\n  actual:   " + actual};
    }
}

}  // namespace platform

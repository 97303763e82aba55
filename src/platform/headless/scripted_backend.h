#pragma once
// The headless backend: the user is a script, time is a virtual clock, and
// nothing ever sleeps or needs a display.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"

namespace platform {

// Thrown out of a poll when the run must end with a runner exit code:
// 3 when the script ran out or the poll limit passed, 4 when an expect failed.
struct ScriptEnd {
    int code;
    std::string message;
};

// Answers `expect state NAME` and `expect cell C R` from the editor's state;
// the runner's main supplies them, so the platform never sees the editor.
struct StateProbe {
    std::function<std::optional<std::string>(const std::string& name)> state_field;
    std::function<std::optional<int>(int column, int row)> map_cell;
};

class ScriptedBackend : public Backend {
public:
    // `lines` is the script, one command per entry (see the runner's README
    // section); an empty script makes the first poll end the run.
    explicit ScriptedBackend(std::vector<std::string> lines, std::uint64_t max_polls = 2000000,
                             StateProbe probe = {});
    static ScriptedBackend from_file(const std::string& path, std::uint64_t max_polls, StateProbe probe = {});

    void poll() override;
    void pause(std::uint32_t ms) override;
    void wait_retrace() override;
    void tone(bool on, unsigned hertz) override;
    std::uint64_t elapsed_ms() override { return now_us_ / 1000; }

    // Adds lines to the end of the script (tests build scripts as they go).
    void append(const std::string& line);
    // Relative screenshot names are taken from this folder (default: as they stand).
    void set_origin(std::string folder) { origin_ = std::move(folder); }
    // A screenshot of the display as it stands at virtual time `ms`, taken
    // inside the pause that passes it (the title, for one, never polls).
    void screenshot_at(std::uint64_t ms, std::string path);
    // The timed screenshots not written: their time has not come, or the file failed.
    std::size_t screenshots_missing() const { return timed_shots_.size() + timed_shots_failed_; }
    std::uint64_t now_ms() const { return now_us_ / 1000; }
    std::uint64_t polls() const { return polls_; }
    int retraces() const { return retraces_; }

private:
    void run_line(const std::string& line, std::size_t number);
    void expect(const std::string& what, std::size_t number, const std::string& line);
    void advance_clock_to(std::uint64_t us);

    struct TimedShot {
        std::uint64_t at_us;
        std::string path;
    };

    std::vector<std::string> lines_;
    std::size_t next_line_ = 0;
    std::uint64_t remaining_polls_ = 0;
    std::uint64_t polls_ = 0;
    std::uint64_t max_polls_;
    std::uint64_t now_us_ = 0;  // the virtual clock
    int retraces_ = 0;
    StateProbe probe_;
    std::string origin_;
    std::vector<TimedShot> timed_shots_;
    std::size_t timed_shots_failed_ = 0;
};

// Writes what the display shows as a PNG (320 x 200 in graphics mode, 640 x 400
// in text mode, the pointer not drawn), through the safe writer. Empty when
// written, else the reason ("is a FIFO, not a file").
std::string write_screenshot(const std::string& path);

}  // namespace platform

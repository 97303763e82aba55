#pragma once
// Runs the real headless executable on a script in a fresh folder of its own,
// with the data file copied in (or left out), and collects what it printed.
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

struct HeadlessResult {
    int exit_code = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

class HeadlessFolder {
public:
    // A new empty folder under the system's temporary folder; removed again at the end.
    HeadlessFolder();
    // The run's folder at `fixed`/run, for runs whose screens show its path.
    explicit HeadlessFolder(const std::filesystem::path& fixed);
    HeadlessFolder(const HeadlessFolder&) = delete;
    HeadlessFolder& operator=(const HeadlessFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Copies VORADE.DAT and the sample files of the build's data folder in.
    void copy_data();
    // Runs `tessellor-headless --dir <folder> OPTIONS script`; the script is
    // written into a file beside the folder first, and relative screenshot
    // names land beside the folder too (see files()).
    HeadlessResult run(const std::string& script, const std::vector<std::string>& options = {});
    // Runs a script kept in the source tree (a path below the top folder); a
    // script that cannot be read ends with exit code -1 and says so in `err`.
    HeadlessResult run_source_script(const std::string& relative_path,
                                     const std::vector<std::string>& options = {});
    // Where the script, the captured output and relative screenshots go.
    const std::filesystem::path& files() const { return files_.path(); }

private:
    TempFolder files_;  // script and captured output live here, outside the run's folder
    std::filesystem::path path_;
};

// The text of a runner script kept in the source tree (a path below the top folder);
// empty when it cannot be read.
std::string read_source_script(const std::string& relative_path);

// Runs the editor in this process on the installed backend until it ends;
// returns its exit code.
int run_editor_in_process();

// True when `text` holds `line` as one whole line.
bool has_line(const std::string& text, const std::string& line);
// The lines of `text` that are not empty.
std::vector<std::string> lines_of(const std::string& text);

/*
 * Runs the headless editor for tests in one of two ways: as a child through the shell, or inside
 * this process by catching the ProcessEnd that ends a run. HeadlessFolder owns a temporary folder
 * whose run subfolder is handed to the child as --dir, while the script and the captured standard
 * output and error files sit one level up, beside it. The line helpers compare the captured text
 * line by line, ignoring trailing blanks and empty lines.
 */
#include "app/headless_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/startup.h"
#include "platform/backend.h"

namespace fs = std::filesystem;

namespace {

// Wraps the text in single quotes for the shell; each embedded quote closes the quoting, is
// escaped and reopens it, so it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

}  // namespace

HeadlessFolder::HeadlessFolder() : files_("tess-app"), path_(files_ / "run") {
    fs::create_directories(path_);
}

HeadlessFolder::HeadlessFolder(const fs::path& fixed) : files_(TempFolder::at(fixed)), path_(files_ / "run") {
    fs::create_directories(path_);
}

void HeadlessFolder::copy_data() {
    for (const char* name : {"VORADE.DAT", "TILES.SPR", "OBJECTS.SPR", "DEMO.ZMP", "DEMO.TYP"}) {
        const fs::path source = fs::path(TESS_DATA_DIR) / name;
        // A data file missing from the source data folder is skipped without notice.
        if (fs::exists(source)) {
            fs::copy_file(source, path_ / name, fs::copy_options::overwrite_existing);
        }
    }
}

HeadlessResult HeadlessFolder::run(const std::string& script, const std::vector<std::string>& options) {
    const fs::path script_file = files_ / "script.txt";
    std::ofstream(script_file) << script;
    // The child starts in the parent folder, so nothing it writes by default lands in the run
    // folder.
    std::string command = "cd " + quoted(files_.path().string()) + " && " + quoted(TESS_HEADLESS_EXE) +
                          " --dir " + quoted(path_.string());
    for (const std::string& option : options) {
        command += " " + quoted(option);
    }
    command += " " + quoted(script_file.string()) + " >" + quoted((files_ / "out.txt").string()) + " 2>" +
               quoted((files_ / "err.txt").string());
    const int status = std::system(command.c_str());
    HeadlessResult result;
    // A child ended by a signal reports -1.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = files_.read("out.txt");
    result.err = files_.read("err.txt");
    return result;
}

HeadlessResult HeadlessFolder::run_source_script(const std::string& relative_path,
                                                 const std::vector<std::string>& options) {
    const std::string script = read_source_script(relative_path);
    // An empty or unreadable script is not run; -1 with the reason in err comes back instead.
    if (script.empty()) return HeadlessResult{-1, {}, "cannot read the script " + relative_path};
    return run(script, options);
}

bool has_line(const std::string& text, const std::string& line) {
    for (const std::string& found : lines_of(text)) {
        if (found == line) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Trailing spaces and carriage returns are trimmed and blank lines dropped, so has_line
        // compares trimmed lines.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

int run_editor_in_process() {
    try {
        run_editor();
    } catch (const platform::ProcessEnd& end) {
        return end.code;
    }
    // -1 when run_editor returns without throwing ProcessEnd.
    return -1;
}

std::string read_source_script(const std::string& relative_path) {
    std::ifstream in(fs::path(TESS_SOURCE_DIR) / relative_path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#include "app/headless_run.h"

#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "app/startup.h"
#include "platform/backend.h"

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& text)
{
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

std::string read_all(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

HeadlessFolder::HeadlessFolder()
{
    static std::atomic<int> counter{0};
    const std::string name =
        "tess-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    files_ = fs::temp_directory_path() / name;
    path_ = files_ / "run";
    fs::remove_all(files_);
    fs::create_directories(path_);
}

HeadlessFolder::~HeadlessFolder()
{
    std::error_code ignored;
    fs::remove_all(files_, ignored);
}

void HeadlessFolder::copy_data()
{
    for (const char* name : {"VORADE.DAT", "TILES.SPR", "OBJECTS.SPR", "DEMO.ZMP", "DEMO.TYP"}) {
        const fs::path source = fs::path(TESS_DATA_DIR) / name;
        if (fs::exists(source)) {
            fs::copy_file(source, path_ / name, fs::copy_options::overwrite_existing);
        }
    }
}

HeadlessResult HeadlessFolder::run(const std::string& script, const std::vector<std::string>& options)
{
    const fs::path script_file = files_ / "script.txt";
    std::ofstream(script_file) << script;
    std::string command = quoted(TESS_HEADLESS_EXE) + " --dir " + quoted(path_.string());
    for (const std::string& option : options) {
        command += " " + quoted(option);
    }
    command += " " + quoted(script_file.string()) + " >" + quoted((files_ / "out.txt").string()) +
               " 2>" + quoted((files_ / "err.txt").string());
    const int status = std::system(command.c_str());
    HeadlessResult result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read_all(files_ / "out.txt");
    result.err = read_all(files_ / "err.txt");
    return result;
}

bool has_line(const std::string& text, const std::string& line)
{
    for (const std::string& found : lines_of(text)) {
        if (found == line) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

int run_editor_in_process()
{
    try {
        run_editor();
    } catch (const platform::ProcessEnd& end) {
        return end.code;
    }
    return -1;
}

std::string read_source_script(const std::string& relative_path)
{
    std::ifstream in(fs::path(TESS_SOURCE_DIR) / relative_path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

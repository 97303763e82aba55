#include "platform/sdl/window_settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/atomic_write.h"
#include "platform/bounded_read.h"
#include "platform/user_folders.h"

namespace platform {
namespace {

constexpr const char* scaling_key = "scaling=";
// The file holds a line or two; anything longer is no settings file of ours.
constexpr std::uint64_t longest_settings_file = 4096;

// The file's lines; none, with one line on standard error, when it is no
// regular file of a few KB (a missing file is only a first run).
std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) return lines;
    const BoundedRead read = read_file_bounded(path, longest_settings_file, true);
    if (!read) {
        std::fprintf(stderr, "tessellor: window settings %s ignored: %s\n", path.c_str(),
                     read.refusal.c_str());
        return lines;
    }
    std::string line;
    for (const std::uint8_t byte : read.bytes) {
        if (byte != '\n') {
            line.push_back(static_cast<char>(byte));
            continue;
        }
        lines.push_back(std::move(line));
        line.clear();
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace

std::string window_settings_path() {
    const std::string folder = config_folder();
    return folder.empty() ? std::string() : folder + "/window.conf";
}

std::optional<Scaling> remembered_scaling(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::optional<Scaling> found;
    for (const std::string& line : read_lines(path))
        if (line.rfind(scaling_key, 0) == 0)
            found = scaling_from_name(line.substr(std::string(scaling_key).size()));
    return found;
}

bool remember_scaling(const std::string& path, Scaling scaling) {
    if (path.empty()) return false;
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && !make_folders(path.substr(0, slash))) return false;
    std::ostringstream out;
    for (const std::string& line : read_lines(path))
        if (line.rfind(scaling_key, 0) != 0) out << line << '\n';
    out << scaling_key << scaling_name(scaling) << '\n';
    const std::string text = out.str();
    return write_file_atomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace platform

#include "platform/sdl/window_settings.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/atomic_write.h"
#include "platform/user_folders.h"

namespace platform {
namespace {

constexpr const char* scaling_key = "scaling=";

std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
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

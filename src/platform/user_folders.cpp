/*
 * Builds per-user folder paths from the XDG variables or HOME, creates folders, tests whether
 * paths exist and formats the local time, using the C library and std::filesystem.
 */
#include "platform/user_folders.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace platform {
namespace {

// The XDG rule: the variable when it holds an absolute path, else the home's default.
std::string xdg_folder(const char* variable, const char* home_default) {
    const char* value = std::getenv(variable);
    // For example, XDG_STATE_HOME=/tmp/s gives /tmp/s/tessellor.
    if (value != nullptr && value[0] == '/') return std::string(value) + "/tessellor";
    const char* home = std::getenv("HOME");
    // Without an absolute HOME the result is empty rather than a relative path.
    if (home == nullptr || home[0] != '/') return {};
    return std::string(home) + "/" + home_default + "/tessellor";
}

}  // namespace

std::string state_folder() { return xdg_folder("XDG_STATE_HOME", ".local/state"); }

std::string config_folder() { return xdg_folder("XDG_CONFIG_HOME", ".config"); }

bool make_folders(std::string_view path) {
    std::error_code error;
    // Errors land in error instead of throwing. The result depends only on whether a folder exists
    // afterwards, so one that already existed also gives true.
    std::filesystem::create_directories(std::filesystem::path(path), error);
    return std::filesystem::is_directory(std::filesystem::path(path), error);
}

std::string local_timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the reentrant POSIX form.
    localtime_r(&now, &local);
    char text[32];
    // The 15 characters plus the terminator fit easily in 32.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool path_exists(std::string_view path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(path), error);
}

}  // namespace platform

/*
 * Holds the command line that reset_process stores and hands it back. Ends the run by throwing
 * ProcessEnd rather than exiting. Finds the executable's folder through the /proc/self/exe link,
 * and reports a fixed DOS major version.
 */
#include "platform/process.h"

#include <filesystem>

#include "platform/backend.h"
#include "platform/service_reset.h"

namespace platform {
namespace {

std::string first_argument;
std::vector<std::string> later_arguments;

}  // namespace

void detail::reset_process(const char* argument, const std::vector<std::string>& later) {
    first_argument = argument ? argument : "";
    later_arguments = later;
}

std::string argument() { return first_argument; }

std::vector<std::string> arguments() {
    // An empty first argument before later ones still fills slot 0.
    if (first_argument.empty() && later_arguments.empty()) return {};
    std::vector<std::string> all{first_argument};
    all.insert(all.end(), later_arguments.begin(), later_arguments.end());
    return all;
}

void end_process(int code) { throw ProcessEnd{code}; }

std::string executable_folder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

int dos_major_version() { return 6; }

}  // namespace platform

#pragma once
// Command line, process end and the DOS version.
#include <string>

namespace platform {

// The first command-line argument (empty when absent).
std::string argument();
// Ends the run with the exit code (throws ProcessEnd to the executable's main).
[[noreturn]] void end_process(int code);
// Major DOS version (the emulation reports 6).
int dos_major_version();

}  // namespace platform

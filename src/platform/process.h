#pragma once
// Command line, process end and the DOS version.
#include <string>
#include <vector>

namespace platform {

// The first command-line argument (empty when absent).
std::string argument();
// Every command-line argument, the first included (empty when there are none).
std::vector<std::string> arguments();
// Ends the run with the exit code (throws ProcessEnd to the executable's main).
[[noreturn]] void end_process(int code);
// The folder that holds the running program's executable file (links
// resolved); empty when the system does not say.
std::string executable_folder();
// Major DOS version (the emulation reports 6).
int dos_major_version();

}  // namespace platform

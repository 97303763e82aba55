#pragma once
// The program's entry and exit: checks, start-up in its fixed order, the main
// loop and shutdown. Both executables (window and headless) run this.
#include <cstdint>
#include <string>
#include <string_view>

// Runs the editor to its end; always leaves through platform::end_process.
[[noreturn]] void run_editor();

// `--help` and `--version` print a short usage and return true; any other
// argument is the loop delay and returns false.
bool print_usage_if_asked(std::string_view first_argument);

// The data file: VORADE.DAT of the current folder, else the one in
// `installed_folder` when that opens; the current folder's name when neither does.
std::string locate_data_file(std::string_view installed_folder);

// The delay argument: blanks, optional sign, decimal or "$" hexadecimal; 0 when unreadable.
std::int32_t parse_delay_argument(std::string_view text);

// Screen cleared, text mode, everything released, start directory restored, exit 0.
[[noreturn]] void shut_down();

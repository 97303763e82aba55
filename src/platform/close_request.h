#pragma once
// The user's wish to end the program from outside it: the window's close
// button (the runner's `close` line), or a termination signal. The editor
// looks at close_requested in every loop and leaves at once; a second close
// or a signal ends the run at the next poll.
#include <csignal>

namespace platform {

// The close button was pressed (once more).
void request_close();
// True from the first close on.
bool close_requested();
// How many times close was requested in this run.
int close_count();
// Safe inside a signal handler: only a flag is set.
void request_end_by_signal(int signal_number) noexcept;
// Installs request_end_by_signal for SIGTERM and SIGINT.
void end_on_termination_signals();
// Throws ProcessEnd when a second close or a signal asks the run to end now
// (exit code 0 after a close, 128 + the signal's number after a signal).
void end_run_if_forced();

}  // namespace platform

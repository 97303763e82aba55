/*
 * Counts close requests and keeps the number of a termination signal in a sig_atomic_t.
 * end_run_if_forced turns either into ProcessEnd.
 */
#include "platform/close_request.h"

#include "platform/backend.h"
#include "platform/service_reset.h"

namespace platform {
namespace {

int closes = 0;
volatile std::sig_atomic_t ending_signal = 0;

extern "C" void on_termination_signal(int signal_number) { request_end_by_signal(signal_number); }

}  // namespace

void detail::reset_close_request() {
    closes = 0;
    ending_signal = 0;
}

void request_close() { ++closes; }

bool close_requested() { return closes > 0 || ending_signal != 0; }

int close_count() { return closes; }

void request_end_by_signal(int signal_number) noexcept { ending_signal = signal_number; }

void end_on_termination_signals() {
    std::signal(SIGTERM, on_termination_signal);
    std::signal(SIGINT, on_termination_signal);
}

void end_run_if_forced() {
    if (ending_signal != 0) {
        // Example: SIGTERM, 15 on common systems, gives exit code 143.
        const int code = 128 + ending_signal;
        ending_signal = 0;  // the run ends once, even if the unwinding polls again
        closes = 0;
        throw ProcessEnd{code};
    }
    // A single close only makes close_requested true, and the editor leaves on its own.
    if (closes >= 2) {
        closes = 0;
        throw ProcessEnd{0};
    }
}

}  // namespace platform

/*
 * Passes pauses, retrace waits and the clock on to the backend, and lets end_run_if_forced act
 * after each wait. One flag, set at reset or by the caller, decides whether deliberate pauses
 * happen.
 */
#include "platform/timer.h"

#include "platform/backend.h"
#include "platform/close_request.h"
#include "platform/service_reset.h"

namespace platform {
namespace {

bool waits_on = true;

}  // namespace

void detail::reset_timer(bool fast) { waits_on = !fast; }

void pause_ms(std::uint16_t ms) {
    // A zero pause skips the backend entirely.
    if (ms == 0) return;
    backend().pause(ms);
    end_run_if_forced();
}

void wait_retrace() {
    backend().wait_retrace();
    end_run_if_forced();
}

std::uint64_t clock_ms() { return backend().elapsed_ms(); }

void set_deliberate_waits(bool on) { waits_on = on; }

bool deliberate_waits() { return waits_on && !close_requested(); }

void deliberate_pause_ms(std::uint16_t ms) {
    if (deliberate_waits()) pause_ms(ms);
}

}  // namespace platform

#pragma once
// Millisecond pauses and the display's vertical retrace.
#include <cstdint>

namespace platform {

void pause_ms(std::uint16_t ms);
// Waits until a vertical retrace begins and then until it ends.
void wait_retrace();
// Milliseconds since a fixed moment of the run (the backend's clock).
std::uint64_t clock_ms();

// Pauses that are there only for the eye (the start-up report, the title's
// holds, the colour analysis). They are skipped when the user asked for a fast
// start, or once the user asked to close.
void set_deliberate_waits(bool on);
bool deliberate_waits();
void deliberate_pause_ms(std::uint16_t ms);

}  // namespace platform

#pragma once
// Millisecond pauses and the display's vertical retrace.
#include <cstdint>

namespace platform {

void pause_ms(std::uint16_t ms);
// Waits until a vertical retrace begins and then until it ends.
void wait_retrace();

}  // namespace platform

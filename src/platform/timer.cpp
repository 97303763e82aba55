#include "platform/timer.h"

#include "platform/backend.h"

namespace platform {

void pause_ms(std::uint16_t ms) {
    if (ms == 0) return;
    backend().pause(ms);
}

void wait_retrace() { backend().wait_retrace(); }

}  // namespace platform

/*
 * Implements the test backend's counters and virtual clock, and the fixture that installs that
 * backend and resets the platform before each test, then resets it to default settings after.
 */
#include "support/platform_fixture.h"

namespace platform {

void TestBackend::poll() {
    ++polls;
    if (on_poll) on_poll(*this);
}

void TestBackend::pause(std::uint32_t ms) { now_ms += ms; }

// One frame of the 70 Hz display.
void TestBackend::wait_retrace() {
    ++retraces;
    // Each retrace moves the virtual clock on by 14 ms, so waits counted in frames take virtual
    // time and no real time.
    now_ms += 14;
}

void TestBackend::tone(bool on, unsigned hertz) {
    if (on) ++tones_started;
    tone_playing = on;
    tone_hertz = on ? hertz : 0;
}

void TestBackend::pointer_moved(int x, int y) {
    ++warps;
    warp_x = x;
    warp_y = y;
}

}  // namespace platform

void PlatformTest::SetUp() {
    platform::set_backend(&backend);
    platform::reset_platform(settings);
}

void PlatformTest::TearDown() {
    // The defaults go back while the test backend is still installed; the backend is detached only
    // afterwards.
    platform::reset_platform(platform::PlatformSettings{});
    platform::set_backend(nullptr);
}

#pragma once
// The seam between the emulated PC services and whatever drives them: the SDL
// window for a person, or a script with a virtual clock for tests. Everything
// else of the platform (display memory, driver state, queues, files) is shared.
#include <cstdint>

namespace platform {

struct Backend {
    virtual ~Backend() = default;
    // One poll: a mouse_read (a look at the keyboard goes through poll_keyboard).
    // The backend refreshes the mouse and keyboard state (and may present).
    virtual void poll() = 0;
    // A look at the keyboard that found no key; counts as a poll. A window
    // keeps mouse button changes back for the next mouse read.
    virtual void poll_keyboard() { poll(); }
    // Let about `ms` milliseconds pass (0 returns at once).
    virtual void pause(std::uint32_t ms) = 0;
    // Block until the next vertical retrace has begun and ended (70 Hz).
    virtual void wait_retrace() = 0;
    // Start or stop the square-wave tone.
    virtual void tone(bool on, unsigned hertz) = 0;
    // Milliseconds since a fixed moment of the run: real time, or the script's virtual clock.
    virtual std::uint64_t elapsed_ms();
    // The pointer limits or position changed under program control; a real
    // pointer is warped to match. Position in 320 x 200 pixels.
    virtual void pointer_moved(int x, int y) {
        (void)x;
        (void)y;
    }
    // The window's title changed (a script keeps nothing).
    virtual void title_changed(const char* title) { (void)title; }
};

// Installs the backend every service below goes through (not owned). Until one
// is installed an idle backend serves: time does not pass and nothing happens.
void set_backend(Backend* backend);
Backend& backend();

// Thrown by end_process; the executables catch it and return the code.
struct ProcessEnd {
    int code;
};

}  // namespace platform

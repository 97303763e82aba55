#include "platform/web/web_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/keyboard.h"
#include "platform/web/web_page.h"

namespace platform::web {
namespace {

constexpr double frame_period_ms = 1000.0 / 60;
constexpr double retrace_period_ms = 1000.0 / 70;
constexpr int idle_wait_ms = 2;
// After this many polls without input (and no button held) the wait grows to
// two frames; input ends it at once, so only a change the program makes by
// itself while idle (a blinking cursor) waits for the end of the sleep.
constexpr int long_idle_polls = 250;
constexpr int long_idle_wait_ms = 33;
constexpr int busy_wait_ms = 16;

}  // namespace

WebBackend::WebBackend() : start_ms_(now_ms()), next_frame_ms_(start_ms_) {}

std::uint64_t WebBackend::elapsed_ms() { return static_cast<std::uint64_t>(now_ms() - start_ms_); }

void WebBackend::poll() { step(true); }

void WebBackend::poll_keyboard() { step(false); }

void WebBackend::step(bool mouse_read) {
    const bool input = take_events();
    input_.update_driver(mouse_read);
    const bool shown = present_if_due();
    if (input || input_.busy())
        idle_polls_ = 0;
    else if (idle_polls_ < long_idle_polls)
        ++idle_polls_;
    // An idle program polls without end: it sleeps a little at each poll, and
    // a picture just put into the canvas is seen once the browser has its turn.
    // A held button with the mouse at rest waits a frame (input ends the wait):
    // nothing but input changes what a stroke paints. A button change still
    // waiting for a mouse read only lets the browser have its turn.
    if (input_.changes_waiting())
        yield_to_browser(0);
    else if (!input)
        wait_for_input(input_.busy()                    ? busy_wait_ms
                       : idle_polls_ >= long_idle_polls ? long_idle_wait_ms
                                                        : idle_wait_ms);
    else if (shown)
        yield_to_browser(0);
}

void WebBackend::pause(std::uint32_t ms) { wait_until(now_ms() + ms); }

void WebBackend::wait_retrace() {
    const double since = now_ms() - start_ms_;
    wait_until(start_ms_ + (std::floor(since / retrace_period_ms) + 1) * retrace_period_ms);
}

void WebBackend::wait_until(double until_ms) {
    for (;;) {
        take_events();
        input_.update_driver(false);
        present_if_due();
        const double left = std::min(until_ms - now_ms(), next_frame_ms_ - now_ms());
        if (until_ms - now_ms() <= 0) return;
        // One sleep to the end of the wait (or to the next frame); input ends it early.
        wait_for_input(std::max(0, static_cast<int>(std::ceil(left))));
    }
}

void WebBackend::tone(bool on, unsigned hertz) { set_tone(on, hertz); }

bool WebBackend::take_events() {
    bool input = false;
    for (PageEvent event = next_event(); event.kind != EventKind::none; event = next_event()) {
        input = true;
        switch (event.kind) {
        case EventKind::pointer_moved: input_.pointer_moved(event.x, event.y); break;
        case EventKind::button: input_.button(event.bit, event.down, event.x, event.y); break;
        case EventKind::key:
            if (event.character == 0)
                push_extended_key(event.scan_code);
            else
                push_key(event.character);
            break;
        case EventKind::none: break;
        }
    }
    return input;
}

bool WebBackend::present_if_due() {
    const double now = now_ms();
    if (now < next_frame_ms_) return false;
    next_frame_ms_ = std::max(next_frame_ms_ + frame_period_ms, now);
    if (!frame_.update(now)) return false;
    show_picture(frame_.pixels(), frame_.width(), frame_.height());
    return true;
}

}  // namespace platform::web

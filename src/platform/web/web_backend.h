#pragma once
// The editor on a web page: the display drawn into the page's canvas when it
// changes, at most once a frame; the page's mouse, keyboard and Web Audio tone;
// the page's clock. The editor's loops block and poll; every wait here hands
// the browser its turn (the module is built with Asyncify), so nothing above
// the seam changes.
#include <cstdint>

#include "platform/backend.h"
#include "platform/web/web_frame.h"
#include "platform/web/web_input.h"

namespace platform::web {

class WebBackend : public Backend {
public:
    WebBackend();

    // A mouse read: every button change waiting is seen, one per read.
    void poll() override;
    // A look at the keyboard: the pointer moves, button changes wait for a mouse read.
    void poll_keyboard() override;
    void pause(std::uint32_t ms) override;
    void wait_retrace() override;
    void tone(bool on, unsigned hertz) override;
    std::uint64_t elapsed_ms() override;

private:
    // Takes every event the page collected; true when any was the user's input.
    bool take_events();
    // Puts a changed picture into the canvas when a frame is due; true when it did.
    bool present_if_due();
    void step(bool mouse_read);
    // Pumps, presents and yields until the page's clock reaches `until_ms`.
    void wait_until(double until_ms);

    WebFrame frame_;
    WebInput input_;
    double start_ms_;
    double next_frame_ms_;
    int idle_polls_ = 0;
};

}  // namespace platform::web

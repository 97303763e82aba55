#pragma once
// The host's mouse and keyboard as the mouse driver and the BIOS key queue see
// them. Button changes wait in order for the mouse reads, so no click is lost
// however short, and a look at the keyboard never takes one.
#include <cstdint>

#include "platform/button_queue.h"
#include "platform/display.h"

union SDL_Event;

namespace platform {

class SdlVideo;

class SdlInput {
public:
    explicit SdlInput(SdlVideo& video) : video_(video) {}

    // Takes one event of the host; true when it was the user's mouse or keyboard input.
    bool take(const SDL_Event& event);
    // Brings the driver up to date. A mouse read takes the waiting button changes
    // in order, at most one change of each button, so a press and its release in
    // one batch read as pressed once, then released; other looks move the pointer only.
    void update_driver(bool mouse_read);
    // The program moved the pointer or confined it: the host pointer follows.
    void pointer_moved(int x, int y);
    // The picture moved in the window: the host pointer goes back over the driver's.
    void picture_moved();
    // A button is held or a change is waiting for a mouse read.
    bool busy() const { return buttons_.busy(); }
    // Set by F12; the backend applies and remembers the new scaling.
    bool take_scaling_request();

private:
    void take_key(const SDL_Event& event);
    void set_driver(int window_x, int window_y, std::uint16_t buttons);
    void warp(int x, int y);

    SdlVideo& video_;
    ButtonQueue buttons_{0, 0};  // in window positions
    // The host pointer in 320 x 200 pixels, as last handed to the driver or warped to.
    int host_x_ = screen_width / 2, host_y_ = screen_height / 2;
    // The motion event our own warp will cause, skipped once.
    bool warp_pending_ = false;
    int warp_x_ = 0, warp_y_ = 0;
    bool scaling_requested_ = false;
};

}  // namespace platform

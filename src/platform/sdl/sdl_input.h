#pragma once
// The host's mouse and keyboard as the mouse driver and the BIOS key queue see
// them. Button changes wait in order for the mouse reads, so no click is lost
// however short, and a look at the keyboard never takes one.
#include <cstdint>
#include <deque>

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
    bool busy() const { return applied_buttons_ != 0 || !waiting_.empty(); }
    // Set by F12; the backend applies and remembers the new scaling.
    bool take_scaling_request();

private:
    struct ButtonChange {
        std::uint16_t bit;
        bool down;
        int window_x, window_y;
    };

    void take_key(const SDL_Event& event);
    void set_driver(int window_x, int window_y);
    void warp(int x, int y);

    SdlVideo& video_;
    std::deque<ButtonChange> waiting_;
    std::uint16_t applied_buttons_ = 0;  // what the driver holds (bit 0 left, 1 right, 2 middle)
    int latest_x_ = 0, latest_y_ = 0;    // the host pointer's last window position
    bool moved_ = false;                 // it moved since the driver last heard of it
    // The host pointer in 320 x 200 pixels, as last handed to the driver or warped to.
    int host_x_ = screen_width / 2, host_y_ = screen_height / 2;
    // The motion event our own warp will cause, skipped once.
    bool warp_pending_ = false;
    int warp_x_ = 0, warp_y_ = 0;
    bool scaling_requested_ = false;
};

}  // namespace platform

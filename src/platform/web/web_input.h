#pragma once
// The page's mouse as the mouse driver sees it. Button changes wait in order
// for the mouse reads, so no click is lost however short, and a look at the
// keyboard never takes one (as in the window).
#include <cstdint>
#include <deque>

namespace platform::web {

class WebInput {
public:
    // The pointer is over picture pixel (x, y) of the 320 x 200 screen.
    void pointer_moved(int x, int y);
    // A button (bit 1 left, 2 right, 4 middle) went down or up at (x, y).
    void button(std::uint16_t bit, bool down, int x, int y);
    // Brings the driver up to date. A mouse read takes the waiting button changes
    // in order, at most one change of each button, so a press and its release in
    // one frame read as pressed once, then released; other looks move the pointer only.
    void update_driver(bool mouse_read);
    // A button is held or a change is waiting for a mouse read.
    bool busy() const { return applied_buttons_ != 0 || !waiting_.empty(); }
    // A button change waits for a mouse read.
    bool changes_waiting() const { return !waiting_.empty(); }

private:
    struct ButtonChange {
        std::uint16_t bit;
        bool down;
        int x, y;
    };

    std::deque<ButtonChange> waiting_;
    std::uint16_t applied_buttons_ = 0;
    int latest_x_ = 160, latest_y_ = 100;
    bool moved_ = false;
};

}  // namespace platform::web

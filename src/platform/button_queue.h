#pragma once
// The host's mouse buttons on their way to the mouse driver, shared by the
// window and the browser. Button changes wait in order for the mouse reads,
// so no click is lost however short, and a look at the keyboard never takes one.
#include <cstdint>
#include <deque>
#include <optional>

namespace platform {

class ButtonQueue {
public:
    // Where the driver should put the pointer (in the host's coordinates) and
    // the buttons it should hold.
    struct DriverUpdate {
        int x, y;
        std::uint16_t buttons;
    };

    // The pointer starts at (x, y).
    ButtonQueue(int x, int y) : latest_x_(x), latest_y_(y) {}
    // The host pointer is at (x, y).
    void pointer_moved(int x, int y);
    // A button (bit 1 left, 2 right, 4 middle) went down or up at (x, y).
    void button(std::uint16_t bit, bool down, int x, int y);
    // What the driver is to hear now, if anything. A mouse read takes the
    // waiting button changes in order, at most one change of each button, so a
    // press and its release in one batch read as pressed once, then released;
    // other looks move the pointer only.
    std::optional<DriverUpdate> update(bool mouse_read);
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
    std::uint16_t applied_buttons_ = 0;  // what the driver holds
    int latest_x_, latest_y_;            // the host pointer's last position
    bool moved_ = false;                 // it moved since the driver last heard of it
};

}  // namespace platform

#pragma once
// The page's mouse as the mouse driver sees it. Button changes wait in order
// for the mouse reads, so no click is lost however short, and a look at the
// keyboard never takes one (as in the window).
#include <cstdint>

#include "platform/button_queue.h"

namespace platform::web {

class WebInput {
public:
    // The pointer is over picture pixel (x, y) of the 320 x 200 screen.
    void pointer_moved(int x, int y) { queue_.pointer_moved(x, y); }
    // A button (bit 1 left, 2 right, 4 middle) went down or up at (x, y).
    void button(std::uint16_t bit, bool down, int x, int y) { queue_.button(bit, down, x, y); }
    // Brings the driver up to date (see ButtonQueue::update).
    void update_driver(bool mouse_read);
    // A button is held or a change is waiting for a mouse read.
    bool busy() const { return queue_.busy(); }
    // A button change waits for a mouse read.
    bool changes_waiting() const { return queue_.changes_waiting(); }

private:
    ButtonQueue queue_{160, 100};
};

}  // namespace platform::web

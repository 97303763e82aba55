#pragma once
// What the status and help windows share: the white text colour while open,
// the window's frame, and the wait for a key or a click.
#include <cstdint>

namespace info_window {

// Sets palette entry 252 white and draws the bevelled window at (x1, y1)-(x2, y2);
// the caller keeps the screen under it.
void open(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// Waits for a key (one character read into last_key) or a mouse button (then
// for its release); true when a key closed it.
bool wait_for_close();

}  // namespace info_window

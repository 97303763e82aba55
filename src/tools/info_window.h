#pragma once
// What the status and help windows share: the white text colour while open,
// the screen kept under the window, and the wait for a key or a click.
#include <cstdint>

#include "kit/block.h"

namespace info_window {

// Sets palette entry 252 white, keeps the screen under (x1, y1)-(x2, y2) and
// draws the bevelled window there.
BlockRef open(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// Waits for a key (one character read into last_key) or a mouse button (then
// for its release); true when a key closed it.
bool wait_for_close();
// Puts back what the window covered and frees it.
void close(std::int16_t x1, std::int16_t y1, BlockRef& kept);

}  // namespace info_window

#pragma once
// One pass of the main loop: mouse, pause, bar buttons, the view's handler, one key.
#include <cstdint>

void loop_step();
// Confines the mouse: 0 whole screen, 1 top bar, 2 work area, 3 bottom bar.
void set_mouse_area(std::uint16_t area);

#pragma once
// The one way to change the work-area view, and to redraw it (store mode 0 first).
#include <cstdint>

void set_mode(std::uint8_t new_mode);
// Clears the work area and draws the PLOT view (and the objects in object mode).
void redraw_view();

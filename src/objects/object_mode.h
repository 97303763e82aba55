#pragma once
// Object mode: a layer over PLOT mode that places objects with an object
// cursor driven by the sprite overlay engine, with its keys.
#include <cstdint>

// The objects button: starts and ends object mode.
void enter_object_mode();
void leave_object_mode();
// One pass while object mode is active: the glow, the cursor and placement.
void object_mode_step();
// "+" or "-" in last_key: the next or previous loaded image for the cursor.
void change_object_image();
// "G": switches the 16-pixel grid lock and its label.
void toggle_grid_lock();
// "N": switches the record numbers and redraws the view with or without them.
void toggle_numbers();
// Draws the view with its objects afresh under the cursor, after the records changed.
void redraw_object_view();

// Waits until no mouse button is down, reading the mouse and pausing each time.
void wait_for_mouse_release();

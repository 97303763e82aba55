#pragma once
// Waiting for the mouse buttons to be released, as handlers that must not
// repeat an action do.
#include "kit/mouse.h"

// Reads the mouse into `mouse` until no button is down; with `pausing`, each
// read is followed by the loop delay.
void wait_for_release(MouseState& mouse, bool pausing);

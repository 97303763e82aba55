#pragma once
// One pass of the main loop: mouse, pause, bar buttons, the view's handler, one key.
#include <cstdint>

void loop_step();

#pragma once
// PLOT mode: painting the map at full size, the position read-out and the scroll pad.

void plot_step();
void show_position();
void scroll_pad();

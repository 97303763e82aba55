#pragma once
// MAP mode: the one-pixel-per-cell overview, and the dominant colour of each tile.

void map_step();
void analyse_tile_colours();

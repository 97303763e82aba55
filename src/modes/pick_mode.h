#pragma once
// PICK mode: choosing the two painting tiles from the tile palette.

enum class TileSide { left, right };

void pick_step();
void show_chosen_tile(TileSide side);
void drop_pick_highlight();

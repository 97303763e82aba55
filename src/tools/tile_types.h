#pragma once
// Typing a new type number for one of the two chosen tiles, in the bottom bar.

// Opens a three-digit field over the upper (left tile) or lower (right tile)
// type number, by the mouse row, and stores what is typed when it is 0..200.
void edit_tile_type();

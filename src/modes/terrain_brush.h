#pragma once
// Terrain painting in PLOT mode: T switches it on and off, a stroke paints the
// terrain of the chosen tile and the coasts and paths around it choose their
// own edges.
#include <cstdint>

// T in PLOT mode outside object mode: on or off; a beep when the tile set has no terrains.
void toggle_terrain_painting();
// Off (a tile set load); the window title follows.
void stop_terrain_painting();

// Paints `tile` into the pointer cell (c, r of the grid) as a terrain and joins
// cells skipped since the last poll; false when the tile paints as a plain tile.
bool paint_terrain(std::uint16_t tile, int c, int r);
// The button was released: the next press begins a new stroke.
void end_terrain_stroke();

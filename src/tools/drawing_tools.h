#pragma once
// What one use of the drawing editor keeps, and the six tools that paint on
// both pictures of the map: tile colours on the display, tile numbers on
// work_page at the same pixels.
#include <cstdint>

#include "kit/block.h"

namespace drawing {

enum Tool : std::uint16_t { cell = 1, line = 2, filled_rectangle = 3, cut = 4, paste = 5, flood = 6 };

struct Session {
    std::uint16_t button_tiles[3] = {0, 0, 0};  // [1] left button, [2] right button
    Block panel_picture = nullptr;
    Block saved_overview = nullptr;  // the overview as shown, without the paste preview
    Block clip_colours = nullptr;    // the last cut as shown
    Block clip_tiles = nullptr;      // the same cells as tile numbers
    std::uint16_t tool = cell;
    std::uint16_t marked_tool = cell;
    std::uint8_t panel_open = 0;
    std::uint8_t quit = 0;
    std::int16_t anchor_x = 0, anchor_y = 0;
    std::int16_t last_x = 0, last_y = 0;
    // The overview rectangle: cell (c, r) is pixel (x0 + c - 1, y0 + r - 1).
    std::int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool opened_in_map_mode = false;
    bool terrain_filled = false;  // a terrain fill acts once per press
};

// The one session, alive while the editor runs.
Session& session();

// A preview position no pointer can have, so the next preview is always drawn.
constexpr std::int16_t no_position = -1;

// Applies the current tool at (x, y) with tile number `tile`; the display is
// the current page when it begins and when it ends.
void apply_tool(std::int16_t x, std::int16_t y, std::uint8_t tile);

// The overview rectangle of the display, copied afresh into saved_overview.
void refresh_saved_overview();
// Confines the pointer to the overview, or, while pasting, to where the clip still fits.
void confine_pointer_to_map();

}  // namespace drawing

#pragma once
// Geometry and drawing shared by the views: the 20 x 10 work-area grid, the
// view clamp and the PLOT picture built from the map.
#include <cstdint>

#include "editor/screen_areas.h"

namespace view {

constexpr int grid_columns = 20;
constexpr int grid_rows = 10;
constexpr int cell_size = 16;
constexpr std::uint8_t outline_colour = ui_light_grey;

// Top-left pixel of grid cell (column, row), both 1-based.
constexpr std::int16_t cell_x(int column) {
    return static_cast<std::int16_t>(cell_size * column - cell_size);
}
constexpr std::int16_t cell_y(int row) { return static_cast<std::int16_t>(cell_size * row - 8); }

// The grid cell under a screen pixel; row 0 or 11..12 lies over a bar.
constexpr int column_at(int x) { return x / cell_size + 1; }
constexpr int row_at(int y) { return (y + 8) / cell_size; }
constexpr bool on_grid(int column, int row) {
    return column >= 1 && column <= grid_columns && row >= 1 && row <= grid_rows;
}

// The clip rectangle := the work area, where it stays between operations.
void set_work_clip();
// Outlines grid cell (column, row) in the current colour.
void outline_cell(int column, int row);

// True when (column, row) lies inside the 320 x 200 cell buffer.
bool cell_in_buffer(int column, int row);
// The map cell's value, or 0 (never drawn) outside the cell buffer.
std::uint8_t cell_value(int column, int row);
// Puts tile `value` opaque at grid cell (column, row) when it is 1..200 and loaded.
void put_tile_in_cell(int value, int column, int row);

// Keeps a view position inside the map: 1..width-19 and 1..height-9, computed signed.
std::uint16_t clamp_view_column(int column);
std::uint16_t clamp_view_row(int row);

// The 20 x 10 cells of the PLOT view on the current page (no clearing).
void draw_plot_cells();
// The object layer over the PLOT view on the current page.
void draw_objects();

}  // namespace view

/*
 * Maps the 1-based 20 x 10 work-area grid onto pixels and onto the map's cell buffer, and builds
 * the PLOT picture from them. draw_plot_cells reads each view cell through cell_value, which
 * yields 0 outside the buffer, and hands it to put_tile_in_cell, which skips 0 and unloaded tiles,
 * so such cells keep whatever the page already held. The clamps keep a view position where a whole
 * grid still fits inside the smaller of the map and the buffer.
 */
#include "modes/view_geometry.h"

#include <algorithm>
#include <string>

#include "editor/editor_state.h"
#include "kit/block.h"
#include "kit/page.h"
#include "kit/shapes.h"
#include "kit/text.h"

namespace view {

void set_work_clip() { set_clip_to(work_area); }

void outline_cell(int column, int row) {
    // Both corners are inclusive: cell (1, 1) covers x 0..15 and y 8..23.
    draw_rectangle(cell_x(column), cell_y(row), static_cast<std::int16_t>(cell_x(column) + cell_size - 1),
                   static_cast<std::int16_t>(cell_y(row) + cell_size - 1));
}

bool cell_in_buffer(int column, int row) {
    return column >= 1 && column <= map_max_width && row >= 1 && row <= map_max_height;
}

std::uint8_t cell_value(int column, int row) {
    EditorState& e = editor();
    // Without a cell buffer every cell reads as 0 and so is left undrawn.
    if (!cell_in_buffer(column, row) || e.map.cells == nullptr) return 0;
    return e.map.cell(column, row);
}

void put_tile_in_cell(int value, int column, int row) {
    EditorState& e = editor();
    if (value < 1 || value > paintable_tiles || !e.tile_sprites.filled(value)) return;
    put_block(cell_x(column), cell_y(row), e.tile_sprites.slot(value), 0);
}

// A map that claims more than the buffer holds is treated as the whole buffer,
// and one narrower than a view still yields position 1.
static std::uint16_t clamp_position(int position, int size, int buffer, int span) {
    // Example: width 320, buffer 320, span 20 gives last 301; a map 10 wide gives max(-9, 1) = 1.
    const int last = std::max(std::min(size, buffer) - (span - 1), 1);
    return static_cast<std::uint16_t>(std::clamp(position, 1, last));
}

std::uint16_t clamp_view_column(int column) {
    return clamp_position(column, editor().map.width, map_max_width, grid_columns);
}

std::uint16_t clamp_view_row(int row) {
    return clamp_position(row, editor().map.height, map_max_height, grid_rows);
}

void draw_plot_cells() {
    EditorState& e = editor();
    // Cells go column by column; each is drawn opaque, so the order does not change the picture.
    for (int c = 1; c <= grid_columns; ++c)
        for (int r = 1; r <= grid_rows; ++r)
            put_tile_in_cell(cell_value(e.view_column + c - 1, e.view_row + r - 1), c, r);
}

void draw_objects() {
    EditorState& e = editor();
    // Map pixels to screen pixels in 16-bit arithmetic, read back as signed.
    const auto left = static_cast<std::uint16_t>(16 * (e.view_column - 1));
    const auto top = static_cast<std::uint16_t>(16 * (e.view_row - 1));
    for (int i = 1; i <= object_count; ++i) {
        const ObjectRecord& o = e.object(i);
        if (o.image == 0) continue;
        const auto x = static_cast<std::int16_t>(static_cast<std::uint16_t>(o.world_x - left));
        // The extra 8 puts world row 0 on the grid's first pixel row.
        const auto y = static_cast<std::int16_t>(static_cast<std::uint16_t>(o.world_y - top + 8));
        if (e.object_sprites.filled(o.image)) put_block(x, y, e.object_sprites.slot(o.image), 1);
        if (e.numbers_shown == 1) draw_text(x, y, std::to_string(i));
    }
}

}  // namespace view

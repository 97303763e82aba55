// The terrain brush over the editor's cell buffer: each poll paints the cells
// from the last painted one to the pointer, then draws again only the cells of
// the view that changed.
#include "modes/terrain_brush.h"

#include <cstring>
#include <vector>

#include "editor/beep.h"
#include "editor/editor_state.h"
#include "editor/undo_history.h"
#include "editor/window_title.h"
#include "kit/mouse.h"
#include "kit/shapes.h"
#include "modes/view_geometry.h"
#include "platform/backend.h"

namespace {

terrain::Grid map_grid() {
    EditorState& e = editor();
    return terrain::Grid{e.map.cells, map_stride, e.map.width, e.map.height};
}

// Draws again the view's cells whose value differs from `before`, and the outline.
void redraw_changed(const std::vector<std::uint8_t>& before, int c, int r) {
    EditorState& e = editor();
    mouse_hide();
    for (int gr = 1; gr <= view::grid_rows; ++gr)
        for (int gc = 1; gc <= view::grid_columns; ++gc) {
            const int column = e.view_column + gc - 1, row = e.view_row + gr - 1;
            if (!view::cell_in_buffer(column, row)) continue;
            const std::size_t at = std::size_t(row - 1) * map_stride + std::size_t(column - 1);
            if (e.map.cells[at] != before[at]) view::put_tile_in_cell(e.map.cells[at], gc, gr);
        }
    set_colour(view::outline_colour);
    view::outline_cell(c, r);
    mouse_show();
}

}  // namespace

void toggle_terrain_painting() {
    EditorState& e = editor();
    if (e.terrains.empty()) {
        beep();
        return;
    }
    e.terrain_painting = e.terrain_painting ? 0 : 1;
    e.terrain_stroke = {};
    show_window_title(true);
}

void stop_terrain_painting() {
    EditorState& e = editor();
    const bool was_on = e.terrain_painting != 0;
    e.terrain_painting = 0;
    e.terrain_stroke = {};
    if (was_on) show_window_title(true);
}

void end_terrain_stroke() { editor().terrain_stroke = {}; }

bool paint_terrain(std::uint16_t tile, int c, int r) {
    EditorState& e = editor();
    const int column = e.pointer_cell_column, row = e.pointer_cell_row;
    if (tile > paintable_tiles || !e.tile_sprites.filled(tile)) return true;  // nothing to paint with
    const terrain::Grid grid = map_grid();
    terrain::Stroke& stroke = e.terrain_stroke;
    // Beyond the map (a view left over from a larger size) and for tiles no
    // set lists, the brush paints as plain PLOT does.
    if (!grid.inside(column, row) || !terrain::brush_for(e.terrains, tile, grid.at(column, row))) {
        stroke.started = false;
        return false;
    }
    const auto cells = terrain::stroke_cells(stroke, column, row);
    if (cells.empty()) return true;
    const std::vector<std::uint8_t> before(e.map.cells, e.map.cells + map_cell_bytes);
    // A stroke is one step, from its first painted cell to the release.
    if (!step_open(undo_history())) begin_step(undo_history(), e);
    for (const auto& [cc, cr] : cells) {
        if (!grid.inside(cc, cr)) continue;
        if (const auto brush = terrain::brush_for(e.terrains, tile, grid.at(cc, cr))) {
            terrain::paint_cell(e.terrains, grid, cc, cr, *brush, stroke);
        } else {
            grid.at(cc, cr) = static_cast<std::uint8_t>(tile);
        }
    }
    stroke.started = true;
    stroke.last_column = column;
    stroke.last_row = row;
    redraw_changed(before, c, r);
    return true;
}

#include "modes/plot_mode.h"

#include <string>

#include "editor/editor_state.h"
#include "editor/screen_areas.h"
#include "editor/undo_history.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/shapes.h"
#include "kit/text.h"
#include "modes/terrain_brush.h"
#include "modes/view_geometry.h"
#include "platform/close_request.h"
#include "platform/timer.h"

namespace {

constexpr std::int16_t readout_x = 250, column_readout_y = 171, row_readout_y = 180;
constexpr ScreenRect scroll_pad_area{290, 171, 316, 197};

bool inside_pad(const MouseState& m) { return scroll_pad_area.contains(m.x, m.y); }

// Two trailing spaces wipe the digits of a longer earlier number.
void draw_readout(int column, int row) {
    draw_text(readout_x, column_readout_y, std::to_string(column) + "  ");
    draw_text(readout_x, row_readout_y, std::to_string(row) + "  ");
}

// Moves the outline from the last highlighted grid cell to (c, r).
void move_outline(int c, int r) {
    EditorState& e = editor();
    mouse_hide();
    if (e.cursor_column != 0) {
        set_colour(0);
        view::outline_cell(e.cursor_column, e.cursor_row);
        view::put_tile_in_cell(view::cell_value(e.highlight_cell_column, e.highlight_cell_row),
                               e.cursor_column, e.cursor_row);
    }
    set_colour(view::outline_colour);
    view::put_tile_in_cell(view::cell_value(e.pointer_cell_column, e.pointer_cell_row), c, r);
    view::outline_cell(c, r);
    e.cursor_column = static_cast<std::uint16_t>(c);
    e.cursor_row = static_cast<std::uint16_t>(r);
    e.highlight_cell_column = e.pointer_cell_column;
    e.highlight_cell_row = e.pointer_cell_row;
    show_position();
    mouse_show();
}

// Paints `tile` into the pointer cell unless it already holds it or the tile is not loaded.
void paint(std::uint16_t tile, int c, int r) {
    EditorState& e = editor();
    const int column = e.pointer_cell_column;
    const int row = e.pointer_cell_row;
    if (tile > paintable_tiles || !e.tile_sprites.filled(tile) || !view::cell_in_buffer(column, row)) return;
    if (e.map.cell(column, row) == tile) return;
    // A stroke is one step, from its first painted cell to the release.
    if (!step_open(undo_history())) begin_step(undo_history(), e);
    mouse_hide();
    e.map.cell(column, row) = static_cast<std::uint8_t>(tile);
    put_block(view::cell_x(c), view::cell_y(r), e.tile_sprites.slot(tile), 0);
    set_colour(view::outline_colour);
    view::outline_cell(c, r);
    mouse_show();
}

}  // namespace

void plot_step() {
    EditorState& e = editor();
    platform::pause_ms(e.pause());
    if (e.mouse.buttons == 0) {
        commit_step(undo_history(), e);
        end_terrain_stroke();
    }
    const int c = view::column_at(e.mouse.x);
    const int r = view::row_at(e.mouse.y);
    if (!view::on_grid(c, r)) return;

    // A drag that paints cannot run into the bars.
    set_mouse_area(e.mouse.buttons > 0 ? mouse_area_work : mouse_area_whole);
    e.pointer_cell_column = static_cast<std::uint16_t>(e.view_column + c - 1);
    e.pointer_cell_row = static_cast<std::uint16_t>(e.view_row + r - 1);

    if (c != e.cursor_column || r != e.cursor_row) move_outline(c, r);
    if (e.mouse.buttons == 1 || e.mouse.buttons == 2) {
        const std::uint16_t tile = e.mouse.buttons == 1 ? e.left_tile : e.right_tile;
        if (e.terrain_painting == 0 || !paint_terrain(tile, c, r)) paint(tile, c, r);
    }
}

void show_position() {
    const EditorState& e = editor();
    set_clip(0, 8, 319, 199);
    draw_readout(e.view_column + e.cursor_column - 1, e.view_row + e.cursor_row - 1);
    view::set_work_clip();
}

// The view is rebuilt off-screen and copied in one piece, so the screen never
// shows it half drawn.
void scroll_pad() {
    EditorState& e = editor();
    set_clip_to(whole_screen);
    set_page(e.work_page);
    set_colour(0);
    mouse_hide();
    while (e.mouse.buttons > 0 && inside_pad(e.mouse) && !platform::close_requested()) {
        const int dx = ((e.mouse.x - 281) / 9 - 2) * e.mouse.buttons;
        const int dy = ((e.mouse.y - 162) / 9 - 2) * e.mouse.buttons;
        if (dx != 0 || dy != 0) {
            fill_bar(0, 8, 319, 167);
            e.view_column = view::clamp_view_column(e.view_column + dx);
            e.view_row = view::clamp_view_row(e.view_row + dy);
            e.cursor_column = 0;
            e.cursor_row = 0;
            view::draw_plot_cells();
            // After a scroll the read-out shows the view's bottom-right cell.
            set_page(screen_page());
            draw_readout(e.view_column + 19, e.view_row + 9);
            set_page(e.work_page);
            if (e.object_mode == 1) view::draw_objects();
            copy_region(0, 8, 319, 167, e.work_page, 0, 8, screen_page());
        }
        mouse_read(e.mouse);
        platform::pause_ms(e.pause());
    }
    view::set_work_clip();
    set_page(screen_page());
    mouse_show();
}

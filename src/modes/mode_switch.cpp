#include "modes/mode_switch.h"

#include <algorithm>

#include "editor/mouse_wait.h"
#include "editor/editor_state.h"
#include "editor/memory_reserve.h"
#include "editor/message_window.h"
#include "kit/block.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/shapes.h"
#include "modes/view_geometry.h"
#include "platform/memory.h"
#include "xms/screen_buffers.h"

namespace {

constexpr int overview_screen_block = 2;  // the extended-memory copy MAP mode keeps

void leave_map() {
    EditorState& e = editor();
    wait_for_release(editor().mouse, false);
    if (e.xms_present) {
        restore_screen_from_xms(overview_screen_block);
    } else {
        put_block(static_cast<std::int16_t>(e.overview_x - 1), static_cast<std::int16_t>(e.overview_y - 1),
                  e.scratch_block, 0);
        free_block(e.scratch_block);
    }
    view::set_work_clip();
    mouse_show();
}

void enter_pick() {
    EditorState& e = editor();
    mouse_hide();
    fill_clip_area(0);
    for (int t = 1; t <= paintable_tiles; ++t) {
        if (!e.tile_sprites.filled(t)) continue;
        put_block(view::cell_x((t - 1) % view::grid_columns + 1),
                  view::cell_y((t - 1) / view::grid_columns + 1), e.tile_sprites.slot(t), 0);
    }
    free_block(e.scratch_block);  // no highlight yet
    mouse_show();
}

void enter_plot() {
    EditorState& e = editor();
    mouse_hide();
    e.cursor_column = 0;
    e.cursor_row = 0;
    redraw_view();
    mouse_show();
}

// False, with nothing changed, when the screen under the overview cannot be kept.
bool enter_map() {
    EditorState& e = editor();
    wait_for_release(editor().mouse, false);
    mouse_hide();
    const int width = e.map.width;
    const int height = e.map.height;
    const auto ox = static_cast<std::int16_t>(160 - width / 2);
    const auto oy = static_cast<std::int16_t>(100 - height / 2);
    const auto right = static_cast<std::int16_t>(ox + width);
    const auto bottom = static_cast<std::int16_t>(oy + height);

    if (!e.xms_present) {
        // Up to 322 x 202 bytes: the frame of the largest map lies just outside the screen.
        free_block(e.scratch_block);
        if (!try_get_block(static_cast<std::int16_t>(ox - 1), static_cast<std::int16_t>(oy - 1), right,
                           bottom, e.scratch_block) ||
            platform::free_memory() < interface_reserve) {
            free_block(e.scratch_block);
            mouse_show();
            return false;
        }
    }
    e.overview_x = static_cast<std::uint16_t>(ox);
    e.overview_y = static_cast<std::uint16_t>(oy);

    // The pointer marks the top-left cell of a possible PLOT view.
    mouse_set_position(static_cast<std::int16_t>(ox + e.view_column - 1),
                       static_cast<std::int16_t>(oy + e.view_row - 1));
    mouse_set_limits(ox, oy, static_cast<std::int16_t>(right - 20), static_cast<std::int16_t>(bottom - 10));
    set_clip_to(whole_screen);
    if (e.xms_present) save_screen_to_xms(overview_screen_block);

    set_colour(0);
    fill_bar(ox, oy, right, bottom);
    set_colour(view::outline_colour);
    draw_rectangle(static_cast<std::int16_t>(ox - 1), static_cast<std::int16_t>(oy - 1), right, bottom);

    // One byte per cell straight into the page; only pixels on the page are written.
    Page page = current_page();
    if (page == nullptr || e.map.cells == nullptr) return true;
    const int columns = std::min(width, map_max_width);
    const int rows = std::min(height, map_max_height);
    for (int r = 1; r <= rows; ++r) {
        const int y = oy + r - 1;
        if (y < 0 || y >= page_height) continue;
        for (int c = 1; c <= columns; ++c) {
            const int x = ox + c - 1;
            if (x < 0 || x >= page_width) continue;
            page[y * page_width + x] = e.tile_colours[e.map.cell(c, r)];
        }
    }
    // The pointer stays hidden and the colour stays 253: map_step draws its own cursor.
    return true;
}

// MAP mode refused for want of memory: the view that was shown stays (a view
// asked for afresh is drawn as PLOT), and the user hears and reads why.
void refuse_map(std::uint8_t shown) {
    EditorState& e = editor();
    e.mode = shown;
    if (shown != mode_pick && shown != mode_plot) {
        e.mode = mode_plot;
        enter_plot();
    }
    show_message_window("NOT ENOUGH MEMORY");
}

}  // namespace

void set_mode(std::uint8_t new_mode) {
    EditorState& e = editor();
    if (new_mode == e.mode) return;
    if (e.mode == mode_map) leave_map();
    const std::uint8_t shown = e.mode;
    e.mode = new_mode;
    switch (new_mode) {
    case mode_pick: enter_pick(); break;
    case mode_plot: enter_plot(); break;
    case mode_map:
        if (!enter_map()) refuse_map(shown);
        break;
    default: break;
    }
}

// The clip rectangle is the work area here, so only the work area is cleared.
void redraw_view() {
    fill_clip_area(0);
    view::draw_plot_cells();
    if (editor().object_mode == 1) view::draw_objects();
}

/*
 * Runs PICK mode, where the work area shows the tile palette on a grid. Each pass moves an outline
 * to the grid cell under the pointer. On a left or right click over a loaded tile, that tile
 * becomes the left or right painting tile and is shown in its box. The screen under the outline is
 * held in e.scratch_block, so the outline can be taken off again.
 */
#include "modes/pick_mode.h"

#include <string>

#include "editor/editor_state.h"
#include "kit/block.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/shapes.h"
#include "kit/text.h"
#include "modes/view_geometry.h"
#include "platform/timer.h"

namespace {

struct TileBox {
    std::int16_t x1, y1, x2, y2;
    std::int16_t type_x, type_y;
};

constexpr TileBox left_box{9, 180, 24, 195, 130, 171};
constexpr TileBox right_box{29, 180, 44, 195, 130, 179};

// Numbers run across rows: column 3 of row 2 is tile grid_columns + 3.
int palette_tile(int column, int row) { return view::grid_columns * (row - 1) + column; }

void move_outline(int c, int r) {
    EditorState& e = editor();
    mouse_hide();
    // A cursor_column of 0 means no cell is outlined yet, so nothing is put back.
    if (e.cursor_column != 0) {
        const std::int16_t x = view::cell_x(e.cursor_column);
        const std::int16_t y = view::cell_y(e.cursor_row);
        put_block(x, y, e.scratch_block, 0);
        free_block(e.scratch_block);
        const int old_tile = palette_tile(e.cursor_column, e.cursor_row);
        if (e.tile_sprites.filled(old_tile)) put_block(x, y, e.tile_sprites.slot(old_tile), 0);
    }
    set_colour(view::outline_colour);
    free_block(e.scratch_block);  // never drop a Block still held
    const std::int16_t x = view::cell_x(c);
    const std::int16_t y = view::cell_y(r);
    // The 16 x 16 cell is kept before the outline is drawn over it.
    get_block(x, y, static_cast<std::int16_t>(x + 15), static_cast<std::int16_t>(y + 15), e.scratch_block);
    view::outline_cell(c, r);
    e.cursor_column = static_cast<std::uint16_t>(c);
    e.cursor_row = static_cast<std::uint16_t>(r);
    mouse_show();
}

}  // namespace

void pick_step() {
    EditorState& e = editor();
    platform::pause_ms(e.pause());
    const int c = view::column_at(e.mouse.x);
    const int r = view::row_at(e.mouse.y);
    if (!view::on_grid(c, r)) return;
    if (c != e.cursor_column || r != e.cursor_row) move_outline(c, r);

    const int t = palette_tile(c, r);
    if (!e.tile_sprites.filled(t)) return;
    // Buttons 1 and 2 are tested separately; a value of 3 chooses neither tile.
    if (e.mouse.buttons == 1) {
        e.left_tile = static_cast<std::uint16_t>(t);
        show_chosen_tile(TileSide::left);
    }
    if (e.mouse.buttons == 2) {
        e.right_tile = static_cast<std::uint16_t>(t);
        show_chosen_tile(TileSide::right);
    }
}

void show_chosen_tile(TileSide side) {
    EditorState& e = editor();
    const TileBox& box = side == TileSide::left ? left_box : right_box;
    const int tile = side == TileSide::left ? e.left_tile : e.right_tile;
    mouse_hide();
    // The clip cuts a tile larger than 16 x 16 to the box.
    set_clip(box.x1, box.y1, box.x2, box.y2);
    set_colour(0);
    fill_bar(box.x1, box.y1, box.x2, box.y2);
    set_colour(view::outline_colour);
    if (e.tile_sprites.filled(tile)) put_block(box.x1, box.y1, e.tile_sprites.slot(tile), 0);
    set_clip_to(whole_screen);
    // Three trailing spaces wipe the rest of a longer earlier type.
    const int type = tile >= 1 && tile <= tile_type_count ? e.tile_types[tile - 1] : 0;
    draw_text(box.type_x, box.type_y, std::to_string(type) + "   ");
    view::set_work_clip();
    mouse_show();
}

// In MAP mode without extended memory the scratch block holds the area under
// the overview, which leaving MAP puts back; it is not a highlight to drop.
void drop_pick_highlight() {
    EditorState& e = editor();
    if (e.mode == mode_map) return;
    mouse_hide();
    // Only PICK mode puts the kept area back over the outline; other modes just free the block.
    if (e.mode == mode_pick)
        put_block(view::cell_x(e.cursor_column), view::cell_y(e.cursor_row), e.scratch_block, 0);
    mouse_show();
    free_block(e.scratch_block);
}

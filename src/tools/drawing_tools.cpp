#include "tools/drawing_tools.h"

#include "editor/editor_state.h"
#include "editor/screen_areas.h"
#include "editor/message_window.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/shapes.h"
#include "platform/close_request.h"

namespace drawing {

namespace {

using Shape = void (*)(std::int16_t, std::int16_t, std::int16_t, std::int16_t);

std::uint8_t colour_of(std::uint8_t tile) { return editor().tile_colours[tile]; }

void put_overview_back() {
    Session& d = session();
    put_block(d.x0, d.y0, d.saved_overview, 0);
}

// After an edit the paste preview must put back a picture that holds it.
void keep_overview_for_preview() {
    if (session().clip_colours != nullptr) refresh_saved_overview();
}

// Follows the pointer with a preview of `shape` from the anchor until every
// button is released; (last_x, last_y) is then the far corner.
void rubber_band(Shape shape, std::uint8_t colour, std::int16_t x, std::int16_t y) {
    Session& d = session();
    EditorState& e = editor();
    mouse_hide();
    refresh_saved_overview();
    set_colour(colour);
    d.anchor_x = x;
    d.anchor_y = y;
    // The first preview is always drawn, so the display shows every cell the
    // tile numbers get even when the pointer never moves.
    d.last_x = no_position;
    d.last_y = no_position;
    do {
        mouse_read(e.mouse);
        if (e.mouse.x != d.last_x || e.mouse.y != d.last_y) {
            put_overview_back();
            shape(d.anchor_x, d.anchor_y, e.mouse.x, e.mouse.y);
            d.last_x = e.mouse.x;
            d.last_y = e.mouse.y;
        }
    } while (e.mouse.buttons > 0 && !platform::close_requested());
}

// Line and filled rectangle: previewed in colour, then drawn once in tile numbers.
void draw_shape(Shape shape, std::int16_t x, std::int16_t y, std::uint8_t tile) {
    Session& d = session();
    rubber_band(shape, colour_of(tile), x, y);
    set_colour(tile);
    set_page(editor().work_page);
    shape(d.anchor_x, d.anchor_y, d.last_x, d.last_y);
    set_page(screen_page());
    keep_overview_for_preview();
    mouse_show();
}

void draw_cell(std::int16_t x, std::int16_t y, std::uint8_t tile) {
    mouse_hide();
    put_pixel(x, y, colour_of(tile));
    set_page(editor().work_page);
    put_pixel(x, y, tile);
    set_page(screen_page());
    keep_overview_for_preview();
    mouse_show();
}

void cut_cells(std::int16_t x, std::int16_t y, std::uint8_t tile) {
    Session& d = session();
    rubber_band(draw_rectangle, colour_of(tile), x, y);
    put_overview_back();  // the outline disappears
    free_block(d.clip_colours);
    free_block(d.clip_tiles);
    bool kept = try_get_block(d.anchor_x, d.anchor_y, d.last_x, d.last_y, d.clip_colours);
    set_page(editor().work_page);
    kept = kept && try_get_block(d.anchor_x, d.anchor_y, d.last_x, d.last_y, d.clip_tiles);
    set_page(screen_page());
    if (!kept) {
        // A clip the heap cannot hold is refused: no clip, the cut tool stays.
        free_block(d.clip_colours);
        mouse_show();
        show_message_window("NOT ENOUGH MEMORY");
        return;
    }
    d.tool = paste;
    confine_pointer_to_map();
    d.last_x = no_position;  // the preview appears at once
    d.last_y = no_position;
    // The pointer stays hidden: the preview takes its place.
}

void paste_cells(std::int16_t x, std::int16_t y) {
    Session& d = session();
    if (d.clip_colours == nullptr) return;
    // The preview may still stand where the pointer was a moment ago; take it
    // away first so only the pasted cells reach the kept picture.
    put_overview_back();
    put_block(x, y, d.clip_colours, 0);
    refresh_saved_overview();
    set_page(editor().work_page);
    put_block(x, y, d.clip_tiles, 0);
    set_page(screen_page());
    d.last_x = x;
    d.last_y = y;
}

// Repaints the overview on the display from the tile numbers of work_page.
void repaint_overview() {
    const Session& d = session();
    const EditorState& e = editor();
    const Page screen = screen_page();
    for (int py = d.y0; py <= d.y1; ++py)
        for (int px = d.x0; px <= d.x1; ++px) {
            const int at = py * page_width + px;
            screen[at] = e.tile_colours[e.work_page[at]];
        }
}

// With terrain painting on and a corner-set terrain, the fill's region is the
// cells showing the seed's terrain whole, and the border chooses its tiles as
// the brush does; false when the fill is a plain one.
bool terrain_fill(std::int16_t x, std::int16_t y, std::uint8_t tile) {
    Session& d = session();
    EditorState& e = editor();
    if (e.terrain_painting == 0) return false;
    const terrain::Grid grid{e.work_page + d.y0 * page_width + d.x0, page_width, d.x1 - d.x0 + 1,
                             d.y1 - d.y0 + 1};
    const int column = x - d.x0 + 1, row = y - d.y0 + 1;
    if (!grid.inside(column, row)) return false;
    const auto brush = terrain::brush_for(e.terrains, tile, grid.at(column, row));
    if (!brush || e.terrains.file.sets[std::size_t(brush->set)].kind != formats::TerrainKind::corner)
        return false;
    if (d.terrain_filled) return true;
    d.terrain_filled = true;
    mouse_hide();
    if (terrain::fill_region(e.terrains, grid, column, row, *brush)) {
        set_page(screen_page());
        repaint_overview();
        keep_overview_for_preview();
    }
    mouse_show();
    return true;
}

void fill_region(std::int16_t x, std::int16_t y, std::uint8_t tile) {
    Session& d = session();
    EditorState& e = editor();
    if (terrain_fill(x, y, tile)) return;
    mouse_hide();
    set_page(e.work_page);
    set_colour(tile);
    // work_page outside the overview holds stale bytes; the clip keeps the fill
    // from running through them and back into the map elsewhere.
    set_clip(d.x0, d.y0, d.x1, d.y1);
    flood_fill(x, y);
    set_clip_to(whole_screen);
    set_page(screen_page());
    repaint_overview();
    keep_overview_for_preview();
    mouse_show();
}

}  // namespace

Session& session() {
    static Session one;
    return one;
}

void refresh_saved_overview() {
    Session& d = session();
    const Page page = current_page();
    set_page(screen_page());
    free_block(d.saved_overview);
    get_block(d.x0, d.y0, d.x1, d.y1, d.saved_overview);
    set_page(page);
}

void confine_pointer_to_map() {
    Session& d = session();
    if (d.tool == paste && d.clip_colours != nullptr) {
        mouse_set_limits(d.x0, d.y0, static_cast<std::int16_t>(d.x1 + 1 - block_width(d.clip_colours)),
                         static_cast<std::int16_t>(d.y1 + 1 - block_height(d.clip_colours)));
    } else {
        mouse_set_limits(d.x0, d.y0, d.x1, d.y1);
    }
}

void apply_tool(std::int16_t x, std::int16_t y, std::uint8_t tile) {
    switch (session().tool) {
    case cell: draw_cell(x, y, tile); break;
    case line: draw_shape(draw_line, x, y, tile); break;
    case filled_rectangle: draw_shape(fill_bar, x, y, tile); break;
    case cut: cut_cells(x, y, tile); break;
    case paste: paste_cells(x, y); break;
    case flood: fill_region(x, y, tile); break;
    default: break;
    }
}

}  // namespace drawing

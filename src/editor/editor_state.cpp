// The one EditorState and its start-up values.
#include "editor/editor_state.h"

#include <cstring>

#include "editor/undo_history.h"
#include "platform/memory.h"

EditorState& editor() {
    static EditorState state;
    return state;
}

void init_editor_state() {
    EditorState& s = editor();

    for (int entry = 0; entry <= 13; ++entry) {
        set_rgb(static_cast<std::uint8_t>(entry), 0, 0, 0, s.palette);
    }

    release_cell_buffer();
    clear_history(undo_history());  // a fresh map has nothing to take back
    s.map.cells = platform::allocate(map_cell_bytes);
    std::memset(s.map.cells, untouched_cell, map_cell_bytes);

    s.objects.fill(ObjectRecord{});
    s.object_sprites.slots.fill(nullptr);
    s.tile_colours.fill(0);
    for (int tile = 1; tile <= paintable_tiles; ++tile) {
        s.tile_sprites.slot(tile) = nullptr;
    }
    s.tile_types.fill(0);

    s.map_mask = "*.ZMP";
    s.tile_mask = "*.SPR";
    s.object_mask = "*.SPR";
    s.type_mask = "*.TYP";

    s.map.width = map_max_width;
    s.map.height = map_max_height;
    s.view_column = 1;
    s.view_row = 1;
    s.left_tile = 1;
    s.right_tile = 2;
    s.object_sprite_count = 0;
    s.current_object = 1;
    s.mode = mode_none;
    s.object_mode = 0;
    s.pointer_outside = 0;
    s.numbers_shown = 1;

    s.map_file_name = "DEFAULT.ZMP";
    s.object_file_name = "none";
    s.tile_file_name = "none";
    s.type_file_name = "none";
    s.map_file_path.clear();
    s.type_file_path.clear();

    s.work_page = nullptr;
    s.backdrop_page = nullptr;

    // Everything else starts at zero or empty.
    s.grid_lock = 0;
    s.terrains = {};
    s.terrain_painting = 0;
    s.terrain_stroke = {};
    s.current_object_image = 0;
    s.glow_level = 0;
    s.cursor_column = 0;
    s.cursor_row = 0;
    s.pointer_cell_column = 0;
    s.pointer_cell_row = 0;
    s.highlight_cell_column = 0;
    s.highlight_cell_row = 0;
    s.overview_x = 0;
    s.overview_y = 0;
    s.scratch_block = nullptr;
    s.quit_requested = 0;
    s.last_key = 0;
    s.mouse = MouseState{};
}

void release_cell_buffer() {
    EditorState& s = editor();
    if (s.map.cells != nullptr) {
        platform::release(s.map.cells, map_cell_bytes);
        s.map.cells = nullptr;
    }
}

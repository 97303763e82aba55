#pragma once
// The editor's one record of document and interface state, shared by every
// mode, dialog, command and window.
#include <array>
#include <cstdint>
#include <string>

#include "formats/map_format.h"
#include "kit/block.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/palette.h"
#include "kit/sprite_file.h"
#include "kit/terrain_choice.h"
#include "platform/memory.h"

enum EditorMode : std::uint8_t { mode_none = 0, mode_pick = 1, mode_plot = 2, mode_map = 3 };

// The map limits, the object records and the type table are the map file's.
using formats::map_max_height;
using formats::map_max_width;
using formats::map_min_height;
using formats::map_min_width;
using formats::object_count;
using formats::ObjectRecord;
using formats::tile_type_count;
using formats::TypeTable;

constexpr int map_stride = map_max_width;                    // bytes between rows of the cell buffer
constexpr int map_cell_bytes = map_stride * map_max_height;  // 64000
constexpr std::uint8_t untouched_cell = 201;
constexpr int paintable_tiles = 200;

struct MapGrid {
    // 64000 bytes, row stride 320: the state's own cell buffer (or, in a
    // test, a buffer of its own), read and written through here.
    std::uint8_t* cells = nullptr;
    std::uint16_t width = map_max_width;
    std::uint16_t height = map_max_height;
    // Cell (column, row), both counted from 1.
    std::uint8_t& cell(int column, int row) { return cells[(row - 1) * map_stride + (column - 1)]; }
    const std::uint8_t& cell(int column, int row) const {
        return cells[(row - 1) * map_stride + (column - 1)];
    }
};

using ObjectTable = std::array<ObjectRecord, object_count>;  // records 1..1000
using TileColourTable = std::array<std::uint8_t, 256>;

// Every member starts with its start-up value, given here and nowhere else.
struct EditorState {
    MapGrid map;
    platform::HeapBlock cell_buffer;  // what map.cells points into, from init_editor_state on
    TypeTable tile_types{};
    ObjectTable objects{};
    TileColourTable tile_colours{};

    SpriteTable tile_sprites;
    // The tile set's terrains (empty without a terrain file) and the brush that paints them.
    terrain::Terrains terrains;
    std::uint8_t terrain_painting = 0;
    terrain::Stroke terrain_stroke;
    SpriteTable object_sprites;
    std::uint16_t object_sprite_count = 0;
    Palette palette{};

    OwnedPage work_page;
    OwnedPage backdrop_page;
    Block scratch_block;

    std::uint8_t mode = mode_none;
    std::uint16_t view_column = 1, view_row = 1;
    std::uint16_t cursor_column = 0, cursor_row = 0;
    std::uint16_t left_tile = 1, right_tile = 2;
    std::uint16_t overview_x = 0, overview_y = 0;
    std::uint16_t current_object_image = 0;
    std::uint16_t current_object = 1;
    std::uint8_t glow_level = 0;

    // PLOT mode: the map cell under the pointer and the one last outlined.
    std::uint16_t pointer_cell_column = 0, pointer_cell_row = 0;
    std::uint16_t highlight_cell_column = 0, highlight_cell_row = 0;

    std::uint8_t object_mode = 0;
    std::uint8_t numbers_shown = 1;
    std::uint8_t grid_lock = 0;
    std::uint8_t xms_present = 0;
    std::uint8_t quit_requested = 0;
    std::uint8_t mouse_present = 0;
    std::uint8_t pointer_outside = 0;

    MouseState mouse;
    std::uint8_t last_key = 0;
    std::int32_t loop_delay = 0;

    std::string map_file_name = "DEFAULT.ZMP";  // at most 12 characters
    std::string tile_file_name = "none";
    std::string object_file_name = "none";
    std::string type_file_name = "none";
    // The whole paths behind the names above, as chosen or typed: every read and
    // write uses these, the names only show them. Empty: no file yet.
    std::string map_file_path;       // the map's last load or save
    std::string type_file_path;      // the types' own file (last type load or save); empty after a map load
    std::string map_mask = "*.ZMP";  // at most 5 characters
    std::string tile_mask = "*.SPR";
    std::string object_mask = "*.SPR";
    std::string type_mask = "*.TYP";
    std::string start_directory;  // at most 255 characters
    std::string data_file_path;

    ObjectRecord& object(int number) { return objects[number - 1]; }
    // The pause of every polling loop: the low 16 bits of the delay, unsigned.
    std::uint16_t pause() const { return static_cast<std::uint16_t>(loop_delay & 0xFFFF); }
};

// The one instance, alive for the whole run.
EditorState& editor();

// Gives every field its start-up value (what start-up learnt before, the
// extended memory, the mouse, the pause, the folders and the colours from 14
// on, stays), releasing what the state held, and obtains the 64000-byte cell
// buffer filled with untouched cells.
void init_editor_state();
// Releases the cell buffer (shutdown).
void release_cell_buffer();

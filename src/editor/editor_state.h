#pragma once
// The editor's one record of document and interface state, shared by every
// mode, dialog, command and window.
#include <array>
#include <cstdint>
#include <string>

#include "kit/block.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/palette.h"
#include "kit/sprite_file.h"
#include "kit/terrain_choice.h"

enum EditorMode : std::uint8_t { mode_none = 0, mode_pick = 1, mode_plot = 2, mode_map = 3 };

constexpr int map_stride = 320;  // bytes between rows of the cell buffer
constexpr int map_max_width = 320;
constexpr int map_max_height = 200;
constexpr int map_min_width = 20;
constexpr int map_min_height = 10;
constexpr int map_cell_bytes = map_stride * map_max_height;  // 64000
constexpr std::uint8_t untouched_cell = 201;
constexpr int tile_type_count = 200;
constexpr int object_count = 1000;
constexpr int paintable_tiles = 200;

struct MapGrid {
    std::uint8_t* cells = nullptr;  // 64000 bytes, row stride 320
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    // Cell (column, row), both counted from 1.
    std::uint8_t& cell(int column, int row) { return cells[(row - 1) * map_stride + (column - 1)]; }
};

struct ObjectRecord {
    std::uint8_t enabled = 0;
    std::uint16_t world_x = 0;
    std::uint16_t world_y = 0;
    std::uint16_t image = 0;  // 0: the record is empty
};

using TypeTable = std::array<std::uint8_t, tile_type_count>;  // tiles 1..200
using ObjectTable = std::array<ObjectRecord, object_count>;   // records 1..1000
using TileColourTable = std::array<std::uint8_t, 256>;

struct EditorState {
    MapGrid map;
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

    Page work_page = nullptr;
    Page backdrop_page = nullptr;
    BlockRef scratch_block = nullptr;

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
    std::uint8_t numbers_shown = 0;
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

// Gives every field its start-up value and obtains the 64000-byte cell buffer.
void init_editor_state();
// Releases the cell buffer (shutdown); the pages and sprite tables are freed by their owners.
void release_cell_buffer();

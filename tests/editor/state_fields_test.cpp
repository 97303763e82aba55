// EditorState fields read by name, as the runner's `expect state` sees them.
#include <gtest/gtest.h>

#include "editor/editor_state.h"
#include "editor/state_fields.h"
#include "kit/block.h"
#include "platform/memory.h"
#include "support/platform_fixture.h"

namespace {

class StateFields : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        editor() = EditorState{};
        init_editor_state();
    }
    void TearDown() override {
        free_block(editor().tile_sprites.slot(3));
        release_cell_buffer();
        PlatformTest::TearDown();
    }
};

// The values 3 and 41 to 67 are all distinct, so a name read from the wrong field gives a wrong
// number rather than a lucky match.
TEST_F(StateFields, EveryNameReadsItsOwnField) {
    // Each field gets a value no other field holds, so a name wired to the wrong field shows.
    EditorState& s = editor();
    s.mode = 3;
    s.map.width = 41, s.map.height = 42;
    s.view_column = 43, s.view_row = 44;
    s.cursor_column = 45, s.cursor_row = 46;
    s.left_tile = 47, s.right_tile = 48;
    s.overview_x = 49, s.overview_y = 50;
    s.current_object_image = 51, s.current_object = 52;
    s.glow_level = 53;
    s.pointer_cell_column = 54, s.pointer_cell_row = 55;
    s.highlight_cell_column = 56, s.highlight_cell_row = 57;
    s.object_mode = 58, s.numbers_shown = 59, s.grid_lock = 60, s.xms_present = 61;
    s.quit_requested = 62, s.mouse_present = 63, s.pointer_outside = 64;
    s.object_sprite_count = 65, s.last_key = 66, s.loop_delay = 67;
    s.map_file_name = "M.ZMP", s.tile_file_name = "T.SPR", s.object_file_name = "O.SPR";
    s.type_file_name = "Y.TYP", s.map_mask = "*.M", s.tile_mask = "*.T", s.object_mask = "*.O";
    s.type_mask = "*.Y", s.start_directory = "/S", s.data_file_path = "/D/VORADE.DAT";

    // "width" and "map.width" (and "height" and "map.height") are two names for one field, so both
    // must give the same text.
    const std::pair<const char*, const char*> cases[] = {
        {"mode", "3"},
        {"width", "41"},
        {"height", "42"},
        {"map.width", "41"},
        {"map.height", "42"},
        {"view_column", "43"},
        {"view_row", "44"},
        {"cursor_column", "45"},
        {"cursor_row", "46"},
        {"left_tile", "47"},
        {"right_tile", "48"},
        {"overview_x", "49"},
        {"overview_y", "50"},
        {"current_object_image", "51"},
        {"current_object", "52"},
        {"glow_level", "53"},
        {"pointer_cell_column", "54"},
        {"pointer_cell_row", "55"},
        {"highlight_cell_column", "56"},
        {"highlight_cell_row", "57"},
        {"object_mode", "58"},
        {"numbers_shown", "59"},
        {"grid_lock", "60"},
        {"xms_present", "61"},
        {"quit_requested", "62"},
        {"mouse_present", "63"},
        {"pointer_outside", "64"},
        {"object_sprite_count", "65"},
        {"last_key", "66"},
        {"loop_delay", "67"},
        {"map_file_name", "M.ZMP"},
        {"tile_file_name", "T.SPR"},
        {"object_file_name", "O.SPR"},
        {"type_file_name", "Y.TYP"},
        {"map_mask", "*.M"},
        {"tile_mask", "*.T"},
        {"object_mask", "*.O"},
        {"type_mask", "*.Y"},
        {"start_directory", "/S"},
        {"data_file_path", "/D/VORADE.DAT"},
    };
    // state_field_text gives the field as text, or nullopt for a name it refuses; comparing
    // against an optional also checks that the name was accepted.
    for (const auto& [name, value] : cases) {
        EXPECT_EQ(state_field_text(name), std::optional<std::string>(value)) << name;
    }
}

TEST_F(StateFields, TablesAreReadAtTheirNumbers) {
    EditorState& s = editor();
    // tile_types is numbered from 1 by name: element 4 is read as tile_types[5], and [0] and [201]
    // are refused, so names 1 to 200 reach elements 0 to 199.
    s.tile_types[4] = 17;
    // The record is set through object(3) and read as objects[3], so the name's number is the same
    // one object() takes; objects[0] and objects[1001] are refused.
    s.object(3) = ObjectRecord{1, 640, 48, 9};
    s.tile_colours[255] = 44;
    // A palette entry reads as its three channel values separated by spaces, as "1 2 63" below.
    set_rgb(7, 1, 2, 63, s.palette);
    // A sprite slot reads as its block's width x height, here "16x12"; TearDown frees this block.
    s.tile_sprites.slot(3) = new_block(16, 12);
    // A negative x is set so the text shows that signed values keep their minus sign, as
    // loop_delay's -1 does as well.
    s.mouse = MouseState{-3, 199, 3};
    s.loop_delay = -1;

    EXPECT_EQ(state_field_text("tile_types[5]"), "17");
    EXPECT_EQ(state_field_text("objects[3].enabled"), "1");
    EXPECT_EQ(state_field_text("objects[3].world_x"), "640");
    EXPECT_EQ(state_field_text("objects[3].world_y"), "48");
    EXPECT_EQ(state_field_text("objects[3].image"), "9");
    EXPECT_EQ(state_field_text("tile_colours[255]"), "44");
    EXPECT_EQ(state_field_text("palette[7]"), "1 2 63");
    EXPECT_EQ(state_field_text("tile_sprites[3]"), "16x12");
    EXPECT_EQ(state_field_text("mouse.x"), "-3");
    EXPECT_EQ(state_field_text("mouse.y"), "199");
    EXPECT_EQ(state_field_text("mouse.buttons"), "3");
    EXPECT_EQ(state_field_text("loop_delay"), "-1");
}

// The refusals cover an empty name, an unknown name, a table with no index or an empty one, both
// ends of each range, a non-numeric or negative index, a missing bracket, text after the bracket,
// a record with no field or an unknown field, an index on a plain field, and an index too large
// for a 64-bit integer.
TEST_F(StateFields, UnknownNamesAndIndicesOutOfRangeAreRefused) {
    for (const char* name : {"",
                             "nonsense",
                             "tile_types",
                             "tile_types[0]",
                             "tile_types[201]",
                             "tile_types[x]",
                             "tile_types[]",
                             "tile_types[1",
                             "tile_types[-1]",
                             "objects[0].image",
                             "objects[1001].image",
                             "objects[1]",
                             "objects[1].colour",
                             "tile_colours[256]",
                             "palette[256]",
                             "tile_sprites[0]",
                             "object_sprites[1001]",
                             "mode[1]",
                             "tile_types[1]x",
                             "tile_types[99999999999999999999]"}) {
        EXPECT_EQ(state_field_text(name), std::nullopt) << name;
    }
}

// Every byte of the buffer, not just the cells inside the current map size, must hold
// untouched_cell after start-up.
TEST_F(StateFields, StartUpFillsEveryCellWithTheUntouchedValue) {
    MapGrid& map = editor().map;
    ASSERT_NE(map.cells, nullptr);
    for (int i = 0; i < map_cell_bytes; ++i) {
        ASSERT_EQ(map.cells[i], untouched_cell) << i;
    }
    // (320, 200) is the far corner of the largest map, so cells are addressed from 1 up to that
    // corner inside the buffer.
    EXPECT_EQ(map.cell(320, 200), untouched_cell);
}

// Releasing the buffer returns exactly 64000 bytes, which is one byte for each of the 320 x 200
// cells, and leaves cells null.
TEST_F(StateFields, CellBufferComesOutOfConventionalMemoryAndGoesBack) {
    const std::uint32_t with_buffer = platform::free_memory();
    release_cell_buffer();
    EXPECT_EQ(platform::free_memory(), with_buffer + 64000u);
    EXPECT_EQ(editor().map.cells, nullptr);
    // TearDown releases once more after this test, which this second release shows gives nothing
    // back.
    release_cell_buffer();  // a second release gives nothing back twice
    EXPECT_EQ(platform::free_memory(), with_buffer + 64000u);
}

}  // namespace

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
    void SetUp() override
    {
        PlatformTest::SetUp();
        editor() = EditorState{};
        init_editor_state();
    }
    void TearDown() override
    {
        free_block(editor().tile_sprites.slot(3));
        release_cell_buffer();
        PlatformTest::TearDown();
    }
};

TEST_F(StateFields, StartUpValuesReadByName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"mode", "0"},          {"width", "320"},          {"height", "200"},
        {"view_column", "1"},   {"view_row", "1"},         {"left_tile", "1"},
        {"right_tile", "2"},    {"current_object", "1"},   {"numbers_shown", "1"},
        {"object_mode", "0"},   {"grid_lock", "0"},        {"object_sprite_count", "0"},
        {"map_file_name", "DEFAULT.ZMP"},                  {"tile_file_name", "none"},
        {"object_file_name", "none"},                      {"type_file_name", "none"},
        {"map_mask", "*.ZMP"},  {"tile_mask", "*.SPR"},    {"object_mask", "*.SPR"},
        {"type_mask", "*.TYP"}, {"tile_types[1]", "0"},    {"tile_types[200]", "0"},
        {"objects[1000].image", "0"},                      {"tile_colours[201]", "0"},
        {"palette[13]", "0 0 0"},                          {"tile_sprites[1]", "empty"},
        {"object_sprites[1000]", "empty"},                 {"scratch_block", "empty"},
        {"work_page", "empty"}, {"mouse.buttons", "0"},    {"loop_delay", "0"},
    };
    for (const auto& [name, value] : cases) {
        EXPECT_EQ(state_field_text(name), std::optional<std::string>(value)) << name;
    }
}

TEST_F(StateFields, TablesAreReadAtTheirNumbers)
{
    EditorState& s = editor();
    s.tile_types[4] = 17;
    s.object(3) = ObjectRecord{1, 640, 48, 9};
    s.tile_colours[255] = 44;
    set_rgb(7, 1, 2, 63, s.palette);
    s.tile_sprites.slot(3) = new_block(16, 12);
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

TEST_F(StateFields, UnknownNamesAndIndicesOutOfRangeAreRefused)
{
    for (const char* name :
         {"", "nonsense", "tile_types", "tile_types[0]", "tile_types[201]", "tile_types[x]",
          "tile_types[]", "tile_types[1", "tile_types[-1]", "objects[0].image",
          "objects[1001].image", "objects[1]", "objects[1].colour", "tile_colours[256]",
          "palette[256]", "tile_sprites[0]", "object_sprites[1001]", "mode[1]",
          "tile_types[1]x", "tile_types[99999999999999999999]"}) {
        EXPECT_EQ(state_field_text(name), std::nullopt) << name;
    }
}

TEST_F(StateFields, StartUpFillsEveryCellWithTheUntouchedValue)
{
    MapGrid& map = editor().map;
    ASSERT_NE(map.cells, nullptr);
    for (int i = 0; i < map_cell_bytes; ++i) {
        ASSERT_EQ(map.cells[i], untouched_cell) << i;
    }
    EXPECT_EQ(map.cell(320, 200), untouched_cell);
}

TEST_F(StateFields, CellBufferComesOutOfConventionalMemoryAndGoesBack)
{
    const std::uint32_t with_buffer = platform::free_memory();
    release_cell_buffer();
    EXPECT_EQ(platform::free_memory(), with_buffer + 64000u);
    EXPECT_EQ(editor().map.cells, nullptr);
    release_cell_buffer();  // a second release gives nothing back twice
    EXPECT_EQ(platform::free_memory(), with_buffer + 64000u);
}

}  // namespace

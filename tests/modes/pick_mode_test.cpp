/*
 * Tests PICK mode one pick_step at a time on a palette of 30 solid tiles. A click sets the left or
 * right tile, and the boxes in the bottom bar show the chosen tiles and their types. A 253 outline
 * follows the pointer over the palette while scratch_block holds what it covers.
 * drop_pick_highlight is checked in PICK, PLOT and MAP, where it acts differently.
 */
#include <cstring>
#include <vector>

#include "modes/modes_fixture.h"

#include "kit/mouse.h"
#include "kit/page.h"
#include "modes/mode_switch.h"
#include "modes/pick_mode.h"
#include "platform/mouse_driver.h"

namespace {

class PickMode : public ModesTest {
protected:
    void SetUp() override {
        ModesTest::SetUp();
        load_solid_tiles(30);
        set_mode(mode_pick);
    }
    // Sets the driver, stores the read in e.mouse and runs exactly one pass of PICK.
    void step_at(int x, int y, std::uint16_t buttons) {
        platform::driver_set_host_pointer(x, y, buttons);
        mouse_read(e.mouse);
        pick_step();
    }
    // Checks a 16 x 16 square from its top-left pixel, unlike cell_solid's grid coordinates.
    static bool box_solid(int x1, int y1, std::uint8_t colour) {
        for (int y = y1; y < y1 + 16; ++y)
            for (int x = x1; x < x1 + 16; ++x)
                if (pixel(x, y) != colour) return false;
        return true;
    }
};

struct ChooseCase {
    const char* name;
    int x, y;
    std::uint16_t buttons;
    int left, right;  // the chosen tiles afterwards
};

class Choosing : public PickMode, public ::testing::WithParamInterface<ChooseCase> {};

// Both buttons together, no button, an empty slot or a position over the bottom bar each leave
// both choices as they were.
TEST_P(Choosing, AClickChoosesTheTileUnderThePointerForItsButton) {
    const ChooseCase p = GetParam();
    e.left_tile = 1;
    e.right_tile = 2;
    step_at(p.x, p.y, p.buttons);
    EXPECT_EQ(e.left_tile, p.left);
    EXPECT_EQ(e.right_tile, p.right);
}

// Tile 23 sits in palette cell (3, 2), at (32..47, 24..39); slot 45 is empty.
INSTANTIATE_TEST_SUITE_P(Buttons, Choosing,
                         ::testing::Values(ChooseCase{"left", 40, 30, 1, 23, 2},
                                           ChooseCase{"right", 40, 30, 2, 1, 23},
                                           ChooseCase{"both", 40, 30, 3, 1, 2},
                                           ChooseCase{"none", 40, 30, 0, 1, 2},
                                           ChooseCase{"left_on_empty_cell", 70, 40, 1, 1, 2},
                                           ChooseCase{"right_on_empty_cell", 70, 40, 2, 1, 2},
                                           ChooseCase{"over_the_bottom_bar", 40, 170, 1, 1, 2}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(PickMode, TheBoxesShowTheChosenTilesAndTheirTypes) {
    // tile_types is indexed from 0, so tile t's type sits at t - 1.
    e.tile_types[23 - 1] = 200;
    e.tile_types[5 - 1] = 7;
    step_at(40, 30, 1);
    // The left box is at (9, 180) with its type at (130, 171); the right box is at (29, 180) with
    // its type at (130, 179).
    EXPECT_TRUE(box_solid(9, 180, 23));
    EXPECT_TRUE(shows_text(130, 171, "200   "));
    step_at(70, 10, 1);  // tile 5: "7" and three spaces wipe the longer "200"
    EXPECT_TRUE(box_solid(9, 180, 5));
    EXPECT_TRUE(shows_text(130, 171, "7   "));
    step_at(70, 10, 2);
    EXPECT_TRUE(box_solid(29, 180, 5));
    EXPECT_TRUE(shows_text(130, 179, "7   "));
    // Drawing in the bar leaves the work-area clip in place afterwards.
    EXPECT_EQ(kit_settings().clip.y1, 8);
    EXPECT_EQ(kit_settings().clip.y2, 167);
    EXPECT_TRUE(platform::driver_pointer_visible());
}

TEST_F(PickMode, ALargeTileIsCutToItsBox) {
    free_block(e.tile_sprites.slot(3));
    e.tile_sprites.slot(3) = solid_block(40, 40, 66);
    screen_page()[180 * page_width + 25] = 5;  // beside the left box
    screen_page()[196 * page_width + 9] = 5;   // below it
    e.left_tile = 3;
    show_chosen_tile(TileSide::left);
    // A 40 x 40 tile fills only its box, x 9..24 and y 180..195, so the marked pixels just outside
    // it survive.
    EXPECT_TRUE(box_solid(9, 180, 66));
    EXPECT_EQ(pixel(25, 180), 5);
    EXPECT_EQ(pixel(9, 196), 5);
}

TEST_F(PickMode, TheOutlineMovesAndPutsBackWhatItCovered) {
    std::vector<std::uint8_t> before(screen_page(), screen_page() + page_bytes);
    step_at(40, 30, 0);  // cell (3, 2)
    EXPECT_TRUE(cell_outlined(3, 2, 253));
    EXPECT_TRUE(cell_solid(3, 2, 23, false));
    ASSERT_NE(e.scratch_block, nullptr);
    // scratch_block holds what the outline covered; its first pixel is the tile's colour, 23.
    EXPECT_EQ(block_pixels(e.scratch_block)[0], 23);

    step_at(70, 40, 0);  // cell (5, 3): an empty slot, outlined all the same
    // Moving on restores the old cell, rim included.
    EXPECT_TRUE(cell_solid(3, 2, 23));
    EXPECT_TRUE(cell_outlined(5, 3, 253));
    EXPECT_TRUE(cell_solid(5, 3, 0, false));

    step_at(70, 190, 0);  // over the bar: the outline stays
    EXPECT_TRUE(cell_outlined(5, 3, 253));
    EXPECT_EQ(e.cursor_column, 5);

    drop_pick_highlight();
    EXPECT_EQ(e.scratch_block, nullptr);
    EXPECT_EQ(e.cursor_column, 5);
    EXPECT_EQ(e.cursor_row, 3);
    // Dropping writes the covered pixels back, so the page is as it was before the outline, but
    // the cursor is kept.
    EXPECT_EQ(std::memcmp(before.data(), screen_page(), page_bytes), 0);

    step_at(70, 40, 0);  // same cell: no new outline until the pointer moves on
    EXPECT_TRUE(cell_solid(5, 3, 0));
    // (5, 10) lies in cell (1, 1); a new cell gets an outline again.
    step_at(5, 10, 0);
    EXPECT_TRUE(cell_outlined(1, 1, 253));
    EXPECT_TRUE(cell_solid(5, 3, 0));
}

// Outside PICK the scratch block is freed without its pixels being written back, so the outline
// stays on screen.
TEST_F(PickMode, OutsidePickDroppingOnlyReleasesTheScratchBlock) {
    step_at(40, 30, 0);
    e.mode = mode_plot;
    const std::uint8_t outline = pixel(32, 24);
    drop_pick_highlight();
    EXPECT_EQ(e.scratch_block, nullptr);
    EXPECT_EQ(pixel(32, 24), outline);
}

// Entering MAP without extended memory puts the saved overview area in scratch_block;
// drop_pick_highlight leaves it there, and switching to PICK releases it.
TEST_F(PickMode, InMapModeTheSavedOverviewAreaIsNotDropped) {
    set_mode(mode_map);
    ASSERT_NE(e.scratch_block, nullptr);
    drop_pick_highlight();
    EXPECT_NE(e.scratch_block, nullptr);
    set_mode(mode_pick);
    EXPECT_EQ(e.scratch_block, nullptr);
}

}  // namespace

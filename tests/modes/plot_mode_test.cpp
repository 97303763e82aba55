/*
 * Drives the plot-mode handler one loop pass at a time and checks the map, the pointer and cursor
 * fields, and the pixels drawn. The fixture loads ten solid tiles, gives the left button tile 7
 * and the right button tile 9, and enters plot mode. Each step_at sets the host pointer, reads it
 * into e.mouse and runs plot_step, so a test is a sequence of pointer states. The scroll-pad tests
 * call scroll_pad directly and use the backend's poll hook to change the pointer while it loops.
 * In these tests a cell that was never painted holds 201.
 */
#include <cstring>

#include "modes/modes_fixture.h"

#include "kit/mouse.h"
#include "kit/page.h"
#include "modes/mode_switch.h"
#include "modes/plot_mode.h"
#include "platform/mouse_driver.h"

namespace {

class PlotMode : public ModesTest {
protected:
    void SetUp() override {
        ModesTest::SetUp();
        // Slots 7 and 9 must be loaded for the button tiles to paint; the Painting cases free one
        // of them to show that an empty slot paints nothing.
        load_solid_tiles(10);
        e.left_tile = 7;
        e.right_tile = 9;
        set_mode(mode_plot);
    }
    // One pass of the loop: the mouse read, then the handler.
    void step_at(int x, int y, std::uint16_t buttons) {
        platform::driver_set_host_pointer(x, y, buttons);
        mouse_read(e.mouse);
        plot_step();
    }
};

struct PaintCase {
    const char* name;
    std::uint16_t buttons;
    int emptied_slot;  // 0: all loaded
    int expected;      // value of the map cell afterwards
};

class Painting : public PlotMode, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(Painting, ButtonsPaintTheirTileIntoThePointerCell) {
    const PaintCase p = GetParam();
    // With the button's slot freed, the press leaves the cell at 201.
    if (p.emptied_slot != 0) free_block(e.tile_sprites.slot(p.emptied_slot));
    e.view_column = 5;
    e.view_row = 5;
    // Going through mode_none makes set_mode enter plot afresh, so the grid is redrawn from the
    // new view origin of (5, 5).
    e.mode = mode_none;
    set_mode(mode_plot);
    // Column 40 / 16 + 1 = 3 and row (40 - 8) / 16 + 1 = 3, because the work area starts at screen
    // row 8; the map cell is view + grid - 1 = 5 + 3 - 1 = 7 on both axes.
    step_at(40, 40, p.buttons);  // grid cell (3, 3), map cell (7, 7)
    EXPECT_EQ(e.map.cell(7, 7), p.expected);
    EXPECT_EQ(e.pointer_cell_column, 7);
    EXPECT_EQ(e.pointer_cell_row, 7);
    EXPECT_TRUE(cell_outlined(3, 3, 253));
    // A cell still holding 201 has no loaded tile and is expected black; a painted cell is
    // expected solid in its tile's colour.
    EXPECT_TRUE(cell_solid(3, 3, static_cast<std::uint8_t>(p.expected == 201 ? 0 : p.expected), false));
}

// The last argument names each instance after its case, for example
// Buttons/Painting.ButtonsPaintTheirTileIntoThePointerCell/left.
INSTANTIATE_TEST_SUITE_P(Buttons, Painting,
                         ::testing::Values(PaintCase{"left", 1, 0, 7}, PaintCase{"right", 2, 0, 9},
                                           PaintCase{"both", 3, 0, 201}, PaintCase{"none", 0, 0, 201},
                                           PaintCase{"left_empty_slot", 1, 7, 201},
                                           PaintCase{"right_empty_slot", 2, 9, 201}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(PlotMode, DraggingPaintsEveryCellPassedAndNeverRedrawsAPaintedOne) {
    // x runs 4, 12, …, 108, so each 16-pixel column is entered twice and columns 1 to 7 of row 3
    // are painted; column 8 must stay 201.
    for (int x = 4; x < 112; x += 8) {
        step_at(x, 40, 1);
        const int column = x / 16 + 1;
        ASSERT_EQ(e.map.cell(column, 3), 7) << "x " << x;
        // A mark inside the cell survives while the button stays down on it.
        screen_page()[40 * page_width + 16 * column - 10] = 99;
        step_at(x + 1, 40, 1);
        EXPECT_EQ(pixel(16 * column - 10, 40), 99) << "cell " << column << " drawn twice";
    }
    EXPECT_EQ(e.map.cell(8, 3), 201);
    // The row above the drag is untouched, so painting follows the pointer's own row only.
    EXPECT_EQ(e.map.cell(1, 2), 201);
}

TEST_F(PlotMode, AHeldButtonConfinesThePointerToTheWorkArea) {
    step_at(40, 40, 1);
    // Without a mouse read this checks the driver's clamp directly: while the button is down, y =
    // 190 is limited to 167, the last row of the work area.
    platform::driver_set_host_pointer(40, 190, 1);
    EXPECT_EQ(platform::driver_pointer_y(), 167);
    // After a released pass the clamp is lifted and the pointer can reach the bottom bar again.
    step_at(40, 100, 0);
    platform::driver_set_host_pointer(40, 190, 0);
    EXPECT_EQ(platform::driver_pointer_y(), 190);
}

TEST_F(PlotMode, TheOutlineFollowsThePointerAndTheReadOutShowsTheMapCell) {
    e.map.cell(1, 1) = 3;
    // With the view at (1, 1), grid cells and map cells share their numbers; (5, 10) is column 5 /
    // 16 + 1 = 1 and row (10 - 8) / 16 + 1 = 1.
    e.view_column = 1;
    e.view_row = 1;
    e.mode = mode_none;
    set_mode(mode_plot);
    step_at(5, 10, 0);
    EXPECT_TRUE(cell_outlined(1, 1, 253));
    EXPECT_TRUE(cell_solid(1, 1, 3, false));
    // The read-out at x = 250 shows the column on row 171 and the row on row 180, padded with
    // blanks that wipe the digits of a longer earlier number.
    EXPECT_TRUE(shows_text(250, 171, "1  "));
    EXPECT_TRUE(shows_text(250, 180, "1  "));

    step_at(21, 10, 0);  // to (2, 1): the tile of (1, 1) comes back whole
    EXPECT_TRUE(cell_solid(1, 1, 3));
    EXPECT_TRUE(cell_outlined(2, 1, 253));
    // (40, 160) is column 3 and row (160 - 8) / 16 + 1 = 10. Cell (2, 1) holds 201, which has no
    // tile, so wiping its outline leaves it black.
    step_at(40, 160, 0);  // to (3, 10): the old outline is wiped in black
    EXPECT_TRUE(cell_solid(2, 1, 0));
    EXPECT_EQ(e.cursor_column, 3);
    EXPECT_EQ(e.cursor_row, 10);
    EXPECT_EQ(e.highlight_cell_column, 3);
    EXPECT_EQ(e.highlight_cell_row, 10);
    EXPECT_TRUE(shows_text(250, 171, "3  "));
    EXPECT_TRUE(shows_text(250, 180, "10  "));
    // The clip still ends at row 167, so the outline drawing never reaches the bottom bar.
    EXPECT_EQ(kit_settings().clip.y2, 167);
}

TEST_F(PlotMode, OverTheBarsNothingHappens) {
    step_at(40, 40, 0);
    // Rows 0 and 7 are in the top bar and rows 168 and 199 in the bottom bar; a press there paints
    // nothing and leaves the cursor row at 3.
    for (int y : {0, 7, 168, 199}) {
        step_at(40, y, 1);
        EXPECT_EQ(e.cursor_row, 3) << "y " << y;
    }
    EXPECT_EQ(e.map.cell(3, 1), 201);
    EXPECT_EQ(e.map.cell(3, 11), 201);
}

struct PadCase {
    const char* name;
    int width, height;
    int column, row;  // view before
    int x, y;
    std::uint16_t buttons;
    int expected_column, expected_row;
};

class ScrollPad : public PlotMode, public ::testing::WithParamInterface<PadCase> {};

TEST_P(ScrollPad, OnePassMovesTheViewAndKeepsItInsideTheMap) {
    const PadCase p = GetParam();
    // Each cell gets (c + r) % 10 + 1, so the tile at grid cell (1, 1) tells which view origin was
    // drawn.
    for (int r = 1; r <= 200; ++r)
        for (int c = 1; c <= 320; ++c) e.map.cell(c, r) = static_cast<std::uint8_t>((c + r) % 10 + 1);
    // The size is set after filling the 320 × 200 cells, so the smaller maps keep the pattern
    // within their bounds.
    e.map.width = static_cast<std::uint16_t>(p.width);
    e.map.height = static_cast<std::uint16_t>(p.height);
    e.view_column = static_cast<std::uint16_t>(p.column);
    e.view_row = static_cast<std::uint16_t>(p.row);
    e.mode = mode_none;
    set_mode(mode_plot);
    step_at(40, 40, 0);  // an outline
    point(p.x, p.y, p.buttons);
    // Every poll inside scroll_pad sees the same spot with the buttons released, so the pad acts
    // exactly once.
    backend.on_poll = [&](platform::TestBackend&) { platform::driver_set_host_pointer(p.x, p.y, 0); };

    scroll_pad();

    EXPECT_EQ(e.view_column, p.expected_column);
    EXPECT_EQ(e.view_row, p.expected_row);
    // The square 299–307 by 180–188 moves nothing, and the cursor set by the earlier pass stays at
    // column 3.
    const bool moved = !(p.x >= 299 && p.x <= 307 && p.y >= 180 && p.y <= 188);
    if (moved) {
        EXPECT_EQ(e.cursor_column, 0);
        // The grid is 20 columns by 10 rows, so view + 19 and view + 9 are its last column and
        // row.
        EXPECT_TRUE(shows_text(250, 171, std::to_string(p.expected_column + 19) + "  "));
        EXPECT_TRUE(shows_text(250, 180, std::to_string(p.expected_row + 9) + "  "));
        const int first = (p.expected_column + p.expected_row) % 10 + 1;
        EXPECT_TRUE(cell_solid(1, 1, static_cast<std::uint8_t>(first)));
        // After a move, the 160 work-area rows starting at row 8 on the display are a copy of the
        // work page.
        EXPECT_EQ(
            std::memcmp(screen_page() + 8 * page_width, e.work_page.get() + 8 * page_width, 160 * page_width),
            0);
    } else {
        EXPECT_EQ(e.cursor_column, 3);
    }
    // Whether or not the view moved, drawing goes to the display again, the clip is back to rows
    // 8–167 and the pointer is shown.
    EXPECT_EQ(current_page(), screen_page());
    EXPECT_EQ(kit_settings().clip.y1, 8);
    EXPECT_EQ(kit_settings().clip.y2, 167);
    EXPECT_TRUE(platform::driver_pointer_visible());
}

// Left pad: one column for the left button, two for the right and three for both, for example 1 to
// 4 at x = 308. The view is clamped to width - 19 and height - 9: 300 + 3 becomes 301 = 320 - 20 +
// 1, and the 100 × 50 map clamps (90, 45) to (81, 41).
INSTANTIATE_TEST_SUITE_P(
    Pad, ScrollPad,
    ::testing::Values(PadCase{"left_at_column_1", 320, 200, 1, 1, 292, 184, 1, 1, 1},
                      PadCase{"right_button_left_at_column_1", 320, 200, 1, 1, 290, 184, 2, 1, 1},
                      PadCase{"right_left_button", 320, 200, 1, 1, 310, 184, 1, 2, 1},
                      PadCase{"right_right_button", 320, 200, 1, 1, 316, 184, 2, 3, 1},
                      PadCase{"right_both_buttons", 320, 200, 1, 1, 308, 184, 3, 4, 1},
                      PadCase{"right_at_last_column", 320, 200, 301, 1, 310, 184, 1, 301, 1},
                      PadCase{"both_near_last_column", 320, 200, 300, 1, 310, 184, 3, 301, 1},
                      PadCase{"down_at_last_row", 320, 200, 1, 191, 300, 197, 3, 1, 191},
                      PadCase{"up_left_both", 320, 200, 5, 5, 290, 171, 3, 2, 2},
                      PadCase{"up_left_both_at_origin", 320, 200, 2, 1, 298, 179, 3, 1, 1},
                      PadCase{"down_right_both", 320, 200, 5, 5, 316, 197, 3, 8, 8},
                      PadCase{"centre", 320, 200, 5, 5, 303, 184, 3, 5, 5},
                      PadCase{"smallest_map_right", 20, 10, 1, 1, 310, 184, 3, 1, 1},
                      PadCase{"smallest_map_down", 20, 10, 1, 1, 300, 190, 1, 1, 1},
                      PadCase{"shrunk_map_clamps", 100, 50, 90, 45, 292, 173, 1, 81, 41}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(PlotMode, ScrollPadAHeldButtonScrollsOnEveryPassUntilReleased) {
    point(310, 184, 1);
    int reads = 0;
    backend.on_poll = [&](platform::TestBackend&) {
        // The button is held for the first two polls and released on the third, so the view moves
        // three times, from column 1 to 4.
        if (++reads == 3) platform::driver_set_host_pointer(310, 184, 0);
    };
    scroll_pad();
    EXPECT_EQ(e.view_column, 4);
}

TEST_F(PlotMode, ScrollPadLeavingThePadEndsTheDrag) {
    point(310, 184, 1);
    // The pointer leaves the pad with the button still down: the view moves once and the held
    // button is left in e.mouse.
    backend.on_poll = [&](platform::TestBackend&) { platform::driver_set_host_pointer(200, 184, 1); };
    scroll_pad();
    EXPECT_EQ(e.view_column, 2);
    EXPECT_EQ(e.mouse.buttons, 1);
}

}  // namespace

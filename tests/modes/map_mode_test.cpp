/*
 * Checks MAP mode from the test side: map_step turning a click on the overview into a PLOT view,
 * the 20 x 10 rectangle it draws under the pointer while it waits, analyse_tile_colours choosing
 * each tile's dominant colour, and the overview painting each cell in that colour. Each test
 * builds the editor state it needs through the ModesTest fixture and scripts the pointer through
 * platform::driver_set_host_pointer and the backend's on_poll hook. It then compares single
 * pixels, or whole-page snapshots taken before the mode change, against what the mode left on
 * screen.
 */
#include <cstring>
#include <functional>
#include <vector>

#include "modes/modes_fixture.h"

#include "kit/mouse.h"
#include "kit/page.h"
#include "modes/map_mode.h"
#include "modes/mode_switch.h"
#include "platform/mouse_driver.h"

namespace {

// Whole-page snapshot, compared byte for byte after a mode has put the screen back.
std::vector<std::uint8_t> screen_copy() { return {screen_page(), screen_page() + page_bytes}; }

void paint_pattern() {
    // The value changes both along a row and from row to row, so a restored region cannot match
    // the copy by accident.
    for (int i = 0; i < page_bytes; ++i) screen_page()[i] = static_cast<std::uint8_t>(i * 3 + i / 320);
}

struct ClickCase {
    const char* name;
    int width, height;
    bool xms;
    int host_x, host_y;  // where the user pushes the pointer; the limits hold it
    int expected_column, expected_row;
};

class MapClick : public ModesTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MapClick, AClickJumpsToPlotWithTheViewUnderTheRectangle) {
    const ClickCase p = GetParam();
    use_xms(p.xms);
    load_solid_tiles(5);
    e.map.width = static_cast<std::uint16_t>(p.width);
    e.map.height = static_cast<std::uint16_t>(p.height);
    // Marking the target cell with tile 4 lets cell_solid(1, 1, 4) prove that the PLOT view starts
    // at that cell.
    e.map.cell(p.expected_column, p.expected_row) = 4;
    // Entering PICK first gives the bars real content, and the pattern painted over it lets the
    // top bar (rows 0..7) and bottom bar (rows 168..199) be checked after MAP hands over to PLOT.
    set_mode(mode_pick);
    paint_pattern();
    const auto before = screen_copy();
    set_mode(mode_map);

    // The driver clamps the requested position to MAP's limits, and mouse_read stores the clamped
    // position as the starting point, so map_step sees no movement before the press.
    platform::driver_set_host_pointer(p.host_x, p.host_y, 0);
    mouse_read(e.mouse);
    int reads = 0;
    // Read 1 presses the left button where the pointer already is, and read 3 releases it.
    backend.on_poll = [&](platform::TestBackend&) {
        ++reads;
        const int x = platform::driver_pointer_x(), y = platform::driver_pointer_y();
        if (reads == 1) platform::driver_set_host_pointer(x, y, 1);
        if (reads == 3) platform::driver_set_host_pointer(x, y, 0);
    };
    map_step();

    EXPECT_EQ(e.view_column, p.expected_column);
    EXPECT_EQ(e.view_row, p.expected_row);
    EXPECT_EQ(e.mode, mode_plot);
    EXPECT_EQ(reads, 3);  // leaving MAP waited for the release
    EXPECT_TRUE(cell_solid(1, 1, 4));
    // Rows 0..7 and the 32 rows from 168 are outside the work area and must come back exactly as
    // painted.
    EXPECT_EQ(std::memcmp(before.data(), screen_page(), 8 * page_width), 0);
    EXPECT_EQ(
        std::memcmp(before.data() + 168 * page_width, screen_page() + 168 * page_width, 32 * page_width), 0);
    EXPECT_TRUE(platform::driver_pointer_visible());
}

// For the 320 x 200 map the overview sits at (0, 0) and the pointer may go no further than (300,
// 190), so pushing it to (319, 199) selects column 301, row 191. The 20 x 10 map leaves the
// pointer a single spot, so any push gives (1, 1). The 55 x 33 map sits at (133, 84): (140, 90)
// gives column 140 - 133 + 1 = 8 and row 90 - 84 + 1 = 7, while (319, 199) is held at (168, 107),
// giving (36, 24).
INSTANTIATE_TEST_SUITE_P(
    Limits, MapClick,
    ::testing::Values(ClickCase{"largest_top_left", 320, 200, false, 0, 0, 1, 1},
                      ClickCase{"largest_bottom_right", 320, 200, false, 319, 199, 301, 191},
                      ClickCase{"largest_bottom_right_xms", 320, 200, true, 319, 199, 301, 191},
                      ClickCase{"largest_middle_xms", 320, 200, true, 100, 50, 101, 51},
                      ClickCase{"smallest_anywhere", 20, 10, false, 300, 10, 1, 1},
                      ClickCase{"smallest_anywhere_xms", 20, 10, true, 0, 199, 1, 1},
                      ClickCase{"odd_bottom_right", 55, 33, false, 319, 199, 36, 24},
                      ClickCase{"odd_middle_xms", 55, 33, true, 140, 90, 8, 7}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// The rectangle is sampled on the first poll, while map_step is still waiting; its corners (120,
// 80) and (139, 89) show a 20 x 10 outline in colour 253 starting at the pointer.
TEST_F(ModesTest, MapStepDrawsTheRectangleWhileWaitingAndWipesItWhenThePointerMoves) {
    e.map.width = 100;
    e.map.height = 60;
    set_mode(mode_map);
    platform::driver_set_host_pointer(120, 80, 0);
    mouse_read(e.mouse);
    const auto before = screen_copy();
    int reads = 0;
    bool rectangle_seen = false;
    backend.on_poll = [&](platform::TestBackend&) {
        if (++reads == 1) {
            rectangle_seen = pixel(120, 80) == 253 && pixel(139, 89) == 253 && pixel(139, 80) == 253;
        }
        // Moving one pixel on the fourth read ends the wait; map_step wipes the rectangle and
        // returns with the mode unchanged.
        if (reads == 4) platform::driver_set_host_pointer(121, 80, 0);
    };
    map_step();
    EXPECT_TRUE(rectangle_seen);
    EXPECT_EQ(reads, 4);
    // The whole page matching the earlier copy shows that the wipe restored everything the
    // rectangle covered.
    EXPECT_EQ(std::memcmp(before.data(), screen_page(), page_bytes), 0);
    EXPECT_EQ(e.mode, mode_map);
    EXPECT_EQ(e.mouse.x, 120);  // the next loop step reads the new position
}

// Tiles drawn by a function of (x, y), for the colour-count rule.
struct TileCase {
    const char* name;
    int width, height;
    // Gives the pixel at (x, y); the tile is filled row by row from it.
    std::function<std::uint8_t(int x, int y)> colour;
    std::uint8_t expected;
};

class DominantColour : public ModesTest, public ::testing::WithParamInterface<TileCase> {};

TEST_P(DominantColour, TheMostFrequentColourWinsAndTheHighestAmongEquals) {
    const TileCase& p = GetParam();
    Block tile = new_block(static_cast<std::uint16_t>(p.width), static_cast<std::uint16_t>(p.height));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) block_pixels(tile)[y * p.width + x] = p.colour(x, y);
    // analyse_tile_colours fills tile_colours[6] from this slot.
    e.tile_sprites.slot(6) = std::move(tile);
    analyse_tile_colours();
    EXPECT_EQ(e.tile_colours[6], p.expected);
}

// Ties go to the higher colour whichever comes first: 5 against 9 gives 9, and 0 against 255 gives
// 255. In majority_beats_higher, 129 pixels of 3 outvote 127 of 200. The wide and tall cases show
// that only the top-left 16 x 16 square is counted: 11 covers 384 of the wide tile's pixels, yet
// 10 wins.
INSTANTIATE_TEST_SUITE_P(
    Tiles, DominantColour,
    ::testing::Values(
        TileCase{"one_colour", 16, 16, [](int, int) { return std::uint8_t{77}; }, 77},
        TileCase{"tie_5_then_9", 16, 16, [](int, int y) { return std::uint8_t(y < 8 ? 5 : 9); }, 9},
        TileCase{"tie_9_then_5", 16, 16, [](int, int y) { return std::uint8_t(y < 8 ? 9 : 5); }, 9},
        TileCase{"tie_with_colour_0", 16, 16, [](int x, int) { return std::uint8_t(x % 2 ? 0 : 255); }, 255},
        TileCase{"majority_beats_higher", 16, 16,
                 [](int x, int y) { return std::uint8_t(y * 16 + x < 129 ? 3 : 200); }, 3},
        TileCase{"small_tile", 4, 3, [](int, int) { return std::uint8_t{7}; }, 7},
        TileCase{"one_pixel", 1, 1, [](int, int) { return std::uint8_t{31}; }, 31},
        TileCase{"wide_tile_counts_its_first_16_columns", 40, 16,
                 [](int x, int) { return std::uint8_t(x < 16 ? 10 : 11); }, 10},
        TileCase{"tall_tile_counts_its_first_16_rows", 16, 40,
                 [](int, int y) { return std::uint8_t(y < 16 ? 12 : 13); }, 12}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// Tile 256 is painted 99 and tile 300 is painted 44; indices 0 and 44 staying zero show that
// neither is stored under its number modulo 256.
TEST_F(ModesTest, AnalysisStoresOnlyWhatACellCanHoldAndPutsTheScreenBack) {
    for (int t : {1, 200, 255, 256, 300})
        e.tile_sprites.slot(t) = solid_block(16, 16, static_cast<std::uint8_t>(t % 256 == 0 ? 99 : t % 256));
    e.tile_colours[50] = 9;  // an earlier analysis is forgotten
    paint_pattern();
    const auto before = screen_copy();
    // Time is read from the test backend's clock, so the check does not depend on real time.
    const auto start = backend.now_ms;

    analyse_tile_colours();

    // Five present tiles at 50 ms each make 250 ms.
    EXPECT_EQ(backend.now_ms - start, 5u * 50u);  // every tile present is shown working
    EXPECT_EQ(e.tile_colours[1], 1);
    EXPECT_EQ(e.tile_colours[200], 200);
    EXPECT_EQ(e.tile_colours[255], 255);
    EXPECT_EQ(e.tile_colours[0], 0);
    EXPECT_EQ(e.tile_colours[50], 0);
    EXPECT_EQ(e.tile_colours[44], 0);  // tile 300 is not kept modulo 256
    EXPECT_EQ(e.tile_colours[99], 0);
    // Whatever analysis shows while it works, the page ends exactly as painted and the pointer is
    // visible.
    EXPECT_EQ(std::memcmp(before.data(), screen_page(), page_bytes), 0);
    EXPECT_TRUE(platform::driver_pointer_visible());
}

// The overview of a 30 x 12 map is placed at (160 - 15, 100 - 6) = (145, 94), one pixel per cell,
// so cell (c, r) lands at (144 + c, 93 + r).
TEST_F(ModesTest, TheOverviewPaintsEveryCellInItsTilesColour) {
    e.map.width = 30;
    e.map.height = 12;
    // Cells never written hold 201, so giving that value colour 0 makes untouched cells read as 0.
    e.tile_colours[201] = 0;
    e.tile_colours[3] = 150;
    e.tile_colours[250] = 151;
    e.map.cell(2, 1) = 3;
    e.map.cell(30, 12) = 250;
    set_mode(mode_map);
    EXPECT_EQ(pixel(145 + 1, 94), 150);
    EXPECT_EQ(pixel(145 + 29, 94 + 11), 151);
    // Cell (1, 1) is untouched, so it shows tile 201's colour.
    EXPECT_EQ(pixel(145, 94), 0);
}

}  // namespace

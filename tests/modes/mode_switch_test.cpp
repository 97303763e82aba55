/*
 * Exercises set_mode for each mode. A request for the mode already shown redraws nothing. PICK
 * lays the tile set out as a 20-column palette, and PLOT draws the 20 x 10 window of the map at
 * the view, with its objects. MAP draws a centred, framed overview with pointer limits and hands
 * the screen back on leaving. MAP is covered with and without extended memory, and setting e.mode
 * to mode_none is how a test forces a full redraw.
 */
#include <cstring>
#include <vector>

#include "modes/modes_fixture.h"

#include "kit/mouse.h"
#include "kit/page.h"
#include "modes/mode_switch.h"
#include "platform/mouse_driver.h"

namespace {

using ModeSwitch = ModesTest;

// Something recognisable on every pixel, so a restore can be checked byte for byte.
void paint_pattern() {
    for (int i = 0; i < page_bytes; ++i) screen_page()[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
}

std::vector<std::uint8_t> screen_copy() { return {screen_page(), screen_page() + page_bytes}; }

// Compares rows first through last, inclusive, of the current page with the same rows of a
// snapshot.
bool rows_equal(const std::vector<std::uint8_t>& saved, int first, int last) {
    return std::memcmp(saved.data() + first * page_width, screen_page() + first * page_width,
                       static_cast<std::size_t>(last - first + 1) * page_width) == 0;
}

TEST_F(ModeSwitch, AskingForTheShownModeRedrawsNothingUntilModeZeroIsStored) {
    load_solid_tiles(3);
    set_mode(mode_pick);
    screen_page()[100 * page_width + 300] = 77;  // a stray pixel in the work area
    set_mode(mode_pick);
    EXPECT_EQ(pixel(300, 100), 77);
    // mode_none counts as no mode shown, so the next request redraws and wipes the stray pixel,
    // which lies over an empty palette cell.
    e.mode = mode_none;
    set_mode(mode_pick);
    EXPECT_EQ(pixel(300, 100), 0);
}

TEST_F(ModeSwitch, PickLaysTheTilesOutAsAPaletteAndSkipsEmptySlots) {
    load_solid_tiles(200);
    free_block(e.tile_sprites.slot(45));
    e.scratch_block = solid_block(16, 16, 3);  // an earlier highlight's area is released
    set_mode(mode_pick);
    for (int t : {1, 20, 21, 44, 46, 199, 200}) {
        // Tile t sits in column (t - 1) % 20 + 1 and row (t - 1) / 20 + 1, so tile 21 starts row 2
        // and tile 200 ends at (20, 10).
        const int column = (t - 1) % 20 + 1, row = (t - 1) / 20 + 1;
        EXPECT_TRUE(cell_solid(column, row, static_cast<std::uint8_t>(t))) << "tile " << t;
    }
    EXPECT_TRUE(cell_solid(5, 3, 0));  // tile 45
    EXPECT_EQ(e.scratch_block, nullptr);
    EXPECT_TRUE(platform::driver_pointer_visible());
}

TEST_F(ModeSwitch, PlotDrawsTheViewWindowAndNeverValuesOutsideOneTo200) {
    load_solid_tiles(200);
    e.view_column = 11;
    e.view_row = 21;
    e.cursor_column = 4;
    e.map.cell(11, 21) = 7;    // grid (1, 1)
    e.map.cell(30, 30) = 200;  // grid (20, 10)
    e.map.cell(12, 21) = 0;    // grid (2, 1)
    // grid (3, 1) keeps the untouched value 201
    set_mode(mode_plot);
    EXPECT_TRUE(cell_solid(1, 1, 7));
    EXPECT_TRUE(cell_solid(20, 10, 200));
    EXPECT_TRUE(cell_solid(2, 1, 0));
    // A cell value of 201 draws nothing, like 0, so the cell keeps background colour 0.
    EXPECT_TRUE(cell_solid(3, 1, 0));
    // Switching to PLOT puts the cursor back to (0, 0).
    EXPECT_EQ(e.cursor_column, 0);
    EXPECT_EQ(e.cursor_row, 0);
    EXPECT_EQ(pixel(0, 7), 0);  // the bars are not touched: the clip is the work area
}

TEST_F(ModeSwitch, PlotDrawsObjectsInObjectModeWithColourZeroTransparent) {
    load_solid_tiles(10);
    for (int c = 1; c <= 20; ++c) e.map.cell(c, 1) = 5;
    Block image = solid_block(8, 8, 60);
    // An 8 x 8 image in colour 60 with a hole at its top-left pixel.
    block_pixels(image)[0] = 0;  // a hole
    e.object_sprites.slot(3) = std::move(image);
    e.numbers_shown = 0;
    e.object(1) = ObjectRecord{0, 32, 0, 3};  // enabled 0 is drawn all the same
    e.object(2) = ObjectRecord{1, 64, 0, 0};  // image 0 is never drawn
    e.object(3) = ObjectRecord{1, 96, 0, 9};  // empty slot: skipped
    e.view_column = 1;
    e.object_mode = 1;
    set_mode(mode_plot);
    // The object at map x 32, y 0 appears at screen (32, 8), because the work area starts at row 8
    // and view column 1 adds no offset.
    EXPECT_EQ(pixel(33, 9), 60);
    EXPECT_EQ(pixel(32, 8), 5);  // colour 0 lets the tile show through
    // Objects 2 and 3 would cover cells 5 and 7, which stay plain tile.
    EXPECT_TRUE(cell_solid(5, 1, 5));
    EXPECT_TRUE(cell_solid(7, 1, 5));

    // Seen from column 2 the object moves 16 pixels left.
    e.mode = mode_none;
    e.view_column = 2;
    // Without the mode cleared above, set_mode would skip this redraw.
    set_mode(mode_plot);
    EXPECT_EQ(pixel(17, 9), 60);
    e.object_mode = 0;
}

struct MapCase {
    int width, height;
    bool xms;
};

class MapEntry : public ModesTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(MapEntry, DrawsTheCentredOverviewAndLeavingPutsTheScreenBack) {
    const MapCase p = GetParam();
    use_xms(p.xms);
    e.map.width = static_cast<std::uint16_t>(p.width);
    e.map.height = static_cast<std::uint16_t>(p.height);
    // Untouched cells hold 201, so the overview paints them 90, while the corner cells set to tile
    // 4 show 44.
    e.tile_colours[201] = 90;
    e.tile_colours[4] = 44;
    e.map.cell(1, 1) = 4;
    e.map.cell(p.width, p.height) = 4;
    // At width 320 there is no column past the map, so the write falls back on cell (1, 1), which
    // already holds 4.
    e.map.cell(p.width + 1 > 320 ? 1 : p.width + 1, 1) = 4;  // outside the map: not drawn
    e.view_column = 1;
    e.view_row = 1;
    e.mode = mode_plot;
    paint_pattern();
    const auto before = screen_copy();

    set_mode(mode_map);
    // The 101 x 57 map gives (160 - 50, 100 - 28) = (110, 72), and the 320 x 200 map gives (0, 0).
    const int ox = 160 - p.width / 2, oy = 100 - p.height / 2;
    EXPECT_EQ(e.overview_x, ox);
    EXPECT_EQ(e.overview_y, oy);
    EXPECT_EQ(e.mode, mode_map);
    EXPECT_FALSE(platform::driver_pointer_visible());
    // The pointer starts at the overview's origin because the view is at (1, 1).
    EXPECT_EQ(platform::driver_pointer_x(), ox);
    EXPECT_EQ(platform::driver_pointer_y(), oy);
    // MAP clips to the full screen height and draws in colour 253.
    EXPECT_EQ(kit_settings().clip.y2, 199);
    EXPECT_EQ(kit_settings().colour, 253);

    EXPECT_EQ(pixel(ox, oy), 44);
    EXPECT_EQ(pixel(ox + p.width - 1, oy + p.height - 1), 44);
    EXPECT_EQ(pixel(ox + 1, oy), 90);
    // With ox at 0 the one-pixel frame falls off the screen, so the frame is checked only for the
    // narrower maps.
    if (ox > 0) {
        EXPECT_EQ(pixel(ox - 1, oy), 253);
        EXPECT_EQ(pixel(ox + p.width, oy + p.height), 253);
        EXPECT_EQ(pixel(ox + p.width, oy), 253);  // cell (width + 1, 1) is not part of the map
        // Two pixels left of the overview lies outside the frame and keeps the painted pattern.
        EXPECT_EQ(pixel(ox - 2, oy), before[oy * page_width + ox - 2]);
    }
    // The limits keep a 20 x 10 view inside the map.
    platform::driver_set_host_pointer(319, 199, 0);
    EXPECT_EQ(platform::driver_pointer_x(), ox + p.width - 20);
    EXPECT_EQ(platform::driver_pointer_y(), oy + p.height - 10);
    platform::driver_set_host_pointer(0, 0, 0);
    EXPECT_EQ(platform::driver_pointer_x(), ox);
    EXPECT_EQ(platform::driver_pointer_y(), oy);

    // Without extended memory, the area under the overview and its frame, (width + 2) x (height +
    // 2), is saved in scratch_block; with extended memory no block is used.
    if (!p.xms) {
        EXPECT_EQ(block_width(e.scratch_block), p.width + 2);
        EXPECT_EQ(block_height(e.scratch_block), p.height + 2);
    } else {
        EXPECT_EQ(e.scratch_block, nullptr);
    }

    // PLOT redraws the work area; the bars come back as they were.
    set_mode(mode_plot);
    EXPECT_TRUE(rows_equal(before, 0, 7));
    EXPECT_TRUE(rows_equal(before, 168, 199));
    EXPECT_EQ(e.scratch_block, nullptr);
    EXPECT_TRUE(platform::driver_pointer_visible());
    // Leaving MAP restores the work-area clip, rows 8 to 167.
    EXPECT_EQ(kit_settings().clip.y1, 8);
    EXPECT_EQ(kit_settings().clip.y2, 167);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MapEntry,
                         ::testing::Values(MapCase{320, 200, false}, MapCase{320, 200, true},
                                           MapCase{20, 10, false}, MapCase{20, 10, true},
                                           MapCase{101, 57, false}, MapCase{101, 57, true}));

// The left button is held when MAP is requested; set_mode returns only after the release on the
// fifth poll, and e.mouse then shows no buttons.
TEST_F(ModeSwitch, MapEntryWaitsForTheButtonsToBeReleased) {
    e.mode = mode_pick;
    point(100, 100, 1);
    std::uint64_t released_at = 0;
    backend.on_poll = [&](platform::TestBackend& b) {
        if (b.polls == 5) {
            platform::driver_set_host_pointer(100, 100, 0);
            released_at = b.polls;
        }
    };
    set_mode(mode_map);
    EXPECT_EQ(released_at, 5u);
    EXPECT_EQ(e.mouse.buttons, 0);
    EXPECT_EQ(e.mode, mode_map);
}

TEST_F(ModeSwitch, LeavingMapWaitsForTheButtonsToBeReleased) {
    set_mode(mode_map);
    point(160, 100, 2);
    int reads = 0;
    backend.on_poll = [&](platform::TestBackend&) {
        if (++reads == 3) platform::driver_set_host_pointer(160, 100, 0);
    };
    set_mode(mode_pick);
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(e.mouse.buttons, 0);
}

}  // namespace

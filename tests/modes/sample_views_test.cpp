// The three views over the sample tile set and map, and a runner script that
// walks through them. Set TESS_SCREENSHOT_DIR to keep pictures of the views.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/headless_run.h"
#include "modes/modes_fixture.h"

#include "app/interface.h"
#include "editor/screen_areas.h"
#include "files/map_file.h"
#include "kit/page.h"
#include "kit/palette.h"
#include "kit/sprite_file.h"
#include "modes/map_mode.h"
#include "modes/mode_switch.h"
#include "platform/headless/scripted_backend.h"

namespace {

namespace fs = std::filesystem;

class SampleViews : public ModesTest {
protected:
    void SetUp() override {
        ModesTest::SetUp();
        // TESS_DATA_DIR is a build-time path where the generated sample files are expected.
        const fs::path tiles = fs::path(TESS_DATA_DIR) / "TILES.SPR";
        ASSERT_TRUE(fs::exists(tiles)) << "the data generator wrote no TILES.SPR in " << TESS_DATA_DIR;
        load_sprite_file(tiles.string(), e.tile_sprites, e.palette);
        set_ui_greys();
        set_palette_range(0, 255, e.palette);
    }
    static void keep_picture(const char* name) {
        if (const char* dir = std::getenv("TESS_SCREENSHOT_DIR")) {
            // write_screenshot reports success with an empty string, so any text it returns fails
            // the expectation and is shown.
            EXPECT_EQ(platform::write_screenshot((fs::path(dir) / name).string()), "");
        }
    }
    static std::uint8_t tile_pixel(BlockView tile, int x, int y) {
        // Tile pixels are stored row by row, block_width bytes per row.
        return block_pixels(tile)[y * block_width(tile) + x];
    }
};

TEST_F(SampleViews, PickShowsEverySampleTileInItsPaletteCell) {
    set_mode(mode_pick);
    int shown = 0;
    for (int t = 1; t <= 200; ++t) {
        if (!e.tile_sprites.filled(t)) continue;
        ++shown;
        // The palette puts 20 tiles per row in 16-pixel cells below the 8-row top bar; tile 21
        // goes to (0, 24).
        const int x = 16 * ((t - 1) % 20), y = 8 + 16 * ((t - 1) / 20);
        EXPECT_EQ(pixel(x + 5, y + 7), tile_pixel(e.tile_sprites.slot(t), 5, 7)) << "tile " << t;
    }
    EXPECT_GT(shown, 0);
    keep_picture("e2_pick.png");
}

TEST_F(SampleViews, PlotAndMapShowTheSampleMap) {
    ASSERT_TRUE(read_map_file((fs::path(TESS_DATA_DIR) / "DEMO.ZMP").string()));
    analyse_tile_colours();
    e.view_column = 5;
    e.view_row = 4;
    set_mode(mode_plot);
    for (int c = 1; c <= 20; c += 3)
        for (int r = 1; r <= 10; r += 2) {
            const int v = e.map.cell(e.view_column + c - 1, e.view_row + r - 1);
            const std::uint8_t expected =
                v >= 1 && v <= 200 && e.tile_sprites.filled(v) ? tile_pixel(e.tile_sprites.slot(v), 8, 8) : 0;
            // Grid cell c spans x from 16(c - 1) to 16c - 1 and row r spans y from 8 + 16(r - 1),
            // so (16c - 8, 16r) is offset (8, 8) in the cell, matching the tile pixel read.
            EXPECT_EQ(pixel(16 * c - 8, 16 * r), expected) << "grid cell " << c << "," << r;
        }
    keep_picture("e2_plot.png");

    set_mode(mode_map);
    int coloured = 0;
    for (int r = 1; r <= e.map.height; ++r)
        for (int c = 1; c <= e.map.width; ++c) {
            // The map view draws one pixel per map cell, coloured by the colour that
            // analyse_tile_colours gave the cell's tile.
            const std::uint8_t colour = e.tile_colours[e.map.cell(c, r)];
            ASSERT_EQ(pixel(e.overview_x + c - 1, e.overview_y + r - 1), colour) << c << "," << r;
            coloured += colour != 0;
        }
    EXPECT_GT(coloured, 0);
    keep_picture("e2_map.png");
    set_mode(mode_plot);
}

TEST(ViewsScript, RoundTripThroughTheViewsWithAndWithoutExtendedMemory) {
    // The same round-trip script runs twice, once with the --no-xms option.
    for (const auto& options : {std::vector<std::string>{}, std::vector<std::string>{"--no-xms"}}) {
        HeadlessFolder folder;
        folder.copy_data();
        const HeadlessResult result = folder.run_source_script("tests/modes/views_round_trip.txt", options);
        EXPECT_EQ(result.exit_code, 0) << result.err;
    }
}

}  // namespace

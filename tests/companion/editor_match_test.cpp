// The tool against the editor itself, through the headless runner: a sheet the
// tool made loads and paints, and map2png shows what PLOT and MAP mode show.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "companion/indexed_image.h"
#include "companion/map_picture.h"
#include "tool_run.h"

namespace {

using companion::PngPicture;
using companion::Rgba;

// Clicks are held for two polls, so one of them is a loop step's mouse read.
std::string click(int x, int y) {
    return "mouse " + std::to_string(x) + " " + std::to_string(y) + " 1\npolls 2\nmouse " + std::to_string(x) + " " +
           std::to_string(y) + " 0\npolls 4\n";
}

// LOAD, the kind at menu row y, a typed name.
std::string load(int kind_y, const std::string& name) {
    return click(70, 180) + click(160, kind_y) + "key F1\ntype " + name + "\nkey Enter\npolls 20\n";
}
constexpr int kind_tiles = 102, kind_map = 114, kind_objects = 126;

Rgba pixel(const PngPicture& picture, int x, int y) { return picture.rgba[std::size_t(y) * picture.width + x]; }

TEST(ToolInTheEditor, ATrueColourSheetBecomesATileSetTheEditorPaintsWith) {
    ToolFolder folder;
    folder.copy_sample_data();
    const PngPicture sheet = gradient_sheet(16, 16);  // 256 tiles, far more than 252 colours
    write_bytes(folder.file("sheet.png"), rgba_png(sheet));

    const RunResult made = folder.tool({"png2spr", "sheet.png", "SHEET.SPR"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    EXPECT_NE(made.out.find("quantised"), std::string::npos) << made.out;
    EXPECT_NE(made.out.find("mean square error"), std::string::npos) << made.out;

    // Tile 37 is chosen in PICK (grid cell 17, 2) and painted into map cell (3, 4).
    const std::string script = "polls 3000\n" + load(kind_tiles, "sheet.spr") +
                               "expect state tile_file_name SHEET.SPR\n"
                               "expect state mode 1\n" +
                               click(16 * 17 - 8, 16 * 2) + "expect state left_tile 37\n" + click(260, 3) +
                               "expect state mode 2\n" + click(40, 56) +
                               "expect cell 3 4 37\n"
                               "screenshot painted.png\n"
                               "key F10\npolls 5\n";
    const RunResult run = folder.headless(script);
    ASSERT_EQ(run.exit_code, 0) << run.err;

    // Inside its outline the cell shows tile 37 in the sheet's own colours.
    const PngPicture screen = load_png(folder.file("painted.png"));
    ASSERT_EQ(screen.width, 320);
    const int tile = 36, sx = tile % 16 * 16, sy = tile / 16 * 16;
    double error = 0;
    int compared = 0;
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x) {
            const Rgba got = pixel(screen, 32 + x, 56 + y);
            const Rgba want = pixel(sheet, sx + x, sy + y);
            error += std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b);
            compared += 3;
        }
    EXPECT_LT(error / compared, 12.0) << "the painted tile strays from the art's colours";
}

TEST(ToolInTheEditor, Map2pngMatchesThePlotViewWithObjectsAndTheOverview) {
    ToolFolder folder;
    folder.copy_sample_data();
    const RunResult drawn = folder.tool({"map2png", "DEMO.ZMP", "TILES.SPR", "full.png", "--objects", "OBJECTS.SPR",
                                         "--numbers"});
    ASSERT_EQ(drawn.exit_code, 0) << drawn.err;
    const RunResult overview = folder.tool({"map2png", "DEMO.ZMP", "TILES.SPR", "overview.png", "--overview"});
    ASSERT_EQ(overview.exit_code, 0) << overview.err;

    // The 64 x 40 sample map's overview lies at (128, 80); a click at (140, 90)
    // opens PLOT on column 13, row 11, where several objects stand; object mode
    // then draws them with their numbers.
    const std::string script = "polls 3000\n" + load(kind_tiles, "tiles.spr") + load(kind_objects, "objects.spr") +
                               load(kind_map, "demo.zmp") +
                               "expect state mode 3\n"
                               "mouse 140 90\npolls 4\n"
                               "screenshot map.png\n"
                               "mouse 140 90 1\npolls 4\nmouse 140 90 0\npolls 2\n"
                               "expect state mode 2\n"
                               "expect state view_column 13\n"
                               "expect state view_row 11\n"
                               "mouse 100 100\npolls 4\n" +
                               click(120, 192) +
                               "expect state object_mode 1\n"
                               "expect state pointer_outside 1\n"
                               "expect state numbers_shown 1\n"
                               "screenshot plot.png\n"
                               "key F10\npolls 5\n";
    const RunResult run = folder.headless(script);
    ASSERT_EQ(run.exit_code, 0) << run.err;

    const PngPicture full = load_png(folder.file("full.png"));
    const PngPicture plot = load_png(folder.file("plot.png"));
    ASSERT_EQ(full.width, 64 * 16);
    ASSERT_EQ(plot.width, 320);
    auto indexed = companion::read_png(read_bytes(folder.file("full.png")));
    ASSERT_TRUE(indexed && indexed->indexed);

    // Pixel for pixel over the 20 x 10 cells. Entry 252, the text colour of the
    // numbers, glows in object mode: wherever the tool drew it the editor shows
    // one and the same grey.
    const int left = 12 * 16, top = 10 * 16;
    int mismatches = 0, glowing = 0, object_pixels = 0;
    std::optional<Rgba> glow;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 320; ++x) {
            const std::uint8_t index = indexed->indices[std::size_t(top + y) * full.width + left + x];
            const Rgba got = pixel(plot, x, 8 + y);
            if (index == companion::interface_text_colour) {
                ++glowing;
                if (!glow) glow = got;
                if (got != *glow || got.r != got.g || got.g != got.b) ++mismatches;
                continue;
            }
            if (index == companion::interface_face_colour) ++object_pixels;
            if (got != pixel(full, left + x, top + y)) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(glowing, 0) << "the window shows no record number";
    EXPECT_GT(object_pixels, 0);

    // The overview pixel for pixel, but for the 20 x 10 rectangle MAP mode draws at the pointer.
    const PngPicture small = load_png(folder.file("overview.png"));
    const PngPicture map_screen = load_png(folder.file("map.png"));
    ASSERT_EQ(small.width, 64);
    ASSERT_EQ(small.height, 40);
    int overview_mismatches = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) {
            const int sx = 128 + x, sy = 80 + y;
            const bool on_rectangle = sx >= 140 && sx <= 159 && sy >= 90 && sy <= 99 &&
                                      (sx == 140 || sx == 159 || sy == 90 || sy == 99);
            if (!on_rectangle && pixel(map_screen, sx, sy) != pixel(small, x, y)) ++overview_mismatches;
        }
    EXPECT_EQ(overview_mismatches, 0);
}

}  // namespace

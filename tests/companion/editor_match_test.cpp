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

// A runner script kept beside these tests.
std::string source_script(const char* name) {
    return read_text(std::string(TESS_SOURCE_DIR) + "/tests/companion/" + name);
}

Rgba pixel(const PngPicture& picture, int x, int y) {
    return picture.rgba[std::size_t(y) * picture.width + x];
}

TEST(ToolInTheEditor, ATrueColourSheetBecomesATileSetTheEditorPaintsWith) {
    ToolFolder folder;
    folder.copy_sample_data();
    const PngPicture sheet = gradient_sheet(16, 16);  // 256 tiles, far more than 252 colours
    write_bytes(folder.file("sheet.png"), rgba_png(sheet));

    const RunResult made = folder.tool({"png2spr", "sheet.png", "SHEET.SPR"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    EXPECT_NE(made.out.find("quantised"), std::string::npos) << made.out;
    EXPECT_NE(made.out.find("mean square error"), std::string::npos) << made.out;

    const std::string script = source_script("paint_with_sheet_script.txt");
    ASSERT_FALSE(script.empty());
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
    const RunResult drawn = folder.tool(
        {"map2png", "DEMO.ZMP", "TILES.SPR", "full.png", "--objects", "OBJECTS.SPR", "--numbers"});
    ASSERT_EQ(drawn.exit_code, 0) << drawn.err;
    const RunResult overview =
        folder.tool({"map2png", "DEMO.ZMP", "TILES.SPR", "overview.png", "--overview"});
    ASSERT_EQ(overview.exit_code, 0) << overview.err;

    const std::string script = source_script("map2png_views_script.txt");
    ASSERT_FALSE(script.empty());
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

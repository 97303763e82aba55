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

TEST(ToolInTheEditor, WithTwoPalettesEveryPictureShowsTheObjectSetsAsTheEditorDoes) {
    ToolFolder folder;
    folder.copy_sample_data();
    // An object set whose palette differs from the tile set's in every entry but black.
    formats::SpriteFile objects = sample_objects();
    for (std::size_t i = 3; i < objects.palette.size(); i += 3) {
        const std::uint8_t r = objects.palette[i], g = objects.palette[i + 1], b = objects.palette[i + 2];
        objects.palette[i] = static_cast<std::uint8_t>(63 - g);
        objects.palette[i + 1] = b;
        objects.palette[i + 2] = static_cast<std::uint8_t>(63 - r);
    }
    write_bytes(folder.file("OBJECTS.SPR"), formats::write_sprites(objects));

    const RunResult drawn = folder.tool(
        {"map2png", "DEMO.ZMP", "TILES.SPR", "full.png", "--objects", "OBJECTS.SPR", "--numbers"});
    ASSERT_EQ(drawn.exit_code, 0) << drawn.err;
    const RunResult tmx =
        folder.tool({"map2tmx", "DEMO.ZMP", "TILES.SPR", "town.tmx", "--objects", "OBJECTS.SPR"});
    ASSERT_EQ(tmx.exit_code, 0) << tmx.err;
    const RunResult run = folder.headless(source_script("map2png_views_script.txt"));
    ASSERT_EQ(run.exit_code, 0) << run.err;

    // The window after loading the tiles and then the objects, pixel for pixel
    // but for the glowing record numbers.
    const PngPicture full = load_png(folder.file("full.png"));
    const PngPicture plot = load_png(folder.file("plot.png"));
    auto indexed = companion::read_png(read_bytes(folder.file("full.png")));
    ASSERT_TRUE(indexed && indexed->indexed);
    ASSERT_EQ(plot.width, 320);
    const int left = 12 * 16, top = 10 * 16;
    int mismatches = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 320; ++x) {
            const std::uint8_t index = indexed->indices[std::size_t(top + y) * full.width + left + x];
            if (index != companion::interface_text_colour &&
                pixel(plot, x, 8 + y) != pixel(full, left + x, top + y))
                ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);

    // Tiled's sheets carry the same palette, so Tiled shows the same colours.
    for (const char* sheet : {"town_tiles.png", "town_objects.png"}) {
        SCOPED_TRACE(sheet);
        auto picture = companion::read_png(read_bytes(folder.file(sheet)));
        ASSERT_TRUE(picture && picture->indexed);
        for (int i = 0; i < 256; ++i) {
            const Rgba want = indexed->palette[i];
            EXPECT_EQ(Rgba(picture->palette[i].r, picture->palette[i].g, picture->palette[i].b, want.a), want)
                << "entry " << i;
        }
    }
}

// The mean difference per colour component between the painted cell (3, 4) on
// the screen and tile 37 of the 16 x 16 gradient sheet, inside its outline.
double painted_error(const PngPicture& screen, const PngPicture& sheet) {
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
    return error / compared;
}

TEST(ToolInTheEditor, AUsersTilesMadeOntoTheObjectsPaletteLookRightBesideThem) {
    ToolFolder folder;
    folder.copy_sample_data();
    const PngPicture sheet = gradient_sheet(16, 16);
    write_bytes(folder.file("sheet.png"), rgba_png(sheet));
    const RunResult made = folder.tool({"png2spr", "sheet.png", "MINE.SPR", "--palette", "OBJECTS.SPR"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    EXPECT_NE(made.out.find("mean square error"), std::string::npos) << made.out;
    const auto mine = formats::read_sprites(read_bytes(folder.file("MINE.SPR")));
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->palette, sample_objects().palette) << "the set keeps the objects' palette unchanged";

    const RunResult run = folder.headless(source_script("shared_palette_script.txt"));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const PngPicture screen = load_png(folder.file("painted.png"));
    ASSERT_EQ(screen.width, 320);
    // The objects' palette has fewer shades of these colours than a palette of
    // the sheet's own, so the tile strays further than there (about 21 against
    // 6 of 255), but not far; shown through a palette not its own it strays 84.
    const double shared = painted_error(screen, sheet);
    EXPECT_LT(shared, 30.0) << "the painted tile strays from the art's colours";

    // A set with a palette of its own shows wrong beside the objects: the test can tell.
    const RunResult own = folder.tool({"png2spr", "sheet.png", "MINE.SPR"});
    ASSERT_EQ(own.exit_code, 0) << own.err;
    const RunResult again = folder.headless(source_script("shared_palette_script.txt"));
    ASSERT_EQ(again.exit_code, 0) << again.err;
    const double own_palette = painted_error(load_png(folder.file("painted.png")), sheet);
    EXPECT_GT(own_palette, 50.0);
}

}  // namespace

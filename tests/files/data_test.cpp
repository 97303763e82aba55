// The data the build draws: the interface pictures in VORADE.DAT, read back
// through the kit's own library loader, and the sample tile, object and map files.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "files/map_file.h"
#include "kit/block.h"
#include "kit/library.h"
#include "kit/page.h"
#include "kit/sprite_file.h"
#include "support/platform_fixture.h"

namespace {

// Folder of the generated sample data, given by the build as TESS_DATA_DIR.
const std::string data_dir = TESS_DATA_DIR;

class DataTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        init_kit();
    }
    // Clears the library so later tests do not look pictures up in VORADE.DAT.
    void TearDown() override {
        set_library("");
        PlatformTest::TearDown();
    }
};

// Collects the pixel values used. The loop stops four bytes before block_bytes, so the last four
// bytes are not counted.
std::set<int> colours_of(BlockView block) {
    std::set<int> used;
    const std::uint8_t* pixels = block_pixels(block);
    for (std::uint32_t k = 0; k + 4 < block_bytes(block); ++k) used.insert(pixels[k]);
    return used;
}

// Each picture must have its size and at least three colours, all in its range: 0 or 252..255 for
// interface pictures, 0..15 for the title.
TEST_F(DataTest, EveryPictureLoadsFromTheLibraryInItsColours) {
    struct Case {
        const char* name;
        int width, height;
        bool interface_colours;  // 0 and 252..255 only; else the title's 0..15
    };
    const Case cases[] = {
        {"TOPBAR.BLK", 320, 8, true},
        {"BOTBAR.BLK", 320, 32, true},
        {"TESSELOR.BLK", 320, 200, false},
        {"edit.blk", 45, 172, true},  // looked up without regard to case
    };
    set_library(data_dir + "/VORADE.DAT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Block block;
        load_block_file(c.name, block);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block_width(block), c.width);
        EXPECT_EQ(block_height(block), c.height);
        std::set<int> used = colours_of(block);
        EXPECT_GT(used.size(), 2u);
        for (int colour : used) {
            if (c.interface_colours)
                EXPECT_TRUE(colour == 0 || colour >= 252) << colour;
            else
                EXPECT_LE(colour, 15);
        }
        free_block(block);
    }
    // A name the library does not hold leaves the block null.
    Block missing;
    load_block_file("NONE.BLK", missing);
    EXPECT_EQ(missing, nullptr);
}

// Tiles must be 16 x 16, number from 120 up to paintable_tiles, and no two may be alike. The
// palette must leave 252..255 at zero and keep every other entry within 0..63.
TEST_F(DataTest, TileSetHoldsDistinctTilesAndLeavesTheInterfaceColours) {
    SpriteTable tiles;
    Palette palette{};
    load_sprite_file(data_dir + "/TILES.SPR", tiles, palette);
    int count = 0;
    std::set<std::vector<std::uint8_t>> distinct;
    for (int n = 1; n <= sprite_slots; ++n) {
        if (!tiles.filled(n)) continue;
        ++count;
        EXPECT_EQ(block_width(tiles.slot(n)), 16);
        EXPECT_EQ(block_height(tiles.slot(n)), 16);
        const std::uint8_t* pixels = block_pixels(tiles.slot(n));
        // 256 = 16 x 16 bytes, one per pixel. The set merges equal tiles, so its size matches
        // count only if all tiles differ.
        distinct.insert(std::vector<std::uint8_t>(pixels, pixels + 256));
    }
    EXPECT_GE(count, 120);
    EXPECT_LE(count, paintable_tiles);
    EXPECT_EQ(static_cast<int>(distinct.size()), count);
    // Entries from 252 * 3 onward are colours 252..255, at three bytes each.
    for (int k = 252 * 3; k < 768; ++k) EXPECT_EQ(palette[k], 0);
    for (int k = 0; k < 252 * 3; ++k) EXPECT_LE(palette[k], 63);
    free_sprite_table(tiles);
}

// At least 24 images in at least four different sizes.
TEST_F(DataTest, ObjectSetHasImagesOfSeveralSizes) {
    SpriteTable objects;
    Palette palette{};
    load_sprite_file(data_dir + "/OBJECTS.SPR", objects, palette);
    int count = 0;
    std::set<std::pair<int, int>> sizes;
    for (int n = 1; n <= sprite_slots; ++n) {
        if (!objects.filled(n)) continue;
        ++count;
        sizes.insert({block_width(objects.slot(n)), block_height(objects.slot(n))});
        // Colour 0 surrounds every object: its corners are transparent.
        EXPECT_EQ(block_pixels(objects.slot(n))[0], 0) << n;
    }
    EXPECT_GE(count, 24);
    EXPECT_GE(sizes.size(), 4u);
    free_sprite_table(objects);
}

TEST_F(DataTest, SampleMapAndTypesReadBack) {
    // The editor gets the test's own buffer, filled with untouched_cell, so cells outside the
    // loaded 64 x 40 stay recognisable. The original pointer is put back at the end.
    std::vector<std::uint8_t> cells(map_cell_bytes, untouched_cell);
    std::uint8_t* saved = editor().map.cells;
    editor().map.cells = cells.data();
    editor().objects.fill(ObjectRecord{});

    ASSERT_TRUE(read_map_file(data_dir + "/DEMO.ZMP"));
    EXPECT_EQ(editor().map.width, 64);
    EXPECT_EQ(editor().map.height, 40);
    std::set<int> used;
    for (int r = 1; r <= 40; ++r)
        for (int c = 1; c <= 64; ++c) used.insert(editor().map.cell(c, r));
    EXPECT_GE(used.size(), 60u);
    EXPECT_EQ(used.count(0), 0u);
    EXPECT_LE(*used.rbegin(), paintable_tiles);
    // Column 65 lies past width 64, so the load must not have written it.
    EXPECT_EQ(editor().map.cell(65, 1), untouched_cell);
    // Every object up to the highest in use must have an image.
    int placed = highest_used_object();
    EXPECT_GE(placed, 8);
    for (int n = 1; n <= placed; ++n) EXPECT_GT(editor().object(n).image, 0);

    // The map file's types must equal DEMO.TYP's. Zeroing the table first shows that the type file
    // really sets them.
    TypeTable from_map = editor().tile_types;
    editor().tile_types.fill(0);
    ASSERT_TRUE(read_type_file(data_dir + "/DEMO.TYP"));
    EXPECT_EQ(editor().tile_types, from_map);
    std::set<int> types(from_map.begin(), from_map.end());
    EXPECT_GE(types.size(), 4u);  // passable, water, wall, tree, ...
    editor().map.cells = saved;
}

}  // namespace

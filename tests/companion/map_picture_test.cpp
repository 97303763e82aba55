// The map drawn as PLOT mode and MAP mode show it, on a small map whose every
// cell and object says what it must look like.
#include <gtest/gtest.h>

#include "companion/map_picture.h"
#include "kit/text.h"

namespace {

using namespace companion;

formats::Image solid(int width, int height, std::uint8_t colour) {
    return {static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
            std::vector<std::uint8_t>(std::size_t(width) * height, colour)};
}

// Tiles 1..3 and 201 filled, slot 4 empty; tile 2 half colour 5, half colour 9.
formats::SpriteFile small_tiles() {
    formats::SpriteFile tiles;
    tiles.slots.resize(201);
    tiles.slots[0] = solid(16, 16, 11);
    formats::Image halves = solid(16, 16, 5);
    for (int i = 128; i < 256; ++i) halves.pixels[i] = 9;
    tiles.slots[1] = halves;
    tiles.slots[2] = solid(16, 16, 13);
    tiles.slots[200] = solid(16, 16, 77);
    for (int i = 0; i < 768; ++i) tiles.palette[i] = static_cast<std::uint8_t>(i % 64);
    return tiles;
}

formats::MapFile small_map() {
    formats::MapFile map;
    map.cells.assign(200, 1);
    map.cells[1] = 0;    // column 2
    map.cells[2] = 201;  // column 3: never drawn in PLOT
    map.cells[3] = 4;    // column 4: empty slot
    map.cells[4] = 2;
    return map;
}

TEST(MapPicture, CellsAreDrawnAsPlotModeDrawsThem) {
    const IndexedImage picture = draw_map(small_map(), small_tiles(), nullptr, false);
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 160);
    EXPECT_EQ(picture.at(0, 0), 11);
    EXPECT_EQ(picture.at(16, 0), 0);
    EXPECT_EQ(picture.at(32, 0), 0);
    EXPECT_EQ(picture.at(48, 0), 0);
    EXPECT_EQ(picture.at(64, 0), 5);
    EXPECT_EQ(picture.at(64, 15), 9);
    EXPECT_EQ(picture.at(319, 159), 11);
    // The tile set's colours widened as the display shows them; 252..255 the interface greys.
    EXPECT_EQ(picture.palette[1], (Rgb{12, 16, 20}));
    EXPECT_EQ(picture.palette[252], (Rgb{255, 255, 255}));
    EXPECT_EQ(picture.palette[255], (Rgb{121, 121, 121}));
}

TEST(MapPicture, ObjectsFollowInRecordOrderWithColourZeroTransparentAndTheirNumbers) {
    formats::SpriteFile objects;
    objects.slots.resize(3);
    objects.slots[0] = solid(16, 16, 20);
    objects.slots[0]->pixels[0] = 0;  // a transparent corner
    objects.slots[1] = solid(8, 8, 30);
    formats::MapFile map = small_map();
    map.objects = {{1, 100, 50, 1}, {1, 104, 54, 2}, {0, 0, 0, 0}, {1, 0xFFFC, 70, 2}, {0, 200, 100, 3}};

    const IndexedImage plain = draw_map(map, small_tiles(), &objects, false);
    EXPECT_EQ(plain.at(100, 50), 11);  // colour 0 shows the tile beneath
    EXPECT_EQ(plain.at(101, 50), 20);
    EXPECT_EQ(plain.at(104, 54), 30);  // record 2 over record 1
    EXPECT_EQ(plain.at(115, 65), 20);
    EXPECT_EQ(plain.at(3, 70), 30);     // x 0xFFFC is -4: cut at the left edge
    EXPECT_EQ(plain.at(200, 100), 11);  // image 3's slot is empty

    const IndexedImage numbered = draw_map(map, small_tiles(), &objects, true);
    // Record 1's number at (100, 50) in text 252 on 254, partly covered by record 2's image.
    const std::uint8_t* one = font_8x8() + '1' * 8;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(numbered.at(100 + x, 50 + y), (one[y] & (0x80 >> x)) ? 252 : 254) << x << "," << y;
    // Record 2's number drawn over its own image; record 5's slot is empty, its number stands alone.
    const std::uint8_t* two = font_8x8() + '2' * 8;
    EXPECT_EQ(numbered.at(104 + 2, 54 + 1), (two[1] & 0x20) ? 252 : 254);
    const std::uint8_t* five = font_8x8() + '5' * 8;
    EXPECT_EQ(numbered.at(200, 100), (five[0] & 0x80) ? 252 : 254);
}

TEST(MapPicture, TheOverviewPaintsEachValueInItsTilesDominantColour) {
    const std::array<std::uint8_t, 256> colours = tile_colours(small_tiles());
    EXPECT_EQ(colours[0], 0);
    EXPECT_EQ(colours[1], 11);
    EXPECT_EQ(colours[2], 9);  // 128 pixels each of 5 and 9: the higher colour wins
    EXPECT_EQ(colours[4], 0);
    EXPECT_EQ(colours[201], 77);  // values above 200 take their tile's colour when the set has one
    const IndexedImage overview = draw_overview(small_map(), small_tiles());
    ASSERT_EQ(overview.width, 20);
    ASSERT_EQ(overview.height, 10);
    EXPECT_EQ(overview.at(0, 0), 11);
    EXPECT_EQ(overview.at(1, 0), 0);
    EXPECT_EQ(overview.at(2, 0), 77);
    EXPECT_EQ(overview.at(4, 0), 9);
}

}  // namespace

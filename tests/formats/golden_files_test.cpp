// The committed files of tests/golden were made by hand, byte by byte; each is
// read, checked against what its bytes say, and written back unchanged.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/image_format.h"
#include "formats/library_format.h"
#include "formats/map_format.h"
#include "formats/sprite_format.h"

using namespace formats;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes golden(const std::string& name) {
    std::ifstream in(std::string(TESS_SOURCE_DIR) + "/tests/golden/" + name, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty()) << name << " is missing";
    return bytes;
}

}  // namespace

TEST(GoldenFiles, CurrentMap) {
    const Bytes bytes = golden("map8973.zmp");
    const ReadResult<MapFile> map = read_map(bytes);
    ASSERT_TRUE(map) << map.refusal;
    EXPECT_EQ(map->version, 8973);
    EXPECT_EQ(map->width, 20);
    EXPECT_EQ(map->height, 10);
    EXPECT_EQ(map->cell(3, 2), 23);
    EXPECT_EQ(map->cell(20, 10), 200);
    EXPECT_EQ(map->types[0], 200);
    ASSERT_EQ(map->objects.size(), 3u);
    EXPECT_EQ(map->objects[1], (ObjectRecord{0, 300, 7, 0}));
    EXPECT_EQ(map->objects[2], (ObjectRecord{1, 65535, 159, 1000}));
    EXPECT_EQ(write_map(*map), bytes);
}

TEST(GoldenFiles, OldMap) {
    const Bytes bytes = golden("map8972.zmp");
    const ReadResult<MapFile> map = read_map(bytes);
    ASSERT_TRUE(map) << map.refusal;
    EXPECT_EQ(map->version, 8972);
    EXPECT_EQ(map->width, 20);
    EXPECT_EQ(map->cell(20, 10), 7);
    EXPECT_EQ(map->types[199], 199);
    ASSERT_EQ(map->objects.size(), 2u);
    EXPECT_EQ(map->objects[0], (ObjectRecord{1, 100, 50, 3}));
    EXPECT_EQ(map->objects[1].image, 255);
    EXPECT_EQ(write_map(*map), bytes);
}

TEST(GoldenFiles, TypeFile) {
    const Bytes bytes = golden("types.typ");
    const ReadResult<TypeTable> types = read_types(bytes);
    ASSERT_TRUE(types) << types.refusal;
    EXPECT_EQ((*types)[0], 1);
    EXPECT_EQ((*types)[5], 0);
    EXPECT_EQ((*types)[199], 200 % 6);
    EXPECT_EQ(write_types(*types), bytes);
}

TEST(GoldenFiles, BlockFile) {
    const Bytes bytes = golden("block.blk");
    const ReadResult<Image> block = read_block(bytes);
    ASSERT_TRUE(block) << block.refusal;
    EXPECT_EQ(block->width, 4);
    EXPECT_EQ(block->height, 3);
    EXPECT_EQ(block->at(0, 0), 10);
    EXPECT_EQ(block->at(3, 2), 21);
    EXPECT_EQ(write_block(*block), bytes);
}

TEST(GoldenFiles, SpriteFileOfTwoImages) {
    const Bytes bytes = golden("sprites.spr");
    const ReadResult<SpriteFile> sprites = read_sprites(bytes);
    ASSERT_TRUE(sprites) << sprites.refusal;
    EXPECT_EQ(sprites->version, 1);
    // Palette entry 5 is (5, 10, 58).
    EXPECT_EQ(sprites->palette[15], 5);
    EXPECT_EQ(sprites->palette[16], 10);
    EXPECT_EQ(sprites->palette[17], 58);
    ASSERT_EQ(sprites->slots.size(), 2u);
    EXPECT_EQ(*sprites->slots[0], (Image{2, 2, {1, 2, 3, 4}}));
    EXPECT_EQ(*sprites->slots[1], (Image{3, 1, {9, 0, 9}}));
    EXPECT_TRUE(sprites->cut_short.empty());
    EXPECT_EQ(write_sprites(*sprites), bytes);
}

TEST(GoldenFiles, LibraryOfTwoEntries) {
    const Bytes bytes = golden("library.dat");
    const ReadResult<LibraryFile> library = read_library(bytes);
    ASSERT_TRUE(library) << library.refusal;
    EXPECT_EQ(library->header.seed, 1234567);
    EXPECT_EQ(library->header.password, "GOLDEN PASSWORD");
    ASSERT_EQ(library->entries.size(), 2u);
    EXPECT_EQ(library->entries[0].name, "BLOCK.BLK");
    EXPECT_EQ(library->entries[0].value, 5);
    EXPECT_EQ(library->entries[0].data, golden("block.blk"));
    EXPECT_EQ(library->entries[1].name, "NOTE.TXT");
    EXPECT_EQ(library->entries[1].data, (Bytes{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(write_library(*library), bytes);

    const ReadResult<LibraryEntryPlace> note = find_library_entry(bytes, "note.txt");
    ASSERT_TRUE(note) << note.refusal;
    EXPECT_EQ(note->data_offset, 21u + 19 + 16 + 19);
    EXPECT_EQ(note->data_size, 5u);
}

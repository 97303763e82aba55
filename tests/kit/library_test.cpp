/*
 * Tests the kit's library reader and block loader against files the fixture writes. The offset
 * arithmetic shows the layout: a 21-byte header holding a seed and a password, then a chain of
 * entries, each a 19-byte record followed by its data. read_library_header runs on an open handle
 * before find_library_entry walks the chain. load_block_file reads either a plain file or, after
 * set_library names a library, the entry of that name; the later tests check that bad sizes load
 * nothing and leak no memory.
 */
#include "file_fixture.h"
#include "platform/memory.h"

TEST_F(FileKitTest, HeaderKeepsSeedAndPassword) {
    const std::string lib = write("VORADE.DAT", library_bytes(-31337, "Secret pw", {}));
    platform::FileHandle f = platform::open_file(lib);
    ASSERT_TRUE(f);
    read_library_header(f);
    platform::close_file(f);
    EXPECT_EQ(kit_settings().library_seed, -31337);
    // The password comes back padded with spaces to fifteen characters.
    EXPECT_EQ(kit_settings().library_password, "Secret pw      ");
}

TEST_F(FileKitTest, EntryLookup) {
    const Bytes one = block_record(2, 2, 10);
    const Bytes two = block_record(3, 1, 20);
    const std::string lib =
        write("LIB.DAT",
              library_bytes(
                  9001, "",
                  {{"EDIT.BLK", one, 7}, {"EMPTY", {}, 8}, {"edit.blk", two, 9}, {"TOPBAR.BLK", two, 10}}));
    struct Case {
        const char* query;
        bool found;
        std::uint16_t value;
        std::uint32_t offset, size;
    };
    // Offsets add up as 21 header bytes, then each entry's 19-byte record and its data: 8 bytes
    // for the 2 x 2 block, 0 for EMPTY and 7 for the 3 x 1 block before TOPBAR.BLK.
    const std::uint32_t first = 21 + 19;
    const std::uint32_t empty = first + 8 + 19;
    const std::uint32_t top = empty + 19 + 7 + 19;
    // The lowercase edit.blk entry with value 9 is never returned: lookup ignores case, stops at
    // the first match, and requires the whole name to match.
    const Case cases[] = {
        {"EDIT.BLK", true, 7, first, 8},  {"edit.blk", true, 7, first, 8},  // first wins, case ignored
        {"Edit.Blk", true, 7, first, 8},  {"EDIT", false, 0, 0, 0},         // prefix
        {"EDIT.BLKX", false, 0, 0, 0},    {"empty", true, 8, empty, 0},     // size 0
        {"TOPBAR.BLK", true, 10, top, 7}, {"", false, 0, 0, 0},
    };
    platform::FileHandle f = platform::open_file(lib);
    ASSERT_TRUE(f);
    read_library_header(f);
    for (const Case& c : cases) {
        const LibraryEntryInfo info = find_library_entry(f, c.query);
        EXPECT_EQ(info.found, c.found) << c.query;
        if (!c.found) continue;
        EXPECT_EQ(info.value, c.value) << c.query;
        EXPECT_EQ(info.data_offset, c.offset) << c.query;
        EXPECT_EQ(info.data_size, c.size) << c.query;
    }
    platform::close_file(f);
}

TEST_F(FileKitTest, EmptyAndBrokenChains) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes short_header = library_bytes(5, "", {{"EDIT.BLK", block_record(1, 1)}});
    // Cutting the file one byte into the first entry's 19-byte record leaves a record the walk
    // cannot finish reading.
    short_header.resize(21 + 18);
    // In the huge-size case the first entry claims 0xFFFFFFF0 bytes, so the valid EDIT.BLK after
    // it must not be reached by skipping that far.
    const Case cases[] = {
        {"no entries", library_bytes(5, "", {})},
        {"entry header cut short", short_header},
        {"header only partly there", Bytes{1, 2, 3}},
        {"huge size skips past the end",
         library_bytes(5, "", {{"A", {}, 0, 0xFFFFFFF0}, {"EDIT.BLK", block_record(1, 1)}})},
        {"name length above 12 never matches a short name",
         library_bytes(5, "", {{"EDIT.BLK", block_record(1, 1), 0, -1, 200}})},
    };
    for (const Case& c : cases) {
        const std::string lib = write("L.DAT", c.bytes);
        platform::FileHandle f = platform::open_file(lib);
        ASSERT_TRUE(f);
        read_library_header(f);
        EXPECT_FALSE(find_library_entry(f, "EDIT.BLK").found) << c.name;
        platform::close_file(f);
    }
}

TEST_F(FileKitTest, BlockFilesPlainAndFromALibrary) {
    const Bytes tile = block_record(16, 16, 3);
    const std::string plain = write("TILE.BLK", tile);
    Block b;
    load_block_file(plain, b);
    ASSERT_NE(b, nullptr);
    // 260 is 4 bytes of width and height plus 16 x 16 pixels.
    EXPECT_EQ(block_bytes(b), 260u);
    EXPECT_TRUE(std::equal(tile.begin(), tile.end(), b.get()));

    // A reference that already holds a Block is left alone.
    const BlockView held = b;
    load_block_file(plain, b);
    EXPECT_EQ(b, held);
    free_block(b);

    const Bytes edit = block_record(5, 3, 40);
    const std::string lib =
        write("VORADE.DAT", library_bytes(123, "", {{"TITLE.BLK", tile}, {"EDIT.BLK", edit}}));
    set_library(lib);
    // While a library is set, the name is looked up among its entries, ignoring case as in
    // EntryLookup.
    load_block_file("edit.blk", b);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(std::equal(edit.begin(), edit.end(), b.get()));
    free_block(b);
    load_block_file("MISSING.BLK", b);
    EXPECT_EQ(b, nullptr);
    // Back to plain files.
    set_library("");
    // With the library name empty, load_block_file opens the path as a plain file again.
    load_block_file(plain, b);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(block_width(b), 16);
    free_block(b);
}

// Broken block files and entries load nothing and leak nothing.
TEST_F(FileKitTest, BrokenBlocksLoadNothing) {
    Bytes truncated = block_record(16, 16);
    truncated.resize(200);
    Bytes oversized;
    // This header asks for 300 x 300 = 90000 pixel bytes, past the 65532-byte limit pinned down
    // below, with fewer than 1000 bytes behind it.
    put16(oversized, 300);
    put16(oversized, 300);
    oversized.resize(1000, 1);
    // A 65528 x 1 block takes 4 + 65528 = 65532 bytes and loads; one more column makes 65533 bytes
    // and is refused.
    Bytes largest_fits = block_record(65528, 1);
    Bytes one_too_large = block_record(65529, 1);
    struct Case {
        const char* name;
        Bytes bytes;
        bool loads;
    };
    const Case cases[] = {
        {"truncated pixels", truncated, false},
        {"three bytes", Bytes{1, 0, 1}, false},
        {"empty file", Bytes{}, false},
        {"width x height too large", oversized, false},
        {"65532 bytes", largest_fits, true},
        {"65533 bytes", one_too_large, false},
        {"0 x 0", block_record(0, 0), true},
        {"extra bytes after",
         [] {
             // One byte past the pixels is ignored and the block still loads.
             Bytes b = block_record(2, 2);
             b.push_back(9);
             return b;
         }(),
         true},
    };
    for (const Case& c : cases) {
        // Memory is sampled per case, so a failed load that kept its allocation would show up.
        const std::uint32_t start = platform::free_memory();
        Block b;
        load_block_file(write("B.BLK", c.bytes), b);
        EXPECT_EQ(b != nullptr, c.loads) << c.name;
        free_block(b);
        EXPECT_EQ(platform::free_memory(), start) << c.name;
    }
}

TEST_F(FileKitTest, LibraryEntriesAreBoundedByTheirSize) {
    const Bytes tile = block_record(4, 4);
    const Bytes next = block_record(4, 4, 100);
    struct Case {
        const char* name;
        Bytes library;
        bool loads;
    };
    // The recorded size of 500 runs far past the 20-byte tile and the end of the file.
    Bytes past_end = library_bytes(1, "", {{"A.BLK", tile, 0, 500}});
    // An entry's size bounds its block: a 10-byte entry must not borrow B.BLK's bytes to complete
    // a 20-byte block, and a 40-byte entry yields only the tile's 20 bytes.
    const Case cases[] = {
        {"exact", library_bytes(1, "", {{"A.BLK", tile}}), true},
        {"entry shorter than its block",
         library_bytes(1, "", {{"A.BLK", Bytes(tile.begin(), tile.begin() + 10)}, {"B.BLK", next}}), false},
        {"data runs past the end of the library", past_end, false},
        {"zero-size entry", library_bytes(1, "", {{"A.BLK", {}}, {"B.BLK", next}}), false},
        {"larger entry than its block",
         library_bytes(1, "",
                       {{"A.BLK",
                         [&] {
                             Bytes b = tile;
                             b.resize(40, 7);
                             return b;
                         }()}}),
         true},
    };
    for (const Case& c : cases) {
        set_library(write("LIB.DAT", c.library));
        const std::uint32_t start = platform::free_memory();
        Block b;
        load_block_file("A.BLK", b);
        EXPECT_EQ(b != nullptr, c.loads) << c.name;
        if (b != nullptr) {
            EXPECT_TRUE(std::equal(tile.begin(), tile.end(), b.get())) << c.name;
        }
        free_block(b);
        EXPECT_EQ(platform::free_memory(), start) << c.name;
    }
}

// The hand-made library of the golden files, read by the kit's loader.
TEST_F(FileKitTest, BlockFromTheGoldenLibrary) {
    set_library(std::string(TESS_SOURCE_DIR) + "/tests/golden/library.dat");
    Block b;
    load_block_file("block.blk", b);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(block_width(b), 4);
    // block.blk is 4 x 3, so block_pixels indices 0 and 11 are its first and last pixels.
    EXPECT_EQ(block_height(b), 3);
    EXPECT_EQ(block_pixels(b)[0], 10);
    EXPECT_EQ(block_pixels(b)[11], 21);
    free_block(b);
    load_block_file("NOTE.TXT", b);  // five bytes of text, not a block
    EXPECT_EQ(b, nullptr);
}

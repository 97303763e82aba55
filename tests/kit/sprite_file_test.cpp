/*
 * Tests load_sprite_file for header parsing, record reading, size and slot limits, entries inside
 * a library, and memory accounting. Test files are built from helpers: sprite_head has the format
 * core write a header, overwrites the signature and drops the two-byte record count, then
 * sprite_file appends a count and the records. The SpriteFileTest fixture holds a SpriteTable and
 * a palette filled with 99, and it frees the table in TearDown. Most tests read
 * platform::free_memory before and after a load to show that every byte taken is given back.
 */
#include "kit/sprite_file.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "file_fixture.h"
#include "formats/sprite_format.h"
#include "platform/memory.h"

namespace {
// The header as the format core writes it, then the signature put in by hand.
Bytes sprite_head(std::string_view signature = formats::sprite_signature, std::uint16_t version = 1) {
    formats::SpriteFile sprites;
    sprites.version = version;
    // Entry i holds i % 64, so palette[1] == 1 after a load proves the file's palette was taken,
    // since the marked palette holds 99 there.
    for (int i = 0; i < 768; ++i) sprites.palette[i] = static_cast<std::uint8_t>(i % 64);
    Bytes b = formats::write_sprites(sprites);
    // Drops the trailing record count so each caller can write its own, which may differ from the
    // real number of records.
    b.resize(b.size() - 2);  // the record count, written by the caller
    // The signature starts at byte 2 of the header.
    std::copy(signature.begin(), signature.end(), b.begin() + 2);
    return b;
}

// Flag 1 marks a record that carries an image; the block bytes follow it.
Bytes image_record(std::uint16_t w, std::uint16_t h, std::uint8_t first) {
    Bytes b;
    put16(b, 1);
    append(b, block_record(w, h, first));
    return b;
}

// Any flag other than 1 reads as an empty slot; the tests use both 0 and 0x0100.
Bytes empty_record(std::uint16_t flag = 0) {
    Bytes b;
    put16(b, flag);
    return b;
}

Bytes sprite_file(const std::vector<Bytes>& records, std::int64_t stated_count = -1) {
    Bytes b = sprite_head();
    // A negative stated_count writes the real number of records; any other value lets the header
    // claim more records than follow.
    put16(b, static_cast<std::uint16_t>(stated_count >= 0 ? stated_count : records.size()));
    for (const Bytes& r : records) append(b, r);
    return b;
}

Palette marked_palette() {
    Palette p;
    p.fill(99);
    return p;
}
}  // namespace

class SpriteFileTest : public FileKitTest {
protected:
    void TearDown() override {
        // Frees the images before the base teardown so no test leaves memory taken.
        free_sprite_table(table);
        FileKitTest::TearDown();
    }
    // Slot numbers that hold an image.
    std::vector<int> filled_slots() const {
        std::vector<int> out;
        // Slot numbers run from 1 to sprite_slots inclusive.
        for (int i = 1; i <= sprite_slots; ++i)
            if (table.filled(i)) out.push_back(i);
        return out;
    }
    SpriteTable table;
    Palette palette = marked_palette();
};

TEST_F(SpriteFileTest, RecordsFollowSlotNumbers) {
    const std::uint32_t start = platform::free_memory();
    // Each record takes the next slot number, whether or not it is empty, so the two images land
    // in slots 1 and 4.
    load_sprite_file(write("T.SPR", sprite_file({image_record(16, 16, 1), empty_record(),
                                                 empty_record(0x0100), image_record(2, 3, 50)})),
                     table, palette);
    EXPECT_EQ(filled_slots(), (std::vector<int>{1, 4}));
    // A 16 x 16 block is 256 pixels plus 4 bytes of size.
    EXPECT_EQ(block_bytes(table.slot(1)), 260u);
    EXPECT_EQ(block_width(table.slot(4)), 2);
    EXPECT_EQ(block_height(table.slot(4)), 3);
    EXPECT_EQ(block_pixels(table.slot(4))[0], 50);
    EXPECT_EQ(palette[5], 5);
    EXPECT_EQ(palette[767], 767 % 64);
    // The two images take 260 + (2*3 + 4) = 270 bytes.
    EXPECT_EQ(platform::free_memory(), start - 260 - 10);
    free_sprite_table(table);
    EXPECT_TRUE(filled_slots().empty());
    EXPECT_EQ(platform::free_memory(), start);
    // Freeing an already empty table gives back nothing more.
    free_sprite_table(table);
    EXPECT_EQ(platform::free_memory(), start);
}

TEST_F(SpriteFileTest, HeadVariants) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool palette_loaded;
        std::vector<int> slots;
    };
    const Bytes one = image_record(1, 1, 7);
    Bytes no_count = sprite_head();
    Bytes cut_signature = sprite_head();
    cut_signature.resize(10);
    Bytes cut_palette = sprite_head();
    cut_palette.resize(400);
    // The version is not checked (0 and 65535 both load); a file cut inside the signature or the
    // palette takes nothing, while one ending right before N keeps the palette and loads no
    // images.
    const Case cases[] = {
        {"N = 0", sprite_file({}), true, {}},
        {"wrong case",
         [&] {
             Bytes b = sprite_head(" sprite file ");
             put16(b, 1);
             append(b, one);
             return b;
         }(),
         false,
         {}},
        {"version 0",
         [&] {
             Bytes b = sprite_head(formats::sprite_signature, 0);
             put16(b, 1);
             append(b, one);
             return b;
         }(),
         true,
         {1}},
        {"version 65535",
         [&] {
             Bytes b = sprite_head(formats::sprite_signature, 65535);
             put16(b, 1);
             append(b, one);
             return b;
         }(),
         true,
         {1}},
        {"ends inside the signature", cut_signature, false, {}},
        {"ends inside the palette", cut_palette, false, {}},
        {"ends before N", no_count, true, {}},
        {"empty file", Bytes{}, false, {}},
    };
    for (const Case& c : cases) {
        palette = marked_palette();
        load_sprite_file(write("S.SPR", c.bytes), table, palette);
        // The palette counts as loaded only when palette[1] changed from 99 to 1.
        EXPECT_EQ(palette[1] == 1, c.palette_loaded) << c.name;
        if (!c.palette_loaded) {
            EXPECT_EQ(palette, marked_palette()) << c.name;
        }
        EXPECT_EQ(filled_slots(), c.slots) << c.name;
        free_sprite_table(table);
    }
}

// A record cut short or too large stops the load there: the complete images
// before it stay, the rest stay empty, and nothing leaks.
TEST_F(SpriteFileTest, BrokenRecordsStopTheLoad) {
    const Bytes a = image_record(4, 4, 1);
    const Bytes b = image_record(3, 3, 2);
    const auto cut = [](Bytes bytes, std::size_t drop) {
        bytes.resize(bytes.size() - drop);
        return bytes;
    };
    // Flag 1 with a 256 x 256 size, more than one image may take, followed by only 100 pixel
    // bytes.
    Bytes oversized;
    put16(oversized, 1);
    put16(oversized, 256);
    put16(oversized, 256);
    oversized.resize(oversized.size() + 100, 1);
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<int> slots;
    };
    // The largest image that loads is 65532 bytes, 65528 x 1 plus 4; at 65533 the load stops and
    // the later record b is never read.
    const Case cases[] = {
        {"ends inside the pixels", cut(sprite_file({a, empty_record(), b}), 1), {1}},
        {"ends inside the size", cut(sprite_file({a, b}), b.size() - 3), {1}},
        {"ends inside the flag", cut(sprite_file({a, b}), b.size() - 1), {1}},
        {"N larger than the records", sprite_file({a, b}, 40), {1, 2}},
        {"image too large", sprite_file({a, oversized, b}), {1}},
        {"65532-byte image", sprite_file({a, image_record(65528, 1, 0)}), {1, 2}},
        {"65533-byte image", sprite_file({a, image_record(65529, 1, 0), b}), {1}},
    };
    for (const Case& c : cases) {
        const std::uint32_t start = platform::free_memory();
        load_sprite_file(write("S.SPR", c.bytes), table, palette);
        EXPECT_EQ(filled_slots(), c.slots) << c.name;
        free_sprite_table(table);
        EXPECT_EQ(platform::free_memory(), start) << c.name;
    }
}

TEST_F(SpriteFileTest, RecordsPastSlot1000AreNotRead) {
    // 1002 records, but only the first 1000 map to slots; the last two are ignored.
    std::vector<Bytes> records(1000, empty_record());
    records[0] = image_record(1, 1, 1);
    records[999] = image_record(1, 1, 2);
    records.push_back(image_record(1, 1, 3));
    records.push_back(image_record(1, 1, 4));
    load_sprite_file(write("BIG.SPR", sprite_file(records)), table, palette);
    EXPECT_EQ(filled_slots(), (std::vector<int>{1, 1000}));
    EXPECT_EQ(block_pixels(table.slot(1000))[0], 2);
}

TEST_F(SpriteFileTest, FromALibrary) {
    const Bytes file = sprite_file({empty_record(), image_record(2, 2, 9)});
    // The following entry's bytes must not be read as more records.
    Bytes cut_file = file;
    // Cutting 2 bytes ends the entry inside the image record's pixels, so CUT.SPR keeps no image
    // even though library bytes follow it.
    cut_file.resize(file.size() - 2);
    set_library(
        write("VORADE.DAT",
              library_bytes(
                  777, "", {{"OBJ.SPR", file}, {"CUT.SPR", cut_file}, {"NEXT.BLK", image_record(1, 1, 5)}})));
    // The lower-case name still finds OBJ.SPR; the empty first record leaves slot 1 empty.
    load_sprite_file("obj.spr", table, palette);
    EXPECT_EQ(filled_slots(), (std::vector<int>{2}));
    EXPECT_EQ(palette[1], 1);
    free_sprite_table(table);

    load_sprite_file("CUT.SPR", table, palette);
    EXPECT_TRUE(filled_slots().empty());
    free_sprite_table(table);

    palette = marked_palette();
    // A name in neither the library nor the folder loads nothing and leaves the palette untouched.
    load_sprite_file("MISSING.SPR", table, palette);
    EXPECT_TRUE(filled_slots().empty());
    EXPECT_EQ(palette, marked_palette());
}

// What the slots held goes back to the free memory, whatever the file turns out to be.
TEST_F(SpriteFileTest, LoadEmptiesTheSlotsFirstAndGivesBackWhatTheyHeld) {
    struct Case {
        std::string path;
        std::vector<int> filled;
        std::uint32_t kept_bytes;  // what the loaded images take
    };
    const Case cases[] = {
        {write("S.SPR", sprite_file({image_record(1, 1, 1)})), {1}, 5},
        {write("BAD.SPR", Bytes{1, 2, 3}), {}, 0},
        {(folder / "MISSING.SPR").string(), {}, 0},
    };
    const std::uint32_t start = platform::free_memory();
    for (const Case& c : cases) {
        // A 100 x 100 block is 10004 bytes and a 1 x 1 block is 5 bytes, which are the amounts the
        // free memory falls by.
        table.slot(7) = new_block(100, 100);
        table.slot(1000) = new_block(1, 1);
        EXPECT_EQ(platform::free_memory(), start - 10004 - 5) << c.path;
        load_sprite_file(c.path, table, palette);
        EXPECT_EQ(filled_slots(), c.filled) << c.path;
        // Whether the file loads, is refused or is missing, the images held before are given back
        // first.
        EXPECT_EQ(platform::free_memory(), start - c.kept_bytes) << c.path;
        free_sprite_table(table);
    }
    // A table is never copied, and one that goes gives its images back.
    static_assert(!std::is_copy_constructible_v<SpriteTable> && std::is_move_constructible_v<SpriteTable>);
    {
        // A table going out of scope frees its images: 20 x 20 + 4 = 404 bytes come back at the
        // brace.
        SpriteTable gone;
        gone.slot(500) = new_block(20, 20);
        EXPECT_EQ(platform::free_memory(), start - 404);
    }
    EXPECT_EQ(platform::free_memory(), start);
}

// Images that do not fit the free memory: the load stops, gives back what it
// took of this file and leaves the table empty and the palette as it was.
TEST_F(SpriteFileTest, NotEnoughMemoryTakesNothing) {
    const std::uint32_t start = platform::free_memory();
    // Each record is 62504 bytes, and the loop writes start / image_bytes + 1 of them, one more
    // than can fit.
    const std::uint32_t image_bytes = 4 + 250 * 250;
    std::vector<Bytes> records;
    for (std::uint32_t k = 0; k <= start / image_bytes; ++k)
        records.push_back(image_record(250, 250, static_cast<std::uint8_t>(k)));
    const std::string path = write("HUGE.SPR", sprite_file(records));
    EXPECT_EQ(load_sprite_file(path, table, palette), SpriteLoad::not_enough_memory);
    EXPECT_TRUE(filled_slots().empty());
    EXPECT_EQ(palette, marked_palette());
    EXPECT_EQ(platform::free_memory(), start);

    // A file holding a single one of those images fits and loads.
    EXPECT_EQ(load_sprite_file(write("ONE.SPR", sprite_file({records[0]})), table, palette),
              SpriteLoad::loaded);
    EXPECT_EQ(filled_slots(), (std::vector<int>{1}));
    // The next load gives back what the table held.
    EXPECT_EQ(load_sprite_file(write("BAD.SPR", Bytes{1, 2, 3}), table, palette), SpriteLoad::refused);
}

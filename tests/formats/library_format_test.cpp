#include "formats/library_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "formats/byte_io.h"

using namespace formats;
namespace lf = library_layout;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct EntrySpec {
    std::string name;
    Bytes data;
    std::uint16_t value = 0;
    std::int64_t stated_size = -1;  // the data size written, when not the real one
    int name_length = -1;           // the length byte written, when not the name's
};

// Built field by field here, apart from the writer under test.
Bytes library_bytes(std::int32_t seed, const std::vector<EntrySpec>& entries) {
    ByteWriter out;
    out.u8(0x34);
    out.u8(0x12);
    out.i32(seed);
    out.bytes(scramble_text(seed, "Secret pw      "));
    for (const EntrySpec& e : entries) {
        out.u8(static_cast<std::uint8_t>(e.name_length >= 0 ? e.name_length : e.name.size()));
        Bytes name = scramble_text(seed, e.name);
        name.resize(lf::name_length, 0);
        out.bytes(name);
        out.u16(e.value);
        out.u32(static_cast<std::uint32_t>(e.stated_size >= 0 ? e.stated_size : e.data.size()));
        out.bytes(e.data);
    }
    return out.take();
}

}  // namespace

TEST(LibraryScramble, GeneratorSteps) {
    // s := (s * multiplier + addend) wrapped to 32 bits, then the remainder by
    // the modulus with the sign of s; the value is s * scale / modulus truncated.
    for (std::int32_t seed : {0, 1, -1, 12345, -98765, 2147483647, -2147483647 - 1}) {
        std::int32_t s = seed;
        std::int64_t t = seed;
        for (int k = 0; k < 50; ++k) {
            const std::int16_t v = next_scramble_value(s);
            t = static_cast<std::int32_t>(
                static_cast<std::uint32_t>(t * lf::scramble_multiplier + lf::scramble_addend));
            t %= lf::scramble_modulus;
            EXPECT_EQ(s, t);
            EXPECT_EQ(v, t * lf::scramble_scale / lf::scramble_modulus);
            EXPECT_LT(std::abs(v), lf::scramble_scale);
        }
    }
}

TEST(LibraryScramble, ScrambleAndUnscrambleAreInverse) {
    for (std::int32_t seed : {0, 77, -5000, 2000000000}) {
        const std::string text = "EDIT.BLK\xff\x01 lower";
        const Bytes s = scramble_text(seed, text);
        ASSERT_EQ(s.size(), text.size());
        EXPECT_EQ(unscramble_text(seed, s), text);
    }
    // The generator restarts from the seed: equal prefixes scramble alike.
    const Bytes a = scramble_text(42, "TOPBAR.BLK");
    const Bytes b = scramble_text(42, "TOP");
    EXPECT_TRUE(std::equal(b.begin(), b.end(), a.begin()));
}

TEST(LibraryFormat, WholeChainReadAndWrittenBack) {
    const Bytes bytes =
        library_bytes(-31337, {{"EDIT.BLK", {1, 2, 3}, 7}, {"EMPTY", {}, 8}, {"edit.blk", {9}, 9}});
    const ReadResult<LibraryFile> library = read_library(bytes);
    ASSERT_TRUE(library) << library.refusal;
    EXPECT_EQ(library->header.seed, -31337);
    EXPECT_EQ(library->header.password, "Secret pw      ");
    ASSERT_EQ(library->entries.size(), 3u);
    EXPECT_EQ(library->entries[2].name, "edit.blk");
    EXPECT_EQ(library->entries[1].value, 8);
    EXPECT_EQ(write_library(*library), bytes);
    // The first of two names that differ in case only wins.
    EXPECT_EQ(find_entry(*library, "Edit.Blk")->value, 7);
    EXPECT_EQ(find_entry(*library, "EDIT"), nullptr);

    EXPECT_EQ(read_library(Bytes{1, 2, 3}).refusal, "ends at byte 3 inside the library header");
    EXPECT_EQ(read_library(library_bytes(1, {{"A.BLK", {1}, 0, 500}})).refusal,
              "entry 1 (A.BLK) ends at byte 540, past the end at byte 41");
    Bytes trailing = library_bytes(1, {});
    trailing.resize(21 + 18, 5);  // fewer than 19 bytes end the chain
    EXPECT_TRUE(read_library(trailing)->entries.empty());
}

TEST(LibraryFormat, LookupsWalkTheChainUpToTheName) {
    const Bytes lib = library_bytes(9001, {{"EDIT.BLK", Bytes(8, 1), 7},
                                           {"EMPTY", {}, 8},
                                           {"edit.blk", Bytes(7, 2), 9},
                                           {"TOPBAR.BLK", Bytes(7, 3), 10},
                                           {"BROKEN", {}, 0, 100}});
    struct Case {
        const char* query;
        bool found;
        std::uint16_t value;
        std::size_t offset;
        std::uint32_t size;
    };
    const std::size_t first = 21 + 19;
    const std::size_t empty = first + 8 + 19;
    const std::size_t top = empty + 19 + 7 + 19;
    const Case cases[] = {
        {"EDIT.BLK", true, 7, first, 8},  {"edit.blk", true, 7, first, 8},
        {"Edit.Blk", true, 7, first, 8},  {"EDIT", false, 0, 0, 0},
        {"EDIT.BLKX", false, 0, 0, 0},    {"empty", true, 8, empty, 0},
        {"TOPBAR.BLK", true, 10, top, 7}, {"", false, 0, 0, 0},
        {"BROKEN", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const ReadResult<LibraryEntryPlace> place = find_library_entry(lib, c.query);
        EXPECT_EQ(bool(place), c.found) << c.query;
        if (!c.found) continue;
        EXPECT_EQ(place->value, c.value) << c.query;
        EXPECT_EQ(place->data_offset, c.offset) << c.query;
        EXPECT_EQ(place->data_size, c.size) << c.query;
    }
    EXPECT_EQ(find_library_entry(lib, "NOPE").refusal, "holds no entry NOPE");
    EXPECT_EQ(find_library_entry(lib, "BROKEN").refusal,
              "entry BROKEN ends at byte 238, past the end at byte 138");
}

TEST(LibraryFormat, BrokenChainsFindNothing) {
    Bytes short_header = library_bytes(5, {{"EDIT.BLK", {1, 0, 1, 0, 7}}});
    short_header.resize(21 + 18);
    const std::pair<const char*, Bytes> cases[] = {
        {"no entries", library_bytes(5, {})},
        {"entry header cut short", short_header},
        {"header only partly there", Bytes{1, 2, 3}},
        {"huge size skips past the end",
         library_bytes(5, {{"A", {}, 0, 0xFFFFFFF0}, {"EDIT.BLK", {1, 0, 1, 0, 7}}})},
        {"name length above 12 never matches a short name",
         library_bytes(5, {{"EDIT.BLK", {1, 0, 1, 0, 7}, 0, -1, 200}})},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(find_library_entry(bytes, "EDIT.BLK")) << name;
}

// A damaged entry name reaches the reason as text a terminal shows plainly.
TEST(LibraryFormat, RefusalsShowDamagedNamesEscaped) {
    const Bytes bytes = library_bytes(5, {{std::string("A\x1b[2J\xC3"), {1, 2}, 0, 400}});
    const auto read = read_library(bytes);
    ASSERT_FALSE(read);
    EXPECT_NE(read.refusal.find("(A\\x1B[2J\\xC3)"), std::string::npos) << read.refusal;
    EXPECT_EQ(read.refusal.find('\x1b'), std::string::npos);
}

/*
 * Tests the map and type file reader and writer against the shared editor model by exact bytes.
 * Each test fills the global editor state with seeded values, writes or reads a file in a
 * temporary folder, and compares the result with bytes built by ByteWriter. Those bytes follow one
 * order: version, width, height, cells row by row, 200 type bytes, record count, then 7-byte
 * records. The fixture points the map at its own cell buffer and restores the previous pointer in
 * TearDown. model_snapshot lets refused reads be checked to change nothing at all.
 */
#include "files/map_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "formats/byte_io.h"
#include "platform/atomic_write.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A path that cannot be opened gives an empty vector, because the stream fails before the first
// byte.
Bytes read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates first, so an empty vector leaves an empty file; the "empty file" case depends on this.
void write_all(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Everything a map or type read may touch, flattened for whole comparisons.
Bytes model_snapshot() {
    // Covers the whole map_cell_bytes buffer, not just width x height, so writes outside the map
    // are caught too.
    EditorState& state = editor();
    formats::ByteWriter out;
    out.u16(state.map.width);
    out.u16(state.map.height);
    out.bytes(std::span<const std::uint8_t>(state.map.cells, map_cell_bytes));
    out.bytes(state.tile_types);
    for (const ObjectRecord& record : state.objects) {
        out.u8(record.enabled);
        out.u16(record.world_x);
        out.u16(record.world_y);
        out.u16(record.image);
    }
    return out.take();
}

// Deterministic filler (a linear congruential generator).
struct Filler {
    // The state carries across calls, so the same seed always gives the same sequence; the
    // round-trip test relies on this to regenerate the second model's cells.
    std::uint32_t state;
    std::uint8_t next() {
        state = state * 1103515245u + 12345u;
        // The byte is bits 16 to 23 of the new state: seed 1 gives state 1103527590, which is
        // 0x41C6 after the shift, so the first byte is 198.
        return static_cast<std::uint8_t>(state >> 16);
    }
};

class MapFileTest : public ::testing::Test {
protected:
    // Keeps the real cell pointer for TearDown before swapping in a buffer filled with
    // untouched_cell, so any cell a read skips keeps that value.
    void SetUp() override {
        saved_cells_ = editor().map.cells;
        cells_.assign(map_cell_bytes, untouched_cell);
        editor().map.cells = cells_.data();
        editor().map.width = 320;
        editor().map.height = 200;
        editor().tile_types.fill(0);
        editor().objects.fill(ObjectRecord{});
    }
    void TearDown() override { editor().map.cells = saved_cells_; }

    // Fills the grid, types and the given records with recognisable values.
    void fill_model(std::uint16_t width, std::uint16_t height, std::uint32_t seed) {
        Filler filler{seed};
        editor().map.width = width;
        editor().map.height = height;
        // Fills every cell in the buffer, including those outside width x height, so a test can
        // predict what lies beyond the map.
        for (std::uint8_t& cell : cells_) cell = filler.next();
        for (std::uint8_t& type : editor().tile_types) type = filler.next();
    }
    void set_record(int number, std::uint8_t enabled, std::uint16_t x, std::uint16_t y, std::uint16_t image) {
        editor().object(number) = ObjectRecord{enabled, x, y, image};
    }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    std::vector<std::uint8_t> cells_;
    std::uint8_t* saved_cells_ = nullptr;
    // temp_ must be declared before folder_: members are initialised in declaration order, and
    // folder_ reads temp_.path().
    TempFolder temp_{"tess-map"};
    fs::path folder_ = temp_.path();
};

// The expected bytes of a version 8973 file of the current model.
Bytes expected_current_file(int count) {
    EditorState& state = editor();
    formats::ByteWriter out;
    // Cells are walked with column fastest and 1-based coordinates, which is the row-major order
    // the writer is expected to use.
    out.u16(8973);
    out.u16(state.map.width);
    out.u16(state.map.height);
    for (int row = 1; row <= state.map.height; ++row)
        for (int column = 1; column <= state.map.width; ++column) out.u8(state.map.cell(column, row));
    out.bytes(state.tile_types);
    // Each record is 7 bytes: a 1-byte enabled flag and three 2-byte fields.
    out.u16(static_cast<std::uint16_t>(count));
    for (int number = 1; number <= count; ++number) {
        const ObjectRecord& record = state.object(number);
        out.u8(record.enabled);
        out.u16(record.world_x);
        out.u16(record.world_y);
        out.u16(record.image);
    }
    return out.take();
}

TEST_F(MapFileTest, CurrentLayoutRoundTripsByteForByte) {
    fill_model(37, 13, 1);
    set_record(1, 1, 16, 32, 5);
    set_record(2, 0, 65535, 7, 999);
    set_record(3, 1, 300, 400, 0);  // not in use, but below N: stored as it is
    set_record(5, 0, 1, 2, 1000);
    Bytes expected = expected_current_file(5);
    // 6 header bytes, 200 type bytes and the 2-byte count make 208; 37 * 13 = 481 cells and 5 * 7
    // = 35 record bytes bring the total to 724.
    ASSERT_EQ(expected.size(), 208u + 37 * 13 + 7 * 5);

    ASSERT_TRUE(write_map_file(path("A.ZMP")));
    EXPECT_EQ(read_all(path("A.ZMP")), expected);

    // A full 320 x 200 model with another seed, so the read must shrink the sizes and overwrite
    // only the top-left 37 x 13 cells.
    fill_model(320, 200, 2);  // a different model to read over
    ASSERT_TRUE(read_map_file(path("A.ZMP")));
    // Cells beyond the 37 x 13 map keep the second model's values.
    Filler second{2};
    Bytes beyond(map_cell_bytes);
    for (std::uint8_t& cell : beyond) cell = second.next();
    for (int row = 1; row <= 200; ++row)
        for (int column = 1; column <= 320; ++column) {
            if (column <= 37 && row <= 13) continue;
            // The buffer stride is 320 whatever the map width, so cell (38, 1) sits at index 37.
            ASSERT_EQ(editor().map.cell(column, row), beyond[(row - 1) * 320 + column - 1]);
        }
    // Writing again must reproduce the first file exactly, which shows the read restored every
    // type and records 1 to 5.
    ASSERT_TRUE(write_map_file(path("B.ZMP")));
    EXPECT_EQ(read_all(path("B.ZMP")), expected);
    EXPECT_EQ(editor().object(3).world_y, 400);
    EXPECT_EQ(editor().object(5).image, 1000);
}

TEST_F(MapFileTest, OldLayoutIsReadAndRewrittenInTheCurrentOne) {
    // Width 255, height 200, three records with one-byte images.
    formats::ByteWriter old;
    // Version 8972 stores width and height in one byte each and images in one byte, so each record
    // is 6 bytes.
    old.u16(8972);
    old.u8(255);
    old.u8(200);
    Filler filler{7};
    Bytes grid(255 * 200);
    for (std::uint8_t& cell : grid) cell = filler.next();
    old.bytes(grid);
    Bytes types(200);
    for (std::uint8_t& type : types) type = filler.next();
    old.bytes(types);
    old.u16(3);
    const ObjectRecord records[3] = {{1, 10, 20, 255}, {0, 0x1234, 0xABCD, 0}, {1, 5000, 3, 17}};
    for (const ObjectRecord& record : records) {
        old.u8(record.enabled);
        old.u16(record.world_x);
        old.u16(record.world_y);
        old.u8(static_cast<std::uint8_t>(record.image));
    }
    // 4 + 51000 + 200 + 2 + 18 = 51224 bytes.
    ASSERT_EQ(old.size(), 4u + 255 * 200 + 200 + 2 + 3 * 6);
    write_all(path("OLD.ZMP"), old.take());

    // Record 700 lies beyond the file's count of 3; the read must clear it.
    set_record(700, 1, 1, 1, 9);  // above N: must come back zero
    ASSERT_TRUE(read_map_file(path("OLD.ZMP")));
    EXPECT_EQ(editor().map.width, 255);
    EXPECT_EQ(editor().map.height, 200);
    EXPECT_EQ(editor().map.cell(255, 200), grid.back());
    // Column 256 is outside the 255-wide map, so it keeps the fixture's fill.
    EXPECT_EQ(editor().map.cell(256, 1), untouched_cell);
    EXPECT_EQ(editor().object(1).image, 255);
    EXPECT_EQ(editor().object(2).world_y, 0xABCD);
    EXPECT_EQ(editor().object(3).world_x, 5000);
    EXPECT_EQ(editor().object(3).image, 17);
    EXPECT_EQ(editor().object(700).image, 0);
    EXPECT_EQ(editor().object(700).enabled, 0);

    // Rewritten: two-byte sizes and images, N from the last record in use (3).
    ASSERT_TRUE(write_map_file(path("NEW.ZMP")));
    formats::ByteWriter current;
    current.u16(8973);
    current.u16(255);
    current.u16(200);
    current.bytes(grid);
    current.bytes(types);
    // The count is 3 because record 3 (image 17) is the last with a nonzero image; record 2's
    // image 0 does not shorten it.
    current.u16(3);
    for (const ObjectRecord& record : records) {
        current.u8(record.enabled);
        current.u16(record.world_x);
        current.u16(record.world_y);
        current.u16(record.image);
    }
    EXPECT_EQ(read_all(path("NEW.ZMP")), current.take());
}

TEST_F(MapFileTest, ObjectCountFollowsTheLastRecordInUse) {
    fill_model(20, 10, 3);
    struct Case {
        const char* what;
        std::vector<int> used;  // records with an image
        std::vector<int> idle;  // records with image 0 but other fields set
        int count;
    };
    const Case cases[] = {
        {"none in use", {}, {}, 0},
        {"image-0 records never count", {}, {1, 999, 1000}, 0},
        {"only the last record", {1000}, {}, 1000},
        {"gaps are stored", {2, 40}, {41, 500}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor().objects.fill(ObjectRecord{});
        // Used records get enabled 0 and idle ones enabled 1, showing that only a nonzero image
        // decides the count.
        for (int n : c.used) set_record(n, 0, 3, 4, 6);
        for (int n : c.idle) set_record(n, 1, 77, 88, 0);
        EXPECT_EQ(highest_used_object(), c.count);
        ASSERT_TRUE(write_map_file(path("N.ZMP")));
        Bytes file = read_all(path("N.ZMP"));
        EXPECT_EQ(file, expected_current_file(c.count));
        // For "gaps are stored": 208 + 200 + 7 * 40 = 688.
        EXPECT_EQ(file.size(), 208u + 20 * 10 + 7u * c.count);
    }
}

TEST_F(MapFileTest, EmptyFullSizeMapIs64208Bytes) {
    fill_model(320, 200, 4);
    ASSERT_TRUE(write_map_file(path("FULL.ZMP")));
    // 6 + 320 * 200 + 200 + 2 = 64208; there are no records because SetUp cleared them all.
    EXPECT_EQ(read_all(path("FULL.ZMP")).size(), 64208u);
}

TEST_F(MapFileTest, RefusedFilesChangeNothing) {
    auto header = [](std::uint16_t version, std::uint16_t width, std::uint16_t height) {
        formats::ByteWriter out;
        out.u16(version);
        out.u16(width);
        out.u16(height);
        return out;
    };
    // A complete, valid file of 20 x 10 with two records, then cut or altered.
    auto valid = [&](std::uint16_t version, std::uint16_t width, std::uint16_t height, std::uint16_t count) {
        formats::ByteWriter out = header(version, width, height);
        // Records are filled with 1 bytes, so every image is nonzero.
        for (int k = 0; k < width * height + 200; ++k) out.u8(9);
        out.u16(count);
        for (int k = 0; k < 7 * count; ++k) out.u8(1);
        return out.take();
    };
    auto cut = [](Bytes bytes, std::size_t length) {
        bytes.resize(length);
        return bytes;
    };
    // The cases bracket the accepted sizes: widths 19 and 321 and heights 9 and 201 are refused,
    // while 20 x 10 passes; this one tests the lower width limit in the old layout.
    Bytes old_small;
    {
        formats::ByteWriter out;
        out.u16(8972);
        out.u8(19);
        out.u8(10);
        for (int k = 0; k < 19 * 10 + 200; ++k) out.u8(9);
        out.u16(0);
        old_small = out.take();
    }
    // 6 + 200 + 200 + 2 + 14 = 422 bytes, which the cut cases trim at each section.
    Bytes valid_file = valid(8973, 20, 10, 2);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty file", {}},
        {"one byte", {0x0D}},
        {"version 8971", valid(8971, 20, 10, 0)},
        {"version 8974", valid(8974, 20, 10, 0)},
        {"width 19", valid(8973, 19, 10, 0)},
        {"width 321", valid(8973, 321, 10, 0)},
        {"height 9", valid(8973, 20, 9, 0)},
        {"height 201", valid(8973, 20, 201, 0)},
        {"old layout width 19", old_small},
        {"1001 records", valid(8973, 20, 10, 1001)},
        {"ends in the sizes", cut(valid_file, 5)},
        {"ends in the grid", cut(valid_file, 6 + 100)},
        {"ends in the types", cut(valid_file, 6 + 200 + 199)},
        {"ends in the count", cut(valid_file, 6 + 200 + 200 + 1)},
        {"ends in the last record", cut(valid_file, valid_file.size() - 1)},
    };
    // The model differs from every fixture, and record 1000 is set, so any partial read or cleared
    // record shows up in the snapshot.
    fill_model(50, 30, 5);
    set_record(1, 1, 2, 3, 4);
    set_record(1000, 1, 2, 3, 4);
    Bytes before = model_snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_all(path("BAD.ZMP"), c.bytes);
        EXPECT_FALSE(read_map_file(path("BAD.ZMP")));
        EXPECT_TRUE(model_snapshot() == before);
    }
    EXPECT_FALSE(read_map_file(path("MISSING.ZMP")));
    EXPECT_TRUE(model_snapshot() == before);
    // The untouched complete file is accepted (the fixtures above are real refusals).
    write_all(path("GOOD.ZMP"), valid_file);
    // Accepting the unaltered file shows that each refusal above comes from its alteration.
    EXPECT_TRUE(read_map_file(path("GOOD.ZMP")));
}

TEST_F(MapFileTest, TypeFilesRoundTripAndShortOnesChangeNothing) {
    fill_model(64, 40, 6);
    // A type file holds exactly the 200 type bytes and nothing more.
    Bytes types(editor().tile_types.begin(), editor().tile_types.end());
    ASSERT_TRUE(write_type_file(path("T.TYP")));
    EXPECT_EQ(read_all(path("T.TYP")), types);

    editor().tile_types.fill(0);
    editor().object(3) = ObjectRecord{1, 2, 3, 4};
    // The snapshot is taken with types zeroed and compared after zeroing them again, so only the
    // grid, sizes and records are checked.
    Bytes rest = model_snapshot();
    ASSERT_TRUE(read_type_file(path("T.TYP")));
    EXPECT_EQ(Bytes(editor().tile_types.begin(), editor().tile_types.end()), types);
    editor().tile_types.fill(0);
    EXPECT_TRUE(model_snapshot() == rest);  // only the types changed

    // Longer files give their first 200 bytes.
    Bytes longer(300, 42);
    write_all(path("LONG.TYP"), longer);
    ASSERT_TRUE(read_type_file(path("LONG.TYP")));
    // Of a 300-byte file only the first 200 bytes are used; byte 199 is 42.
    EXPECT_EQ(editor().tile_types[199], 42);

    Bytes before = model_snapshot();
    // One byte short of 200, so the read is refused.
    write_all(path("SHORT.TYP"), Bytes(199, 7));
    EXPECT_FALSE(read_type_file(path("SHORT.TYP")));
    EXPECT_FALSE(read_type_file(path("MISSING.TYP")));
    EXPECT_TRUE(model_snapshot() == before);
}

TEST_F(MapFileTest, FailedSavesKeepTheOldFileAndReportFailure) {
    fill_model(20, 10, 8);
    Bytes old_map(300, 0x55);
    Bytes old_types(200, 0x66);
    write_all(path("KEEP.ZMP"), old_map);
    write_all(path("KEEP.TYP"), old_types);
    // The temporary file cannot be made: every name the writer tries is taken by a folder.
    constexpr std::uint64_t first = 0x7e570000;
    for (const char* name : {"KEEP.ZMP", "KEEP.TYP"})
        for (std::uint64_t k = 0; k < 100; ++k)
            fs::create_directory(platform::temporary_name(path(name), first + k));
    // Makes the writer draw temporary numbers starting at first, so every name it tries is taken.
    // This is reset before each save, and random drawing is restored afterwards so later saves are
    // unaffected.
    platform::detail::draw_temporary_numbers_from(first);
    EXPECT_FALSE(write_map_file(path("KEEP.ZMP")));
    platform::detail::draw_temporary_numbers_from(first);
    EXPECT_FALSE(write_type_file(path("KEEP.TYP")));
    platform::detail::draw_random_temporary_numbers();
    EXPECT_EQ(read_all(path("KEEP.ZMP")), old_map);
    EXPECT_EQ(read_all(path("KEEP.TYP")), old_types);

    // A folder that does not exist.
    EXPECT_FALSE(write_map_file(path("NO_SUCH_DIR/X.ZMP")));
    EXPECT_FALSE(write_type_file(path("NO_SUCH_DIR/X.TYP")));

    // The target is a folder: the rename fails, the folder stays, no temporary is left.
    fs::create_directory(folder_ / "DIR.ZMP");
    EXPECT_FALSE(write_map_file(path("DIR.ZMP")));
    EXPECT_TRUE(fs::is_directory(folder_ / "DIR.ZMP"));
    // The temporary file's name is the target with ".$$$" appended.
    EXPECT_FALSE(fs::exists(folder_ / "DIR.ZMP.$$$"));

    // A save that works replaces the old file and leaves no temporary behind.
    fs::remove(folder_ / "KEEP.ZMP.$$$");
    ASSERT_TRUE(write_map_file(path("KEEP.ZMP")));
    // A 20 x 10 map with no records: 208 + 200 bytes.
    EXPECT_EQ(read_all(path("KEEP.ZMP")).size(), 208u + 200);
    EXPECT_FALSE(fs::exists(folder_ / "KEEP.ZMP.$$$"));
}

}  // namespace

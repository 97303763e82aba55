#include "formats/map_format.h"

#include <gtest/gtest.h>

#include "formats/byte_io.h"

using namespace formats;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A map of either layout, field by field, with cells counting up from 1.
Bytes map_bytes(std::uint16_t version, std::uint16_t width, std::uint16_t height,
                const std::vector<ObjectRecord>& records, std::int32_t stated_count = -1) {
    ByteWriter out;
    const bool old = version == map_version_old;
    out.u16(version);
    if (old) {
        out.u8(static_cast<std::uint8_t>(width));
        out.u8(static_cast<std::uint8_t>(height));
    } else {
        out.u16(width);
        out.u16(height);
    }
    for (std::size_t k = 0; k < std::size_t{width} * height; ++k) out.u8(static_cast<std::uint8_t>(1 + k));
    for (int k = 0; k < tile_type_count; ++k) out.u8(static_cast<std::uint8_t>(200 - k));
    out.u16(static_cast<std::uint16_t>(stated_count >= 0 ? stated_count : records.size()));
    for (const ObjectRecord& r : records) {
        out.u8(r.enabled);
        out.u16(r.world_x);
        out.u16(r.world_y);
        if (old)
            out.u8(static_cast<std::uint8_t>(r.image));
        else
            out.u16(r.image);
    }
    return out.take();
}

Bytes cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

}  // namespace

TEST(MapFormat, BothLayoutsReadTheirFieldsAndWriteBackTheSameBytes) {
    const std::vector<ObjectRecord> records = {{1, 300, 40, 7}, {0, 5, 6, 0}, {1, 65535, 2, 255}};
    for (std::uint16_t version : {map_version_old, map_version_current}) {
        const Bytes bytes = map_bytes(version, 21, 11, records);
        const ReadResult<MapFile> map = read_map(bytes);
        ASSERT_TRUE(map) << map.refusal;
        EXPECT_EQ(map->version, version);
        EXPECT_EQ(map->width, 21);
        EXPECT_EQ(map->height, 11);
        EXPECT_EQ(map->cell(1, 1), 1);
        EXPECT_EQ(map->cell(21, 1), 21);
        EXPECT_EQ(map->cell(1, 2), 22);
        EXPECT_EQ(map->types[0], 200);
        EXPECT_EQ(map->types[199], 1);
        EXPECT_EQ(map->objects, records);
        EXPECT_EQ(write_map(*map), bytes);
    }
}

TEST(MapFormat, LargestMapsOfBothLayouts) {
    // The old layout's one-byte sizes and images; the current layout's 320 x 200 with 1000 records.
    const std::vector<ObjectRecord> three = {{1, 2, 3, 250}, {1, 2, 3, 251}, {1, 2, 3, 252}};
    const Bytes old = map_bytes(map_version_old, 255, 200, three);
    EXPECT_EQ(old.size(), 4u + 255 * 200 + 200 + 2 + 3 * 6);
    ASSERT_TRUE(read_map(old));
    EXPECT_EQ(read_map(old)->width, 255);

    std::vector<ObjectRecord> all(1000);
    all.back().image = 1;
    const Bytes full = map_bytes(map_version_current, 320, 200, all);
    EXPECT_EQ(full.size(), 208u + 64000 + 7000);
    const ReadResult<MapFile> map = read_map(full);
    ASSERT_TRUE(map) << map.refusal;
    EXPECT_EQ(map->objects.size(), 1000u);
    EXPECT_EQ(write_map(*map), full);
}

TEST(MapFormat, RefusalsSayWhatIsWrong) {
    const Bytes good = map_bytes(map_version_current, 20, 10, {{1, 2, 3, 4}});
    const Bytes old = map_bytes(map_version_old, 20, 10, {{1, 2, 3, 4}});
    struct Case {
        Bytes bytes;
        const char* reason;
    };
    const Case cases[] = {
        {{}, "is empty, not a map file"},
        {cut(good, 1), "ends at byte 1 inside the version word"},
        {map_bytes(8971, 20, 10, {}), "version 8971 is not 8972 or 8973"},
        {map_bytes(8974, 20, 10, {}), "version 8974 is not 8972 or 8973"},
        {cut(good, 5), "ends at byte 5 inside the map size"},
        {cut(old, 3), "ends at byte 3 inside the map size"},
        {map_bytes(map_version_current, 400, 10, {}), "width 400 is outside 20..320"},
        {map_bytes(map_version_current, 19, 10, {}), "width 19 is outside 20..320"},
        {map_bytes(map_version_current, 20, 201, {}), "height 201 is outside 10..200"},
        {map_bytes(map_version_old, 20, 9, {}), "height 9 is outside 10..200"},
        {cut(good, 6 + 199), "ends at byte 205 inside the grid"},
        {cut(good, 206 + 100), "ends at byte 306 inside the tile types"},
        {cut(good, 406 + 1), "ends at byte 407 inside the object count"},
        {map_bytes(map_version_current, 20, 10, {}, 1001), "object count 1001 is above 1000"},
        {cut(good, 408 + 6), "ends at byte 414 inside the object records"},
        {cut(old, 406 + 5), "ends at byte 411 inside the object records"},
    };
    for (const Case& c : cases) {
        const ReadResult<MapFile> map = read_map(c.bytes);
        EXPECT_FALSE(map) << c.reason;
        EXPECT_EQ(map.refusal, c.reason);
    }
    // Bytes after the last record are not read.
    Bytes longer = good;
    longer.push_back(9);
    EXPECT_TRUE(read_map(longer));
}

TEST(MapFormat, WriterKeepsToTheLayoutOfItsVersion) {
    MapFile map;
    map.version = map_version_old;
    map.width = 20;
    map.height = 10;
    map.cells.assign(10, 5);  // fewer cells than the size says
    map.objects = {{1, 2, 3, 0x1234}};
    const Bytes bytes = write_map(map);
    ASSERT_EQ(bytes.size(), 4u + 200 + 200 + 2 + 6);
    EXPECT_EQ(bytes[4 + 9], 5);
    EXPECT_EQ(bytes[4 + 10], 0);
    EXPECT_EQ(bytes.back(), 0x34);

    map.version = 1;  // anything but the old layout writes the current one
    EXPECT_EQ(write_map(map).size(), 208u + 200 + 7);
}

TEST(TypeFormat, TheFirst200BytesOrARefusal) {
    Bytes bytes(250);
    for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(k);
    const ReadResult<TypeTable> types = read_types(bytes);
    ASSERT_TRUE(types);
    EXPECT_EQ((*types)[199], 199);
    EXPECT_EQ(write_types(*types), cut(bytes, 200));
    EXPECT_EQ(read_types(cut(bytes, 199)).refusal, "ends at byte 199 inside the tile types");
    EXPECT_EQ(read_types({}).refusal, "is empty, not a type file");
}

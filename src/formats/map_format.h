#pragma once
// Map files (ZMP: size, grid, tile types, placed objects) in both layouts, and
// type files (TYP: the 200 tile types), as values read from and written to bytes.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/read_result.h"

namespace formats {

constexpr std::uint16_t map_version_current = 8973;  // two-byte sizes and images
constexpr std::uint16_t map_version_old = 8972;      // one-byte sizes and images
constexpr int map_min_width = 20, map_max_width = 320;
constexpr int map_min_height = 10, map_max_height = 200;
constexpr int tile_type_count = 200;
constexpr int object_count = 1000;
constexpr int object_record_bytes = 7;
constexpr int old_object_record_bytes = 6;

struct ObjectRecord {
    std::uint8_t enabled = 0;
    std::uint16_t world_x = 0;
    std::uint16_t world_y = 0;
    std::uint16_t image = 0;  // 0: the record is empty
    bool operator==(const ObjectRecord&) const = default;
};

using TypeTable = std::array<std::uint8_t, tile_type_count>;  // tiles 1..200

struct MapFile {
    std::uint16_t version = map_version_current;  // the layout written back
    std::uint16_t width = map_min_width;
    std::uint16_t height = map_min_height;
    std::vector<std::uint8_t> cells;  // width x height, top row first
    TypeTable types{};
    std::vector<ObjectRecord> objects;  // records 1..N as stored (N <= 1000)

    std::uint8_t cell(int column, int row) const {
        return cells[std::size_t(row - 1) * width + (column - 1)];
    }
    bool operator==(const MapFile&) const = default;
};

// Refuses a version other than 8972/8973, a size outside 20..320 x 10..200,
// more than 1000 records, and bytes that end before the fields do. Bytes after
// the last record are not read.
ReadResult<MapFile> read_map(std::span<const std::uint8_t> bytes);
// The bytes of the map in the layout of its version (8972 when version is
// 8972, otherwise 8973). Values that do not fit the layout are cut to it.
std::vector<std::uint8_t> write_map(const MapFile& map);

// The first 200 bytes; refuses fewer.
ReadResult<TypeTable> read_types(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> write_types(const TypeTable& types);

}  // namespace formats

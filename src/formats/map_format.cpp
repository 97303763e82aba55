// Map and type files taken apart field by field, checked before anything is
// handed on, and put together again in the layout of their version.
#include "formats/map_format.h"

#include <algorithm>
#include <string>

#include "formats/byte_io.h"
#include "formats/refusal_text.h"

namespace formats {
namespace {

std::string outside(const char* what, int value, int low, int high) {
    return std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
           std::to_string(high);
}

}  // namespace

// Each field group is checked with ok() right after it is read, and the MapFile is returned only
// when every check has passed.
ReadResult<MapFile> read_map(std::span<const std::uint8_t> bytes) {
    using Result = ReadResult<MapFile>;
    ByteReader in(bytes);
    if (bytes.empty()) return Result::refuse("is empty, not a map file");
    MapFile map;
    map.version = in.u16();
    if (!in.ok()) return Result::refuse(ends_inside(bytes.size(), "version word"));
    // The version word selects the layout. The old version stores width, height and each object's
    // image as single bytes, and the current one stores them as 16-bit words.
    if (map.version != map_version_current && map.version != map_version_old)
        return Result::refuse("version " + std::to_string(map.version) + " is not " +
                              std::to_string(map_version_old) + " or " + std::to_string(map_version_current));
    const bool old = map.version == map_version_old;
    map.width = old ? in.u8() : in.u16();
    map.height = old ? in.u8() : in.u16();
    if (!in.ok()) return Result::refuse(ends_inside(bytes.size(), "map size"));
    // The range checks run before the grid is read, so width x height is bounded by map_max_width
    // x map_max_height before it sizes a read.
    if (map.width < map_min_width || map.width > map_max_width)
        return Result::refuse(outside("width", map.width, map_min_width, map_max_width));
    if (map.height < map_min_height || map.height > map_max_height)
        return Result::refuse(outside("height", map.height, map_min_height, map_max_height));

    const auto grid = in.bytes(std::size_t{map.width} * map.height);
    if (!in.ok()) return Result::refuse(ends_inside(bytes.size(), "grid"));
    map.cells.assign(grid.begin(), grid.end());
    const auto types = in.bytes(map.types.size());
    if (!in.ok()) return Result::refuse(ends_inside(bytes.size(), "tile types"));
    std::copy(types.begin(), types.end(), map.types.begin());
    const std::uint16_t count = in.u16();
    if (!in.ok()) return Result::refuse(ends_inside(bytes.size(), "object count"));
    if (count > object_count)
        return Result::refuse("object count " + std::to_string(count) + " is above " +
                              std::to_string(object_count));

    const std::size_t record_bytes = old ? old_object_record_bytes : object_record_bytes;
    // All object records are checked for at once, so the loop below never reads past the end. For
    // example, 3 current records need 3 x object_record_bytes remaining bytes.
    if (in.remaining() < record_bytes * count)
        return Result::refuse(ends_inside(bytes.size(), "object records"));
    map.objects.resize(count);
    // Each record is enabled (u8), world_x and world_y (u16 each), then the image, which is a u8
    // in the old layout and a u16 in the current one.
    for (ObjectRecord& record : map.objects) {
        record.enabled = in.u8();
        record.world_x = in.u16();
        record.world_y = in.u16();
        record.image = old ? in.u8() : in.u16();
    }
    return Result::accept(std::move(map));
}

// Any version other than map_version_old is written in the current layout.
std::vector<std::uint8_t> write_map(const MapFile& map) {
    const bool old = map.version == map_version_old;
    // The old layout holds the size in single bytes, so width and height are capped at 255 there.
    const std::uint16_t width = std::min<std::uint16_t>(map.width, old ? 255 : 65535);
    const std::uint16_t height = std::min<std::uint16_t>(map.height, old ? 255 : 65535);
    // At most object_count records are written, and the count word matches the records that
    // follow.
    const std::size_t count = std::min<std::size_t>(map.objects.size(), object_count);
    ByteWriter out;
    out.u16(old ? map_version_old : map_version_current);
    if (old) {
        out.u8(static_cast<std::uint8_t>(width));
        out.u8(static_cast<std::uint8_t>(height));
    } else {
        out.u16(width);
        out.u16(height);
    }
    // Cells the value does not hold are written as 0, so the layout stays whole.
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // Cells are indexed with the value's own width, so a width capped for the old layout
            // still reads each row from where it starts in map.cells.
            const std::size_t at = std::size_t(row) * map.width + column;
            out.u8(at < map.cells.size() ? map.cells[at] : 0);
        }
    }
    out.bytes(map.types);
    out.u16(static_cast<std::uint16_t>(count));
    for (std::size_t k = 0; k < count; ++k) {
        const ObjectRecord& record = map.objects[k];
        out.u8(record.enabled);
        out.u16(record.world_x);
        out.u16(record.world_y);
        if (old)
            out.u8(static_cast<std::uint8_t>(record.image));
        else
            out.u16(record.image);
    }
    return out.take();
}

ReadResult<TypeTable> read_types(std::span<const std::uint8_t> bytes) {
    // Fewer than tile_type_count bytes are refused. Any bytes after the first tile_type_count are
    // ignored.
    if (bytes.size() < std::size_t{tile_type_count}) {
        if (bytes.empty()) return ReadResult<TypeTable>::refuse("is empty, not a type file");
        return ReadResult<TypeTable>::refuse(ends_inside(bytes.size(), "tile types"));
    }
    TypeTable types{};
    std::copy_n(bytes.begin(), tile_type_count, types.begin());
    return ReadResult<TypeTable>::accept(types);
}

// A type file is just the table bytes, with no header or version.
std::vector<std::uint8_t> write_types(const TypeTable& types) {
    return std::vector<std::uint8_t>(types.begin(), types.end());
}

}  // namespace formats

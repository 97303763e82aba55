#include "files/map_file.h"

#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "files/binary_io.h"
#include "platform/atomic_write.h"
#include "platform/files.h"

namespace {

// The longest map file of either layout: 320 x 200 cells and 1000 records.
constexpr std::size_t longest_map_file =
    6 + map_cell_bytes + tile_type_count + 2 + object_record_bytes * object_count;

// Reads at most `limit` bytes of the file; false when it cannot be opened.
bool read_file_start(std::string_view path, std::size_t limit, std::vector<std::uint8_t>& out) {
    platform::FileHandle file = platform::open_file(path);
    if (!file) return false;
    out.assign(limit, 0);
    std::size_t filled = 0;
    while (filled < limit) {
        std::size_t got = platform::read_bytes(file, out.data() + filled, limit - filled);
        if (got == 0) break;
        filled += got;
    }
    out.resize(filled);
    platform::close_file(file);
    return true;
}

// A map file taken apart and checked, before anything of the model changes.
struct MapImage {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<std::uint8_t> rows;  // width x height, top row first
    TypeTable types{};
    std::vector<ObjectRecord> records;  // records 1..N
};

bool parse_map(const std::vector<std::uint8_t>& bytes, MapImage& image) {
    binary_io::Reader in(bytes);
    std::uint16_t version = in.u16();
    if (!in.ok() || (version != map_version_current && version != map_version_old)) return false;
    bool old = version == map_version_old;
    image.width = old ? in.u8() : in.u16();
    image.height = old ? in.u8() : in.u16();
    if (!in.ok()) return false;
    if (image.width < map_min_width || image.width > map_max_width) return false;
    if (image.height < map_min_height || image.height > map_max_height) return false;

    image.rows.resize(std::size_t{image.width} * image.height);
    if (!in.bytes(image.rows.data(), image.rows.size())) return false;
    if (!in.bytes(image.types.data(), image.types.size())) return false;
    std::uint16_t count = in.u16();
    if (!in.ok() || count > object_count) return false;

    image.records.resize(count);
    for (ObjectRecord& record : image.records) {
        record.enabled = in.u8();
        record.world_x = in.u16();
        record.world_y = in.u16();
        record.image = old ? in.u8() : in.u16();
    }
    return in.ok();
}

}  // namespace

std::uint16_t highest_used_object() {
    const EditorState& state = editor();
    for (int number = object_count; number >= 1; --number) {
        if (state.objects[number - 1].image != 0) return static_cast<std::uint16_t>(number);
    }
    return 0;
}

bool write_map_file(std::string_view path) {
    EditorState& state = editor();
    binary_io::Writer out;
    // The writer never goes beyond the buffer, whatever the size fields hold.
    std::uint16_t width = state.map.width < map_max_width ? state.map.width : map_max_width;
    std::uint16_t height = state.map.height < map_max_height ? state.map.height : map_max_height;
    out.u16(map_version_current);
    out.u16(width);
    out.u16(height);
    for (int row = 1; row <= height; ++row) out.bytes(&state.map.cell(1, row), width);
    out.bytes(state.tile_types.data(), state.tile_types.size());
    std::uint16_t count = highest_used_object();
    out.u16(count);
    for (int number = 1; number <= count; ++number) {
        const ObjectRecord& record = state.object(number);
        out.u8(record.enabled);
        out.u16(record.world_x);
        out.u16(record.world_y);
        out.u16(record.image);
    }
    return platform::write_file_atomically(path, out.data());
}

bool read_map_file(std::string_view path) {
    std::vector<std::uint8_t> bytes;
    if (!read_file_start(path, longest_map_file, bytes)) return false;
    MapImage image;
    if (!parse_map(bytes, image)) return false;

    EditorState& state = editor();
    state.map.width = image.width;
    state.map.height = image.height;
    for (int row = 1; row <= image.height; ++row) {
        const std::uint8_t* source = image.rows.data() + std::size_t(row - 1) * image.width;
        std::uint8_t* target = &state.map.cell(1, row);
        for (int column = 0; column < image.width; ++column) target[column] = source[column];
    }
    state.tile_types = image.types;
    state.objects.fill(ObjectRecord{});
    for (std::size_t k = 0; k < image.records.size(); ++k) state.objects[k] = image.records[k];
    return true;
}

bool write_type_file(std::string_view path) {
    const TypeTable& types = editor().tile_types;
    return platform::write_file_atomically(path, types);
}

bool read_type_file(std::string_view path) {
    std::vector<std::uint8_t> bytes;
    if (!read_file_start(path, tile_type_count, bytes)) return false;
    if (bytes.size() < std::size_t{tile_type_count}) return false;
    TypeTable& types = editor().tile_types;
    for (int k = 0; k < tile_type_count; ++k) types[k] = bytes[k];
    return true;
}

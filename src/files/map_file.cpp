// Map and type files between the editor's model and the format core: a file is
// read and checked whole before the model changes, and saved in one piece.
#include "files/map_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "formats/map_format.h"
#include "formats/size_limits.h"
#include "platform/atomic_write.h"
#include "platform/files.h"

namespace {

// Reads at most `limit` bytes of the file; false when it cannot be opened.
bool read_file_start(std::string_view path, std::size_t limit, std::vector<std::uint8_t>& out) {
    platform::FileHandle file = platform::open_file(path);
    if (!file) return false;
    out.assign(limit, 0);
    std::size_t filled = 0;
    // read_bytes may return fewer bytes than asked for, so reading repeats until the limit is
    // reached or a read returns 0 at end of file.
    while (filled < limit) {
        std::size_t got = platform::read_bytes(file, out.data() + filled, limit - filled);
        if (got == 0) break;
        filled += got;
    }
    // Drops the zero padding from assign, so the size is the number of bytes actually read.
    out.resize(filled);
    platform::close_file(file);
    return true;
}

}  // namespace

// Scans from the last record down, so records with image 0 below the highest used one still count;
// with images only in records 2 and 5 the result is 5.
std::uint16_t highest_used_object() {
    const EditorState& state = editor();
    for (int number = object_count; number >= 1; --number) {
        if (state.objects[number - 1].image != 0) return static_cast<std::uint16_t>(number);
    }
    return 0;
}

// Builds a formats::MapFile from the model and hands it to formats::write_map, which picks the
// version layout and produces the bytes.
std::vector<std::uint8_t> map_file_bytes() {
    const EditorState& state = editor();
    formats::MapFile file;
    // The writer never goes beyond the buffer, whatever the size fields hold.
    file.width = std::min<std::uint16_t>(state.map.width, map_max_width);
    file.height = std::min<std::uint16_t>(state.map.height, map_max_height);
    // The model stores rows map_stride cells apart, but the file packs them width cells apart.
    // With width 20, model row 2 starts at cell map_stride and file row 2 at cell 20.
    file.cells.reserve(std::size_t{file.width} * file.height);
    for (int row = 1; row <= file.height; ++row) {
        const std::uint8_t* cells = &state.map.cells[std::size_t(row - 1) * map_stride];
        file.cells.insert(file.cells.end(), cells, cells + file.width);
    }
    std::copy(state.tile_types.begin(), state.tile_types.end(), file.types.begin());
    const std::uint16_t count = highest_used_object();
    // Records 1..count are written in order, so unused records below the highest used one keep
    // their places as records with image 0.
    for (int number = 1; number <= count; ++number) {
        const ObjectRecord& record = state.objects[number - 1];
        file.objects.push_back({record.enabled, record.world_x, record.world_y, record.image});
    }
    return formats::write_map(file);
}

// Bytes are built in memory first, so the file is only touched by the one atomic write.
bool write_map_file(std::string_view path) {
    return platform::write_file_atomically(platform::resolve_name(path), map_file_bytes());
}

// The model is left alone until read_map has accepted the whole file. A file longer than the limit
// is cut to its first max_map_file_bytes bytes before it is parsed.
bool read_map_file(std::string_view path) {
    std::vector<std::uint8_t> bytes;
    if (!read_file_start(path, formats::max_map_file_bytes, bytes)) return false;
    const formats::ReadResult<formats::MapFile> file = formats::read_map(bytes);
    if (!file) return false;

    EditorState& state = editor();
    state.map.width = file->width;
    state.map.height = file->height;
    // File rows are packed width cells apart and are spread back out to map_stride apart in the
    // model.
    for (int row = 1; row <= file->height; ++row) {
        const auto source = file->cells.begin() + std::ptrdiff_t(row - 1) * file->width;
        std::copy(source, source + file->width, &state.map.cells[std::size_t(row - 1) * map_stride]);
    }
    std::copy(file->types.begin(), file->types.end(), state.tile_types.begin());
    // Records past those in the file are cleared. read_map refuses a count above object_count, so
    // k stays inside the model's array.
    state.objects.fill(ObjectRecord{});
    for (std::size_t k = 0; k < file->objects.size(); ++k) {
        const formats::ObjectRecord& record = file->objects[k];
        state.objects[k] = ObjectRecord{record.enabled, record.world_x, record.world_y, record.image};
    }
    return true;
}

std::vector<std::uint8_t> type_file_bytes() {
    formats::TypeTable types{};
    std::copy(editor().tile_types.begin(), editor().tile_types.end(), types.begin());
    return formats::write_types(types);
}

bool write_type_file(std::string_view path) {
    return platform::write_file_atomically(platform::resolve_name(path), type_file_bytes());
}

// Only the first max_type_file_bytes bytes are read, and read_types takes the first
// tile_type_count of them.
bool read_type_file(std::string_view path) {
    std::vector<std::uint8_t> bytes;
    if (!read_file_start(path, formats::max_type_file_bytes, bytes)) return false;
    const formats::ReadResult<formats::TypeTable> types = formats::read_types(bytes);
    if (!types) return false;
    std::copy(types->begin(), types->end(), editor().tile_types.begin());
    return true;
}

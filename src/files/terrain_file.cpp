// Finding and reading a tile set's terrain file.
#include "files/terrain_file.h"

#include <cstdio>
#include <vector>

#include "editor/editor_state.h"
#include "editor/message_window.h"
#include "formats/size_limits.h"
#include "formats/terrain_format.h"
#include "platform/bounded_read.h"
#include "platform/files.h"

void load_terrains_beside(const std::string& sprite_path) {
    EditorState& e = editor();
    e.terrains = {};
    const std::string path = formats::terrain_name_for(sprite_path);
    platform::FileHandle file = platform::open_file(path);
    if (!file) return;  // a tile set without terrains (a folder of that name counts as none)
    platform::close_file(file);
    // One byte past the limit is read, so a longer file is refused by the reader.
    const platform::BoundedRead bytes =
        platform::read_file_bounded(platform::resolve_name(path), formats::max_terrain_file_bytes + 1, false);
    const auto read = formats::read_terrains(bytes.bytes);
    if (!read) {
        std::fprintf(stderr, "tessellor: %s: terrains refused: %s\n", path.c_str(), read.refusal.c_str());
        show_message_window("TERRAINS REFUSED");  // with its beep
        return;
    }
    e.terrains = terrain::index_terrains(*read);
}

// Finding and reading a tile set's terrain file.
#include "files/terrain_file.h"

#include <cstdio>
#include <vector>

#include "editor/editor_state.h"
#include "editor/message_window.h"
#include "formats/terrain_format.h"
#include "platform/files.h"

void load_terrains_beside(const std::string& sprite_path) {
    EditorState& e = editor();
    e.terrains = {};
    const std::string path = formats::terrain_name_for(sprite_path);
    platform::FileHandle file = platform::open_file(path);
    if (!file) return;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[4096];
    for (std::size_t got; (got = platform::read_bytes(file, buffer, sizeof buffer)) > 0;) {
        bytes.insert(bytes.end(), buffer, buffer + got);
        // A file this large is refused by the reader anyway; reading on gains nothing.
        if (bytes.size() > (std::size_t{1} << 21)) break;
    }
    platform::close_file(file);
    const auto read = formats::read_terrains(bytes);
    if (!read) {
        std::fprintf(stderr, "tessellor: %s: terrains refused: %s\n", path.c_str(), read.refusal.c_str());
        show_message_window("TERRAINS REFUSED");  // with its beep
        return;
    }
    e.terrains = terrain::index_terrains(*read);
}

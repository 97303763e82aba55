// Sprite files: a signature, a palette and up to 1000 numbered images, read
// from a plain file or a library entry.
#include "kit/sprite_file.h"

#include <cstring>

#include "kit/library.h"

namespace {

bool read_u16(LoadSource& source, std::uint16_t& value) {
    std::uint8_t b[2] = {};
    if (read_source(source, b, 2) != 2) return false;
    value = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    return true;
}

// Reads records 1..min(N, 1000). A record that is cut short or too large for
// a Block stops the load; the images before it stay.
void read_records(LoadSource& source, SpriteTable& table) {
    std::uint16_t count = 0;
    if (!read_u16(source, count)) return;
    for (int i = 1; i <= count && i <= sprite_slots; ++i) {
        std::uint16_t flag = 0;
        if (!read_u16(source, flag)) return;
        if ((flag & 0xFF) != 1) continue;
        std::uint16_t w = 0, h = 0;
        if (!read_u16(source, w) || !read_u16(source, h)) return;
        BlockRef image = new_block(w, h);
        if (image == nullptr) return;
        const std::size_t pixels = block_bytes(image) - 4;
        if (read_source(source, block_pixels(image), pixels) != pixels) {
            free_block(image);
            return;
        }
        table.slot(i) = image;
    }
}

}  // namespace

void load_sprite_file(std::string_view name, SpriteTable& table, Palette& palette) {
    table.slots.fill(nullptr);
    LoadSource source = open_load_source(name);
    if (!source.found) return;
    // A file that ends inside the version, signature or palette is not a
    // sprite file: nothing is loaded and the palette stays as it was.
    std::uint8_t head[2 + 13] = {};
    Palette colours{};
    const bool sprite_file = read_source(source, head, sizeof head) == sizeof head &&
                             std::memcmp(head + 2, sprite_signature, 13) == 0 &&
                             read_source(source, colours.data(), colours.size()) == colours.size();
    if (sprite_file) {
        palette = colours;
        read_records(source, table);
    }
    close_source(source);
}

void free_sprite_table(SpriteTable& table) {
    for (BlockRef& slot : table.slots) free_block(slot);
}

// Sprite files read from a plain file or a library entry through the format
// core, each image made a Block.
#include "kit/sprite_file.h"

#include <algorithm>
#include <utility>

#include "formats/size_limits.h"
#include "formats/sprite_format.h"
#include "kit/library.h"

SpriteLoad load_sprite_file(std::string_view name, SpriteTable& table, Palette& palette) {
    free_sprite_table(table);
    LoadSource source = open_load_source(name);
    if (!source.found) return SpriteLoad::refused;
    const std::vector<std::uint8_t> bytes = read_source_bytes(source, formats::max_sprite_file_bytes);
    close_source(source);
    const formats::ReadResult<formats::SpriteFile> sprites = formats::read_sprites(bytes);
    if (!sprites) return SpriteLoad::refused;

    // Images are made one by one; the first that does not fit takes back the others.
    for (std::size_t k = 0; k < sprites->slots.size(); ++k) {
        const std::optional<formats::Image>& image = sprites->slots[k];
        if (!image) continue;
        Block made = try_new_block(image->width, image->height);
        if (made == nullptr) {
            free_sprite_table(table);
            return SpriteLoad::not_enough_memory;
        }
        std::copy(image->pixels.begin(), image->pixels.end(), block_pixels(made));
        table.slots[k] = std::move(made);
    }
    std::copy(sprites->palette.begin(), sprites->palette.end(), palette.begin());
    return SpriteLoad::loaded;
}

void free_sprite_table(SpriteTable& table) {
    for (Block& slot : table.slots) free_block(slot);
}

// Block files and sprite files, written by the format core.
#include <cstdio>

#include "formats/sprite_format.h"
#include "make_data.h"

namespace make_data {

namespace {
// Narrows the size to 16 bits for the format core; pixels pass through unchanged in order.
formats::Image block_image(const Image& image) {
    return formats::Image{static_cast<std::uint16_t>(image.width), static_cast<std::uint16_t>(image.height),
                          image.pixels};
}
}  // namespace

Bytes block_file(const Image& image) { return formats::write_block(block_image(image)); }

// The palette is copied into the sprite file's fixed array, so it must not be longer than that
// array. Slot k holds images[k], and a zero-sized image keeps its place as an empty slot.
Bytes sprite_file(const Palette& palette, const std::vector<Image>& images) {
    formats::SpriteFile sprites;
    sprites.version = 1;
    std::copy(palette.begin(), palette.end(), sprites.palette.begin());
    for (const Image& image : images) {
        // A picture without pixels is an empty slot.
        if (image.width == 0 || image.height == 0)
            sprites.slots.emplace_back();
        else
            sprites.slots.emplace_back(block_image(image));
    }
    return formats::write_sprites(sprites);
}

bool write_bytes_to(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    // A short write is detected by comparing the count fwrite reports with the byte count; empty
    // input writes nothing and counts as success.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a failed write, and the result is false if either step failed.
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

}  // namespace make_data

/*
 * Draws into palette-indexed pictures. It makes blank pictures, turns a sprite file's 6-bit
 * palette into 8-bit colours, and copies images and 8 x 8 text into a picture, clipped at every
 * edge. Pixels are stored row by row, so a position is y * width + x.
 */
#include "companion/indexed_image.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kit/text.h"

namespace companion {

IndexedImage blank_image(int width, int height, std::uint8_t colour) {
    IndexedImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(std::size_t(width) * height, colour);
    return image;
}

// Reads three bytes per entry, red, green and blue, at i * 3; for example, 63 widens to 255 and 32
// to 130.
Palette8 widened_palette(const formats::PaletteBytes& palette) {
    Palette8 out{};
    for (int i = 0; i < 256; ++i)
        out[i] = {widen_component(palette[i * 3]), widen_component(palette[i * 3 + 1]),
                  widen_component(palette[i * 3 + 2])};
    return out;
}

Palette8 displayed_palette(const formats::PaletteBytes& palette) {
    Palette8 out = widened_palette(palette);
    for (int k = 0; k < 4; ++k) {
        // Entries 252..255 take the interface greys in order, replacing whatever the file's
        // palette held there.
        const std::uint8_t grey = widen_component(interface_greys[k]);
        out[252 + k] = {grey, grey, grey};
    }
    return out;
}

void put_image(IndexedImage& target, const formats::Image& image, int x, int y, bool zero_transparent) {
    const int w = image.width;
    const int h = image.height;
    // An image whose pixel data is shorter than width x height is not drawn at all.
    if (image.pixels.size() < std::size_t(w) * h) return;
    // Clips the column and row ranges at both ends. For example, x = -5 for a 16-wide image in a
    // 100-wide target draws image columns 5..15 at target x 0..10. When no rows overlap, the row
    // loop does not run.
    const int first_column = std::max(0, -x);
    const int last_column = std::min(w, target.width - x);  // exclusive
    const int first_row = std::max(0, -y);
    const int last_row = std::min(h, target.height - y);
    if (first_column >= last_column) return;
    for (int row = first_row; row < last_row; ++row) {
        const std::uint8_t* from = image.pixels.data() + std::size_t(row) * w + first_column;
        std::uint8_t* to = target.pixels.data() + std::size_t(y + row) * target.width + x + first_column;
        const int count = last_column - first_column;
        if (!zero_transparent) {
            std::memcpy(to, from, std::size_t(count));
        } else {
            for (int k = 0; k < count; ++k)
                if (from[k] != 0) to[k] = from[k];
        }
    }
}

void put_text(IndexedImage& target, int x, int y, const std::string& text, std::uint8_t colour,
              std::uint8_t background) {
    const std::uint8_t* font = font_8x8();
    static constexpr std::uint8_t blank[8] = {};
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto code = static_cast<std::uint8_t>(text[k]);
        // Codes 128 and above draw a blank cell. Each glyph byte is one row, with its top bit as
        // the leftmost pixel.
        const std::uint8_t* glyph = code < 128 ? font + code * 8 : blank;
        const int cell_x = x + 8 * static_cast<int>(k);
        for (int i = 0; i < 8; ++i) {
            const int py = y + i;
            if (py < 0 || py >= target.height) continue;
            for (int j = 0; j < 8; ++j) {
                const int px = cell_x + j;
                if (px < 0 || px >= target.width) continue;
                // Every pixel of the cell is written, background included, so the text hides
                // whatever was under it.
                target.pixels[std::size_t(py) * target.width + px] =
                    (glyph[i] & (0x80 >> j)) ? colour : background;
            }
        }
    }
}

}  // namespace companion

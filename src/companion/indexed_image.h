#pragma once
// Pictures of palette indices with 8-bit colours, as the tool reads and writes
// them in PNG files, and the conversion between the sprite files' 6-bit
// palettes and 8-bit colours.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/sprite_format.h"

namespace companion {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

using Palette8 = std::array<Rgb, 256>;

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width x height, top row first
    Palette8 palette{};
    int transparent_index = -1;  // 0..255: that entry is written fully transparent

    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// A blank picture of one colour.
IndexedImage blank_image(int width, int height, std::uint8_t colour = 0);

// A 6-bit component widened as the display shows it: 0 stays 0, 63 becomes 255.
constexpr std::uint8_t widen_component(std::uint8_t six_bit) {
    six_bit &= 0x3F;
    return static_cast<std::uint8_t>(six_bit << 2 | six_bit >> 4);
}
// The nearest 6-bit component; gives back every widened value exactly.
constexpr std::uint8_t narrow_component(std::uint8_t eight_bit) {
    return static_cast<std::uint8_t>((eight_bit * 63 + 127) / 255);
}

// The interface greys the editor keeps in entries 252..255 whatever the tile
// set holds there: text, outline and light edge, window face, dark edge.
constexpr std::uint8_t interface_text_colour = 252;
constexpr std::uint8_t interface_face_colour = 254;
constexpr std::array<std::uint8_t, 4> interface_greys = {63, 50, 40, 30};

// The sprite file's palette widened to 8 bits.
Palette8 widened_palette(const formats::PaletteBytes& palette);
// The same with entries 252..255 as the editor shows them: the interface greys.
Palette8 displayed_palette(const formats::PaletteBytes& palette);

// Copies the image opaque or with colour 0 transparent to (x, y), cut to the
// picture.
void put_image(IndexedImage& target, const formats::Image& image, int x, int y, bool zero_transparent);

// Text in the kit's 8 x 8 font, glyph pixels in `colour` and the rest of each
// cell in `background`, cut to the picture, as the editor draws numbers.
void put_text(IndexedImage& target, int x, int y, const std::string& text, std::uint8_t colour,
              std::uint8_t background);

}  // namespace companion

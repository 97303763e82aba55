#pragma once
// Images as blocks and sprite files store them, and block files (BLK).
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/read_result.h"

namespace formats {

// Width, height and row-major pixels, top row first. On disk: width and
// height as 16-bit words, then the pixels.
struct Image {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<std::uint8_t> pixels;  // width x height

    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    bool operator==(const Image&) const = default;
};

// A block file is one image record; refuses bytes shorter than 4 + w x h.
ReadResult<Image> read_block(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> write_block(const Image& image);

}  // namespace formats

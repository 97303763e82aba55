#pragma once
// PNG files in and out, through libpng: any PNG is read as RGBA (and, when it
// is palette-based, also as its indices and palette); pictures are written as
// 8-bit indexed PNGs.
#include <cstdint>
#include <span>
#include <vector>

#include "companion/indexed_image.h"
#include "formats/read_result.h"

namespace companion {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> rgba;  // every PNG, width x height
    // Palette-based PNGs only: the index of every pixel and the palette with
    // the transparency of each entry.
    bool indexed = false;
    std::vector<std::uint8_t> indices;
    std::vector<Rgba> palette;
};

// Refuses what libpng refuses, with its reason ("Not a PNG file"), and a
// picture of more than formats::max_picture_pixels pixels, whatever its shape.
formats::ReadResult<PngPicture> read_png(std::span<const std::uint8_t> bytes);

// An 8-bit indexed PNG of all 256 palette entries; empty when libpng failed.
std::vector<std::uint8_t> write_png(const IndexedImage& image);

}  // namespace companion

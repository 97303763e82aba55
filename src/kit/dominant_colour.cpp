/*
 * Counts the colours of at most the top-left 16 x 16 pixels in a 256-entry histogram and returns
 * the most frequent; a 40 x 8 tile samples 16 columns of 8 rows.
 */
#include "kit/dominant_colour.h"

#include <algorithm>
#include <array>

namespace {
constexpr int sampled_size = 16;
}

std::uint8_t dominant_colour(std::uint16_t width, std::uint16_t height,
                             std::span<const std::uint8_t> pixels) {
    const int columns = std::min<int>(width, sampled_size);
    const int rows = std::min<int>(height, sampled_size);
    if (columns == 0 || rows == 0 || pixels.size() < std::size_t(width) * height) return 0;

    std::array<int, 256> counts{};
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) ++counts[pixels[std::size_t(y) * width + x]];

    int best = 0;
    int best_count = 0;
    for (int colour = 0; colour < 256; ++colour) {
        // Using >= lets a later, higher colour with an equal count take over.
        if (counts[colour] >= best_count) {
            best = colour;
            best_count = counts[colour];
        }
    }
    return static_cast<std::uint8_t>(best);
}

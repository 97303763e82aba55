#pragma once
// The dominant colour of a tile: the colour MAP mode paints its cells in. One
// definition for the editor's colour analysis and the companion tool.
#include <cstdint>
#include <span>

// The most frequent colour of the image's top-left 16 x 16 pixels (only those
// the image has); among equal counts the highest colour wins. An image without
// pixels, or whose pixels are fewer than width x height, is black.
std::uint8_t dominant_colour(std::uint16_t width, std::uint16_t height, std::span<const std::uint8_t> pixels);

/*
 * Colour lookups and drawing primitives for tile and object pictures, all of which write through
 * Image::set. shade and grey clamp their step, so callers can offset from a base shade without
 * leaving the family. fill_rect and line walk inclusive bounds, while disc, ellipse and
 * shaded_ball test the centre of every pixel in the image against the shape. noise and shaded_ball
 * draw their variation from a Random owned by the caller. outline reads a copy, so it sees the
 * image only as it was before the call.
 */
#pragma once
// Pixel-art helpers for tiles and objects: the colour families of the sample
// palette and a few shapes drawn straight into an Image.
#include <cmath>

#include "make_data.h"

namespace make_data {

// Colour families of the sample palette: 16 shades each, darkest first,
// from entry 16 on; entries 1..15 are greys, 240..251 single colours.
enum Family : int {
    grass,
    forest,
    water,
    sand,
    wood,
    dirt,
    red,
    stone,
    straw,
    slate,
    purple,
    pink,
    yellow,
    skin,
    family_count
};
constexpr std::uint8_t ice_light = 240, ice = 241, lava_dark = 242, lava = 243, lava_bright = 244, snow = 245,
                       white = 246, deep_water = 247, teal = 248, brick = 249, brick_dark = 250, gold = 251;

// Family f, step k maps to 16 + 16f + k; e.g. water step 5 is 53. Steps outside 0 to 15 are
// clamped to the ends.
inline std::uint8_t shade(Family family, int k) {
    if (k < 0) k = 0;
    if (k > 15) k = 15;
    return static_cast<std::uint8_t>(16 + family * 16 + k);
}
// Clamped to 1 to 15, so a grey never yields colour 0.
inline std::uint8_t grey(int k) {
    if (k < 1) k = 1;
    if (k > 15) k = 15;
    return static_cast<std::uint8_t>(k);
}

inline void fill_rect(Image& img, int x1, int y1, int x2, int y2, std::uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) img.set(x, y, colour);
}
// Integer Bresenham: err tracks the distance from the ideal line, and on a diagonal step both
// tests pass so x and y move together. Both end points are drawn.
inline void line(Image& img, int x1, int y1, int x2, int y2, std::uint8_t colour) {
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1, err = dx + dy;
    for (;;) {
        img.set(x1, y1, colour);
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}
inline void disc(Image& img, double cx, double cy, double r, std::uint8_t colour) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Tests each pixel's centre, so a disc of radius 1 at (8, 8) covers the four pixels
            // with x and y in 7 to 8.
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r) img.set(x, y, colour);
        }
}
inline void ellipse(Image& img, double cx, double cy, double rx, double ry, std::uint8_t colour) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) img.set(x, y, colour);
        }
}
// A ball lit from the upper left: shades base-4 .. base+3 of the family, with
// a little dither so foliage and stones look rough.
inline void shaded_ball(Image& img, double cx, double cy, double rx, double ry, Family family, int base,
                        Random& rng) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            double d = dx * dx + dy * dy;
            if (d > 1.0) continue;
            // Brightest toward the upper left: at dx = -0.6, dy = -0.8 on the rim, light is 3 - 2
            // = 1; at the centre it is 0; on the opposite rim it falls to -5. rng.below(3) - 1 is
            // then added, and shade clamps the result.
            double light = -(dx * 0.6 + dy * 0.8) * 3.0 - d * 2.0;
            int k = base + static_cast<int>(std::lround(light)) + (rng.below(3) - 1);
            img.set(x, y, shade(family, k));
        }
}
inline void noise(Image& img, Family family, int low, int high, Random& rng) {
    for (auto& p : img.pixels) p = shade(family, low + rng.below(high - low + 1));
}
inline void outline(Image& img, std::uint8_t colour) {
    Image copy = img;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Only empty pixels (colour 0) with a filled 4-neighbour become outline. Reading from
            // copy keeps new outline pixels from spreading it further.
            if (copy.at(x, y) != 0) continue;
            bool near = false;
            for (int d = 0; d < 4 && !near; ++d) {
                int nx = x + (d == 0) - (d == 1), ny = y + (d == 2) - (d == 3);
                if (nx >= 0 && ny >= 0 && nx < img.width && ny < img.height && copy.at(nx, ny) != 0)
                    near = true;
            }
            if (near) img.set(x, y, colour);
        }
}

}  // namespace make_data

// The sample tile palette (entries 0..251), and the display colours the
// interface pictures are shown with.
#include <algorithm>

#include "art.h"

namespace make_data {

namespace {
struct Rgb {
    int r, g, b;
};
// The full-strength colour of each family (6-bit components).
constexpr Rgb family_colours[family_count] = {
    {22, 46, 12},  // grass
    {9, 30, 14},   // forest
    {12, 30, 54},  // water
    {58, 50, 30},  // sand
    {42, 26, 12},  // wood
    {36, 27, 17},  // dirt
    {54, 16, 11},  // red
    {36, 37, 40},  // stone
    {57, 46, 18},  // straw
    {24, 29, 40},  // slate
    {40, 18, 50},  // purple
    {62, 28, 46},  // pink
    {63, 55, 10},  // yellow
    {60, 44, 32},  // skin
};
// Fixed colours for entries 240..251, taken as they stand.
constexpr Rgb extra_colours[12] = {
    {44, 58, 63}, {26, 48, 58}, {30, 4, 2},   {60, 20, 4},  {63, 50, 12}, {58, 60, 63},
    {63, 63, 63}, {4, 10, 30},  {10, 40, 40}, {46, 18, 12}, {30, 10, 8},  {63, 48, 8},
};
// Clamps to 0..63 and rounds to the nearest step: 62.6 gives 63, -1 gives 0.
std::uint8_t clamp63(double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 63.0) + 0.5); }
}  // namespace

Palette tile_palette() {
    Palette p{};
    // Entries 1..15 form a grey ramp k * 4 + 3, from 7 to 63; entry 0 stays black.
    for (int k = 1; k <= 15; ++k)
        for (int c = 0; c < 3; ++c) p[k * 3 + c] = static_cast<std::uint8_t>(k * 4 + 3);
    for (int f = 0; f < family_count; ++f) {
        const Rgb base = family_colours[f];
        for (int k = 0; k < 16; ++k) {
            double r, g, b;
            // Shades 0..11 scale the base from 28% to full: grass shade 0 is (22, 46, 12) * 0.28,
            // giving (6, 13, 3).
            if (k <= 11) {
                double t = 0.28 + 0.72 * k / 11.0;
                r = base.r * t, g = base.g * t, b = base.b * t;
            } else {
                // Shades 12..15 blend toward white by (k - 11) / 6, so shade 15 goes two thirds of
                // the way and never reaches pure white.
                double t = (k - 11) / 6.0;
                r = base.r + (63 - base.r) * t, g = base.g + (63 - base.g) * t,
                b = base.b + (63 - base.b) * t;
            }
            // The slot comes from shade(), the same mapping the drawing code uses to pick colours.
            int index = shade(static_cast<Family>(f), k);
            p[index * 3] = clamp63(r), p[index * 3 + 1] = clamp63(g), p[index * 3 + 2] = clamp63(b);
        }
    }
    for (int e = 0; e < 12; ++e) {
        int index = 240 + e;
        p[index * 3] = static_cast<std::uint8_t>(extra_colours[e].r);
        p[index * 3 + 1] = static_cast<std::uint8_t>(extra_colours[e].g);
        p[index * 3 + 2] = static_cast<std::uint8_t>(extra_colours[e].b);
    }
    return p;  // 252..255 stay zero: the editor keeps its interface greys there
}

Palette interface_palette() {
    Palette p = tile_palette();
    // Entries 252..255 get greys 63, 50, 40 and 30, only for viewing the pictures.
    const int greys[4] = {63, 50, 40, 30};
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 3; ++c) p[(252 + k) * 3 + c] = static_cast<std::uint8_t>(greys[k]);
    return p;
}

Palette title_palette() {
    Palette p{};
    // Only entries 1..15 are set, as a brightening grey ramp; every other entry stays black.
    const int ramp[15] = {5, 10, 15, 20, 25, 30, 35, 39, 43, 47, 51, 54, 57, 60, 63};
    for (int k = 1; k <= 15; ++k)
        for (int c = 0; c < 3; ++c) p[k * 3 + c] = static_cast<std::uint8_t>(ramp[k - 1]);
    return p;
}

}  // namespace make_data

/*
 * A Palette stores 256 entries as 768 consecutive bytes, three per entry; set_rgb writes one entry
 * into a Palette, and the other calls work on an entry range.
 */
#pragma once
// Palettes of 256 (red, green, blue) entries, 0..63 each, and fades.
#include <array>
#include <cstdint>

using Palette = std::array<std::uint8_t, 768>;

void set_rgb(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue, Palette& palette);
void set_palette_range(std::uint16_t first, std::uint16_t last, const Palette& palette);
void wait_retrace();
void fade_in(std::int16_t first, std::int16_t last, const Palette& palette, std::uint8_t delay);
void fade_out(std::int16_t first, std::int16_t last, const Palette& palette, std::uint8_t delay);

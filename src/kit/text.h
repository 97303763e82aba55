#pragma once
// Text in the 8 x 8 font of code page 437, one character every 8 pixels.
#include <cstdint>
#include <string_view>

// 8 bytes per code 0..127, top row first, bit 7 the leftmost pixel.
const std::uint8_t* font_8x8();

void draw_char(std::uint8_t code, std::int16_t x, std::int16_t y);
void draw_text(std::int16_t x, std::int16_t y, std::string_view text);
void set_text_colour(std::uint8_t colour);
void set_text_background(std::uint8_t colour);
void set_text_mode(std::uint8_t mode);

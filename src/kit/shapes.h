#pragma once
// Lines, outlines, bars, filled circles, flood fill and the bevelled window,
// in the current colour on the current page, under the clip rectangle.
#include <cstdint>

void draw_line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void draw_rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void fill_bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void fill_circle(std::int16_t xc, std::int16_t yc, std::int16_t r);
void flood_fill(std::int16_t x, std::int16_t y);
void draw_window(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t light,
                 std::uint8_t face, std::uint8_t shadow);

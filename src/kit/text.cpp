// Text in the 8 x 8 code page 437 font: one 8 x 8 cell per byte, cut by the clip
// rectangle pixel by pixel.
#include "kit/text.h"

#include "kit/page.h"

// The font covers codes 0..127; codes 128..255 draw a cell with no glyph bits
// (blank in the current mode), so every byte still takes its 8 pixels.
void draw_char(std::uint8_t code, std::int16_t x_in, std::int16_t y_in) {
    const DrawBounds b = draw_bounds();
    if (b.empty()) return;
    const KitSettings& s = kit_settings();
    const bool draw_glyph = s.text_mode != 1;
    const bool draw_ground = s.text_mode != 0;
    static constexpr std::uint8_t blank[8] = {};
    const std::uint8_t* glyph = code < 128 ? font_8x8() + code * 8 : blank;
    std::uint8_t* page = current_page();
    const int x = x_in, y = y_in;
    // Only the columns of the cell inside the bounds are visited.
    const int j_first = x < b.x1 ? b.x1 - x : 0;
    const int j_last = x + 7 > b.x2 ? b.x2 - x : 7;
    for (int i = 0; i < 8; ++i) {
        const int py = y + i;
        if (py < b.y1 || py > b.y2) continue;
        std::uint8_t* row = page + py * page_width;
        const std::uint8_t bits = glyph[i];
        for (int j = j_first; j <= j_last; ++j) {
            const int px = x + j;
            if (bits & (0x80 >> j)) {
                if (draw_glyph) row[px] = s.text_colour;
            } else if (draw_ground) {
                row[px] = s.text_background;
            }
        }
    }
}

void draw_text(std::int16_t x, std::int16_t y, std::string_view text) {
    // Cells that start right of any page column can never be seen.
    for (std::size_t k = 0; k < text.size() && k < 255; ++k) {
        const int cx = x + 8 * static_cast<int>(k);
        if (cx > page_width) break;
        draw_char(static_cast<std::uint8_t>(text[k]), static_cast<std::int16_t>(cx), y);
    }
}

void set_text_colour(std::uint8_t colour) { kit_settings().text_colour = colour; }
void set_text_background(std::uint8_t colour) { kit_settings().text_background = colour; }
void set_text_mode(std::uint8_t mode) { kit_settings().text_mode = mode; }

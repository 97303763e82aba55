// The picture the display shows: mode 13h through the DAC, or the 80 x 25
// text screen drawn with the 8 x 16 font.
#include <array>
#include <cstdint>

#include "platform/display.h"
#include "platform/font_8x16.h"
#include "platform/text_screen.h"

namespace platform {
namespace {

// Each text cell is 8 x 16 pixels, so 80 x 25 cells make a 640 x 400 picture.
constexpr int cell_width = 8;
constexpr int cell_height = 16;
// The cursor covers scanlines 14 and 15, the last two of each cell.
constexpr int cursor_first_line = 14;

struct Rgb {
    std::uint8_t r, g, b;
};

// The standard 16 colours of the colour text mode.
constexpr Rgb text_palette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// 6-bit DAC component to 8 bits, so 63 becomes 255 and 0 stays 0.
std::uint8_t widen(std::uint8_t v) {
    v &= 0x3F;
    // Repeating the top bits fills the low ones: 32 gives 128 | 2 = 130.
    return std::uint8_t(v << 2 | v >> 4);
}

void render_graphics(Picture& out) {
    out.width = screen_width;
    out.height = screen_height;
    Rgb colours[256];
    const Dac& d = dac();
    // The DAC holds three components per entry, so entry i starts at i * 3.
    for (int i = 0; i < 256; ++i) colours[i] = {widen(d[i * 3]), widen(d[i * 3 + 1]), widen(d[i * 3 + 2])};
    const std::uint8_t* page = screen_page();
    std::uint8_t* rgb = out.rgb;
    // Each page byte picks a palette entry, which is written out as three RGB bytes.
    for (int i = 0; i < page_size; ++i) {
        const Rgb c = colours[page[i]];
        *rgb++ = c.r;
        *rgb++ = c.g;
        *rgb++ = c.b;
    }
}

void render_text(Picture& out, bool blink_phase_on) {
    out.width = text_columns * cell_width;
    out.height = text_rows * cell_height;
    const std::uint8_t* font = font_8x16();
    const int stride = out.width * 3;
    const bool cursor_shown = text_cursor_visible();
    const int cursor_column = text_cursor_column();
    const int cursor_row = text_cursor_row();
    for (int row = 1; row <= text_rows; ++row) {
        for (int column = 1; column <= text_columns; ++column) {
            const TextCell cell = text_cell(column, row);
            const Rgb fg = text_palette[cell.attribute & 0x0F];
            // Bit 7 is the blink flag, so the background takes only three bits: 0x9E is yellow on
            // blue, blinking.
            const Rgb bg = text_palette[(cell.attribute >> 4) & 0x07];
            // In the off phase a blinking cell shows only its background.
            const bool hidden = (cell.attribute & 0x80) && !blink_phase_on;
            const bool cursor_here = cursor_shown && column == cursor_column && row == cursor_row;
            // The font has 16 bytes per character, one per scanline, with the leftmost pixel in
            // the high bit.
            const std::uint8_t* glyph = font + cell.character * cell_height;
            // Rows and columns count from 1, so cell (1, 1) starts at byte 0.
            std::uint8_t* top = out.rgb + (row - 1) * cell_height * stride + (column - 1) * cell_width * 3;
            for (int line = 0; line < cell_height; ++line) {
                std::uint8_t bits = hidden ? 0 : glyph[line];
                // The cursor lines are drawn solid in the foreground colour, even over a
                // blinked-out cell.
                if (cursor_here && line >= cursor_first_line) bits = 0xFF;
                std::uint8_t* p = top + line * stride;
                for (int x = 0; x < cell_width; ++x) {
                    const Rgb c = (bits & (0x80 >> x)) ? fg : bg;
                    *p++ = c.r;
                    *p++ = c.g;
                    *p++ = c.b;
                }
            }
        }
    }
}

}  // namespace

std::array<std::uint8_t, 3> text_mode_rgb(int index) {
    const Rgb c = text_palette[index & 0x0F];
    return {c.r, c.g, c.b};
}

void render_display(Picture& out, bool blink_phase_on) {
    // Graphics mode ignores the blink phase; every other mode is drawn as text.
    if (video_mode() == VideoMode::graphics)
        render_graphics(out);
    else
        render_text(out, blink_phase_on);
}

}  // namespace platform

/*
 * Tests draw_char and draw_text against the 8x8 font through the KitTest fixture. glyph_pixels
 * builds each glyph's expected pixels from the font rows, and the cases then check the text modes,
 * blank and solid cells, and clipping at the page edges and at the clip. Every check starts from a
 * page cleared to a known colour and compares pixels by colour.
 */
#include "kit/text.h"

#include <string>

#include "kit_fixture.h"

using Pixels = std::set<std::pair<int, int>>;

namespace {
// The pixels of a glyph whose bits are 1, placed at (x, y).
Pixels glyph_pixels(std::uint8_t code, int x, int y) {
    Pixels p;
    // Row i of a glyph is font byte code * 8 + i, and bit 0x80 is the leftmost column.
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            if (font_8x8()[code * 8 + i] & (0x80 >> j)) p.insert({x + j, y + i});
    return p;
}
}  // namespace

TEST_F(KitTest, TextModes) {
    struct Case {
        std::uint8_t mode;
        bool glyph_drawn;
        bool ground_drawn;
    };
    // Mode 0 draws only glyph bits, mode 1 only the background, and 2, 3 and 200 draw both.
    const Case cases[] = {
        {0, true, false}, {1, false, true}, {2, true, true}, {3, true, true}, {200, true, true}};
    const Pixels a = glyph_pixels('A', 16, 24);
    ASSERT_FALSE(a.empty());
    for (const Case& c : cases) {
        clear_page(9);
        set_text_mode(c.mode);
        set_text_colour(4);
        set_text_background(5);
        draw_char('A', 16, 24);
        // Scans a 16 x 16 area round the cell to prove nothing outside the 8 x 8 cell changes.
        for (int y = 20; y < 36; ++y)
            for (int x = 12; x < 28; ++x) {
                const bool in_cell = x >= 16 && x < 24 && y >= 24 && y < 32;
                const bool bit = a.count({x, y}) > 0;
                int expected = 9;
                if (in_cell && bit && c.glyph_drawn) expected = 4;
                if (in_cell && !bit && c.ground_drawn) expected = 5;
                EXPECT_EQ(at(x, y), expected) << "mode " << int(c.mode) << " at " << x << "," << y;
            }
    }
}

TEST_F(KitTest, BlankAndSolidCells) {
    struct Case {
        std::uint8_t mode, fg, bg;
        std::uint8_t code;
        int changed;  // pixels of the cell that change on a page of 9
    };
    // A space in mode 0 changes nothing; with equal foreground and background colours, any glyph
    // gives a solid cell of 64 pixels.
    const Case cases[] = {
        {0, 4, 5, ' ', 0},
        {2, 4, 5, ' ', 64},
        {1, 4, 5, ' ', 64},
        {2, 4, 4, 'W', 64},
        {2, 4, 4, '#', 64},
        // Codes 128..255 draw a cell without glyph bits.
        {0, 4, 5, 200, 0},
        {2, 4, 5, 200, 64},
    };
    for (const Case& c : cases) {
        clear_page(9);
        set_text_mode(c.mode);
        set_text_colour(c.fg);
        set_text_background(c.bg);
        draw_char(c.code, 100, 100);
        int changed = 0;
        // Counts every page byte that differs from the cleared colour 9.
        for (int i = 0; i < page_bytes; ++i) changed += page[i] != 9;
        EXPECT_EQ(changed, c.changed) << int(c.code) << " mode " << int(c.mode);
        if (c.changed == 64 && c.fg == c.bg) {
            for (const auto& [x, y] : rect(100, 100, 107, 107)) EXPECT_EQ(at(x, y), c.fg);
        }
    }
    // The space glyph's first row has no bits set.
    EXPECT_EQ(font_8x8()[' ' * 8], 0);
}

TEST_F(KitTest, DrawTextCellsAndClipping) {
    set_text_mode(2);
    set_text_colour(1);
    set_text_background(2);
    draw_text(0, 0, "");
    EXPECT_TRUE(painted().empty());
    // Forty cells of 8 pixels fill exactly the 320-pixel width.
    draw_text(0, 8, std::string(40, 'x'));
    EXPECT_EQ(painted(), rect(0, 8, 319, 15));
    clear_page(0);
    // From x = 316 only the left 4 columns of the first character show.
    draw_text(316, 50, "MMM");
    EXPECT_EQ(painted(), rect(316, 50, 319, 57));
    clear_page(0);
    draw_text(-4, -4, "Hi");
    // The cells span x -4..11 and rows -4..3, so only x 0..11 and rows 0..3 are left on the page.
    EXPECT_EQ(painted(), rect(0, 0, 11, 3));
    // Every byte is one cell, control characters included.
    clear_page(0);
    draw_text(0, 0, std::string("\n\t\0x", 4));
    // Four bytes give four cells, 32 columns, so newline, tab and NUL are drawn like any other
    // byte.
    EXPECT_EQ(painted(), rect(0, 0, 31, 7));
    clear_page(0);
    set_clip(0, 8, 319, 167);
    draw_text(0, 4, "ABCDEFGHIJ");
    // With the clip top at 8, the row drawn at y = 4 keeps only its rows 8..11 across ten cells, x
    // 0..79.
    EXPECT_EQ(painted(), rect(0, 8, 79, 11));
}

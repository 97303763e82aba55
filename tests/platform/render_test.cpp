// What the display shows: mode 13h through the DAC, text mode with the 8 x 16
// font, blinking and the cursor.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/font_8x16.h"
#include "platform/text_screen.h"

namespace {

struct Colour {
    int r, g, b;
    bool operator==(const Colour&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Colour& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class RenderTest : public ::testing::Test {
protected:
    // Each test starts from a fresh platform with default settings.
    void SetUp() override { platform::reset_platform({}); }

    // render_display sets picture_'s size and writes three bytes per pixel into buffer_. The
    // buffer is large enough for the 640 x 400 text picture, and any byte it leaves unwritten
    // keeps 0xEE.
    void render(bool blink_phase_on = true) {
        picture_.rgb = buffer_.data();
        platform::render_display(picture_, blink_phase_on);
    }
    Colour at(int x, int y) const {
        // Uses the width of the last render, so it must follow render().
        const std::uint8_t* p = buffer_.data() + (y * picture_.width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // The first lit pixel of a glyph row, as (x offset in the cell, line).
    static std::pair<int, int> lit_pixel(std::uint8_t code) {
        // Each glyph takes 16 bytes, one per line, with the leftmost pixel in the top bit.
        const std::uint8_t* glyph = platform::font_8x16() + code * 16;
        for (int line = 0; line < 16; ++line)
            for (int x = 0; x < 8; ++x)
                if (glyph[line] & (0x80 >> x)) return {x, line};
        return {-1, -1};
    }

    std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(640 * 400 * 3, 0xEE);
    platform::Picture picture_;
};

const Colour black{0, 0, 0}, blue{0, 0, 0xAA}, red{0xAA, 0, 0}, grey{0xAA, 0xAA, 0xAA},
    yellow{0xFF, 0xFF, 0x55}, white{0xFF, 0xFF, 0xFF};

TEST_F(RenderTest, GraphicsPixelsGoThroughTheDacWidenedToEightBits) {
    platform::set_graphics_screen();
    const std::uint8_t entries[] = {63, 0, 32, 1, 62, 16};
    platform::load_dac_block(5, 2, entries);
    std::uint8_t* page = platform::screen_page();
    page[0] = 5;
    page[319] = 6;
    page[199 * 320 + 319] = 5;
    render();
    EXPECT_EQ(picture_.width, 320);
    EXPECT_EQ(picture_.height, 200);
    // Components widen from 6 to 8 bits: 63 becomes 255, 32 becomes 130, 1 becomes 4, 62 becomes
    // 251 and 16 becomes 65.
    EXPECT_EQ(at(0, 0), (Colour{255, 0, 130}));
    EXPECT_EQ(at(319, 0), (Colour{4, 251, 65}));
    EXPECT_EQ(at(319, 199), (Colour{255, 0, 130}));
    EXPECT_EQ(at(1, 0), black);  // cleared memory, entry 0 of the default palette
}

TEST_F(RenderTest, TextCellsUseTheFontAndTheSixteenColours) {
    platform::set_text_screen();
    platform::set_text_colours(14, false, 1);
    platform::place_text_cursor(3, 2);
    platform::write_text("A");
    render();
    EXPECT_EQ(picture_.width, 640);
    EXPECT_EQ(picture_.height, 400);
    // place_text_cursor takes the column then the row, both counted from 1, so (3, 2) is the cell
    // at x 16, y 16.
    const int left = 2 * 8, top = 1 * 16;
    const auto [x, line] = lit_pixel('A');
    ASSERT_GE(x, 0);
    EXPECT_EQ(at(left + x, top + line), yellow);
    EXPECT_EQ(at(left, top), blue);  // the top line of 'A' is empty
    EXPECT_EQ(at(0, 0), black);      // a cleared cell: light grey on black
}

TEST_F(RenderTest, BlinkingTextShowsOnlyItsBackgroundInTheOffPhase) {
    platform::set_text_screen();
    // Foreground 15 blinks over background 4: the lit pixel is white in the on phase and red in
    // the off phase.
    platform::set_text_colours(15, true, 4);
    platform::place_text_cursor(1, 5);
    platform::write_text("X");
    const auto [x, line] = lit_pixel('X');
    ASSERT_GE(x, 0);
    // Column 1 starts at x 0, and row 5 starts at 4 * 16.
    const int px = x, py = 4 * 16 + line;
    render(true);
    EXPECT_EQ(at(px, py), white);
    render(false);
    EXPECT_EQ(at(px, py), red);
}

TEST_F(RenderTest, VisibleCursorIsAnUnderlineOnTheLastTwoLines) {
    platform::set_text_screen();
    platform::set_text_cursor_shape(6, 7);
    platform::place_text_cursor(10, 3);
    ASSERT_TRUE(platform::text_cursor_visible());
    const int column = platform::text_cursor_column(), row = platform::text_cursor_row();
    const int left = (column - 1) * 8, top = (row - 1) * 16;
    render();
    EXPECT_EQ(at(left, top + 13), black);
    EXPECT_EQ(at(left, top + 14), grey);
    EXPECT_EQ(at(left + 7, top + 15), grey);

    // A start value of 0x20 hides the cursor.
    platform::set_text_cursor_shape(0x20, 0);
    render();
    EXPECT_EQ(at(left, top + 15), black);
}

}  // namespace

/*
 * Checks the text screen through its free functions: 80 by 25 cells numbered from 1, a window that
 * confines writing, clearing and cursor placement, attributes built from the chosen colours, and
 * line input read from keys queued beforehand with push_key. It also covers the rule that finished
 * lines go to standard output until graphics is first shown. Each test starts from the fixture's
 * platform with a fresh text screen.
 */
#include "platform/text_screen.h"

#include <string>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "support/platform_fixture.h"

namespace platform {
namespace {

class TextScreenTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        set_text_screen();
    }
    // text_row is a 0-based string, so column c of the screen is character c - 1.
    static std::string row_start(int row, std::size_t length) { return text_row(row).substr(0, length); }
    // Each character is queued as the key with that code, ready for read_text_line.
    static void type(const std::string& keys) {
        for (char c : keys) push_key(static_cast<std::uint8_t>(c));
    }
};

// All earlier window, colour, cursor-shape and text changes must be undone by set_text_screen,
// including the colours used by later writes.
TEST_F(TextScreenTest, SetTextScreenClearsEverythingAndShowsTheCursor) {
    write_text_line("junk");
    set_text_window(5, 5, 10, 10);
    set_text_colours(14, true, 3);
    set_text_cursor_shape(0x20, 0);
    set_text_screen();
    EXPECT_EQ(video_mode(), VideoMode::text);
    EXPECT_EQ(text_row(1), std::string(80, ' '));
    EXPECT_EQ(text_cell(1, 1).attribute, 0x07);
    EXPECT_EQ(text_cursor_column(), 1);
    EXPECT_EQ(text_cursor_row(), 1);
    EXPECT_TRUE(text_cursor_visible());
    write_text("A");
    EXPECT_EQ(text_cell(1, 1).attribute, 0x07);
}

TEST_F(TextScreenTest, AttributeHoldsForegroundBackgroundAndBlink) {
    // The attribute is blink in 0x80, background times 16 and foreground in the low four bits. 15
    // with blink on 1 gives 0x80 + 0x10 + 0x0F = 0x9F; 4 on 3 without blink gives 0x34.
    set_text_colours(15, true, 1);
    write_text("x");
    EXPECT_EQ(text_cell(1, 1).character, 'x');
    EXPECT_EQ(text_cell(1, 1).attribute, 0x9F);
    set_text_colours(4, false, 3);
    write_text("y");
    EXPECT_EQ(text_cell(2, 1).attribute, 0x34);
}

TEST_F(TextScreenTest, FieldWidthRightAlignsAndLongTextIsWrittenWhole) {
    struct Case {
        const char* text;
        int width;
        const char* expected;
    };
    // A width larger than the text pads on the left, and a shorter width does not cut the text. In
    // every case the cursor ends just after what was written.
    const Case cases[] = {
        {"DEMO.ZMP", 12, "    DEMO.ZMP"},
        {"ABC", 0, "ABC"},
        {"ABCDEF", 3, "ABCDEF"},
        {"", 4, "    "},
    };
    int row = 1;
    for (const Case& c : cases) {
        place_text_cursor(1, row);
        write_text(c.text, c.width);
        EXPECT_EQ(row_start(row, std::string(c.expected).size()), c.expected) << c.text;
        EXPECT_EQ(text_cursor_column(), 1 + static_cast<int>(std::string(c.expected).size()));
        ++row;
    }
}

TEST_F(TextScreenTest, WindowConfinesOutputWrapsAndScrolls) {
    // Columns 11..15 and rows 3..4. substr(10, 5) is that window's part of a row.
    set_text_window(11, 3, 15, 4);  // 5 columns, 2 rows
    write_text_line("one");
    write_text_line("two");
    // "one" is written on row 3 and "two" on row 4. The newline after "two" scrolls the window, so
    // "two" moves up to row 3 and the cursor sits at the start of row 4.
    EXPECT_EQ(text_row(3).substr(10, 5), "two  ");  // "one" scrolled away
    EXPECT_EQ(text_cursor_column(), 11);
    EXPECT_EQ(text_cursor_row(), 4);
    // Starting at column 11 of row 4, "abcde" fills that row. Wrapping scrolls it up to row 3, and
    // "fg" starts a fresh row 4.
    write_text("abcdefg");  // wraps after column 15
    EXPECT_EQ(text_row(3).substr(10, 5), "abcde");
    EXPECT_EQ(text_row(4).substr(10, 5), "fg   ");
    EXPECT_EQ(text_row(4).substr(0, 10), std::string(10, ' '));  // nothing outside
    EXPECT_EQ(text_row(5), std::string(80, ' '));
}

TEST_F(TextScreenTest, ClearTextFillsOnlyTheWindowInTheCurrentBackground) {
    write_text("outside");
    set_text_window(3, 2, 6, 3);
    set_text_colours(7, false, 1);
    // 0x17 is background 1 under foreground 7. The cell at column 7 is outside the window and
    // keeps the default 0x07, and the cursor goes to the window's top left.
    clear_text();
    EXPECT_EQ(text_cell(3, 2).attribute, 0x17);
    EXPECT_EQ(text_cell(6, 3).attribute, 0x17);
    EXPECT_EQ(text_cell(7, 3).attribute, 0x07);
    EXPECT_EQ(row_start(1, 7), "outside");
    EXPECT_EQ(text_cursor_column(), 3);
    EXPECT_EQ(text_cursor_row(), 2);
}

TEST_F(TextScreenTest, CursorPlacementIsRelativeToTheWindow) {
    // A one-row window on the bottom line, so cursor row 1 is screen row 25.
    set_text_window(1, 25, 40, 25);
    place_text_cursor(1, 1);
    EXPECT_EQ(text_cursor_row(), 25);
    write_text("Filename: ");
    EXPECT_EQ(row_start(25, 10), "Filename: ");
}

TEST_F(TextScreenTest, InvalidWindowsAndCellsAreIgnored) {
    // Column 0, a left edge past the right edge, and edges beyond 80 by 25 are each refused, so
    // the full-screen window stays. Cells and rows off the screen read as a blank and an empty
    // row.
    set_text_window(0, 1, 80, 25);
    set_text_window(10, 1, 5, 25);
    set_text_window(1, 1, 81, 26);
    write_text_line("full width");
    EXPECT_EQ(row_start(1, 10), "full width");
    EXPECT_EQ(text_cell(0, 1).character, ' ');
    EXPECT_EQ(text_cell(81, 25).character, ' ');
    EXPECT_EQ(text_row(26), "");
}

TEST_F(TextScreenTest, CursorShapeHidesWithStartLine20h) {
    set_text_cursor_shape(0x20, 0);
    EXPECT_FALSE(text_cursor_visible());
    set_text_cursor_shape(6, 7);
    EXPECT_TRUE(text_cursor_visible());
}

TEST_F(TextScreenTest, ReadTextLineEchoesEditsAndIgnoresExtendedKeys) {
    // All keys are queued before the read. Backspace removes the "x", extended key 72 and Esc add
    // nothing, and Return ends the line. The echo goes after the prompt and the cursor moves on to
    // the next row.
    type("dex");
    push_key(8);  // Backspace
    push_extended_key(72);
    type("mo.zmp");
    push_key(27);  // Esc is no character of a line
    push_key(13);
    write_text("Name: ");
    EXPECT_EQ(read_text_line(), "demo.zmp");
    EXPECT_EQ(row_start(1, 14), "Name: demo.zmp");
    EXPECT_EQ(text_cursor_row(), 2);
    EXPECT_EQ(text_cursor_column(), 1);
}

TEST_F(TextScreenTest, BackspaceStopsAtTheStartOfTheLine) {
    // The two Backspaces cannot erase the "> " written before the read began.
    write_text("> ");
    push_key(8);
    push_key(8);
    type("a");
    push_key(13);
    EXPECT_EQ(read_text_line(), "a");
    EXPECT_EQ(row_start(1, 3), "> a");
}

TEST_F(TextScreenTest, BackspaceCrossesAWrappedRow) {
    // In a window 4 wide, "e" wraps to row 2. The first Backspace takes it and the second goes
    // back up to remove "d".
    set_text_window(1, 1, 4, 3);
    type("abcde");
    push_key(8);
    push_key(8);
    push_key(13);
    EXPECT_EQ(read_text_line(), "abc");
    EXPECT_EQ(row_start(1, 4), "abc ");
    EXPECT_EQ(row_start(2, 4), "    ");
}

TEST_F(TextScreenTest, LinesGoToStandardOutputUntilGraphicsIsFirstShown) {
    // "Detected" in a field of 10 gets two spaces of padding. "unfinished" never reaches standard
    // output, because no newline ends it before graphics is shown, and nothing written after
    // graphics goes there either.
    testing::internal::CaptureStdout();
    write_text("XMS ");
    write_text("Detected", 10);
    write_text_line();
    write_text_line("second");
    write_text("unfinished");
    set_graphics_screen();
    set_text_screen();
    write_text_line("after graphics");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "XMS   Detected\nsecond\n");
    EXPECT_EQ(row_start(1, 14), "after graphics");
}

TEST_F(TextScreenTest, AReadLineIsEchoedToStandardOutputBeforeGraphics) {
    // The typed text and its ending newline go to standard output after the prompt, as if written
    // by the program.
    testing::internal::CaptureStdout();
    write_text("? ");
    type("yes");
    push_key(13);
    read_text_line();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "? yes\n");
}

}  // namespace
}  // namespace platform

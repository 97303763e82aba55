/*
 * Keeps an 80 x 25 grid of character and attribute cells in one file-wide screen record, together
 * with a window, a cursor and the current attribute, and writes into it as a text console would.
 * Output goes cell by cell through put_character, which wraps and scrolls inside the window. While
 * the display has never shown graphics, the same text is gathered into a pending line and written
 * to standard output when the line ends. read_text_line polls the keyboard and edits its echoed
 * line in place.
 */
#include "platform/text_screen.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/display.h"
#include "platform/close_request.h"
#include "platform/keyboard.h"
#include "platform/service_reset.h"

namespace platform {
namespace {

// Foreground 7, background 0 and no blink, in the bit layout set_text_colours builds.
constexpr std::uint8_t default_attribute = 0x07;
// read_text_line drops further printable keys once the line holds this many characters.
constexpr std::size_t longest_line = 255;

struct TextScreen {
    // Row-major: cell (column, row) is at index (row - 1) * 80 + column - 1, so (1, 2) is index
    // 80.
    std::array<TextCell, text_columns * text_rows> cells{};
    // The window's edges are inclusive and absolute. It starts as the whole screen.
    int left = 1, top = 1, right = text_columns, bottom = text_rows;
    int column = 1, row = 1;  // absolute screen position of the cursor
    std::uint8_t attribute = default_attribute;
    int cursor_start = 6, cursor_end = 7;
    std::string pending_output;  // the unfinished line bound for standard output
};

TextScreen screen;

// There is no bounds check, so callers must keep column in 1..80 and row in 1..25.
TextCell& cell_at(int column, int row) {
    return screen.cells[static_cast<std::size_t>((row - 1) * text_columns + (column - 1))];
}

// Start-up messages reach a shell user too, as long as the display has
// never left text mode.
bool echoing() { return !graphics_ever_shown(); }

// Only the window's columns move. Cells outside it stay as they are, and the freed bottom row
// takes the current attribute.
void scroll_window_up() {
    for (int row = screen.top; row < screen.bottom; ++row)
        for (int column = screen.left; column <= screen.right; ++column)
            cell_at(column, row) = cell_at(column, row + 1);
    for (int column = screen.left; column <= screen.right; ++column)
        cell_at(column, screen.bottom) = TextCell{' ', screen.attribute};
}

// On the window's bottom row the contents scroll instead, and the cursor stays on that row.
void new_line() {
    screen.column = screen.left;
    if (screen.row >= screen.bottom)
        scroll_window_up();
    else
        ++screen.row;
}

// Writes one character at the cursor; past the window's right edge the
// cursor wraps to the next row, scrolling at the bottom.
void put_character(char character) {
    // Example: with the window's right edge at 80 and the cursor in column 80, the character lands
    // there and the cursor moves to the left edge of the next row.
    cell_at(screen.column, screen.row) = TextCell{static_cast<std::uint8_t>(character), screen.attribute};
    if (++screen.column > screen.right) new_line();
}

// The pending text is cleared even when nothing is echoed, so it cannot build up once graphics
// have been shown.
void flush_output_line() {
    if (echoing()) {
        screen.pending_output += '\n';
        std::fwrite(screen.pending_output.data(), 1, screen.pending_output.size(), stdout);
        std::fflush(stdout);
    }
    screen.pending_output.clear();
}

// At the window's top-left corner the cursor stays where it is.
void cursor_back() {
    if (screen.column > screen.left) {
        --screen.column;
    } else if (screen.row > screen.top) {
        --screen.row;
        screen.column = screen.right;
    }
}

}  // namespace

// This also drops any pending output line.
void detail::reset_text_screen() { screen = TextScreen{}; }

// The mode switch comes first. The fresh screen then takes over the pending text, so a line begun
// before the switch is still flushed whole.
void set_text_screen() {
    detail::enter_text_mode();
    std::string pending = std::move(screen.pending_output);
    screen = TextScreen{};
    screen.pending_output = std::move(pending);
}

void clear_text() {
    for (int row = screen.top; row <= screen.bottom; ++row)
        for (int column = screen.left; column <= screen.right; ++column)
            cell_at(column, row) = TextCell{' ', screen.attribute};
    screen.column = screen.left;
    screen.row = screen.top;
}

void set_text_window(int left, int top, int right, int bottom) {
    // An invalid rectangle is ignored, leaving both the window and the cursor unchanged.
    if (left < 1 || top < 1 || right > text_columns || bottom > text_rows || left > right || top > bottom)
        return;
    screen.left = left;
    screen.top = top;
    screen.right = right;
    screen.bottom = bottom;
    screen.column = left;
    screen.row = top;
}

// With the window's left edge at 11, column 5 gives absolute column 15. A column of 0 or 100 is
// clamped to the left or right edge.
void place_text_cursor(int column, int row) {
    screen.column = std::clamp(screen.left + column - 1, screen.left, screen.right);
    screen.row = std::clamp(screen.top + row - 1, screen.top, screen.bottom);
}

// Bits 0-3 hold the foreground, bits 4-6 the background and bit 7 the blink flag. For example,
// foreground 14, background 1 with blink gives 0x9E.
void set_text_colours(int foreground, bool blink, int background) {
    screen.attribute =
        static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4) | (blink ? 0x80 : 0));
}

void write_text(std::string_view text, int width) {
    std::string field;
    // Text longer than the width is written whole, not cut. For example, "42" in width 5 becomes "
    // 42".
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        field.assign(static_cast<std::size_t>(width) - text.size(), ' ');
    field += text;
    for (char character : field) put_character(character);
    if (echoing()) screen.pending_output += field;
}

void write_text_line(std::string_view text, int width) {
    write_text(text, width);
    new_line();
    flush_output_line();
}

std::string read_text_line() {
    std::string line;
    for (;;) {
        // A close ends the line as Enter does.
        while (!key_pressed()) {
            // Busy-polls the keyboard, and a close request breaks out of the wait.
            if (close_requested()) break;
        }
        if (close_requested()) break;
        const std::uint8_t key = read_key();
        // Key 13 (carriage return) is Enter, and it is not added to the line.
        if (key == 13) break;
        if (key == 0) {
            read_key();  // the code of an extended key: not part of a line
        } else if (key == 8) {
            // Backspace on an empty line does nothing, so the cursor never backs over text written
            // before the line began.
            if (line.empty()) continue;
            line.pop_back();
            cursor_back();
            cell_at(screen.column, screen.row) = TextCell{' ', screen.attribute};
        } else if (key >= 32 && line.size() < longest_line) {
            line += static_cast<char>(key);
            put_character(static_cast<char>(key));
        }
    }
    // The typed text joins the pending output, so the echoed stdout line shows the input after any
    // prompt.
    if (echoing()) screen.pending_output += line;
    new_line();
    flush_output_line();
    return line;
}

void set_text_cursor_shape(int start, int end) {
    screen.cursor_start = start;
    screen.cursor_end = end;
}

TextCell text_cell(int column, int row) {
    // An out-of-range position gives a default cell instead of reading outside the grid.
    if (column < 1 || column > text_columns || row < 1 || row > text_rows) return TextCell{};
    return cell_at(column, row);
}

std::string text_row(int row) {
    std::string result;
    if (row < 1 || row > text_rows) return result;
    for (int column = 1; column <= text_columns; ++column)
        result += static_cast<char>(cell_at(column, row).character);
    return result;
}

int text_cursor_column() { return screen.column; }
int text_cursor_row() { return screen.row; }

// Bit 5 of the start line switches the cursor off, as on the VGA.
bool text_cursor_visible() { return (screen.cursor_start & 0x20) == 0; }

}  // namespace platform

#pragma once
// The 80 x 25 colour text screen (video mode 3). Columns and rows count from 1.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr int text_columns = 80;
constexpr int text_rows = 25;

// Switches the display to 80 x 25 colour text mode, cleared.
void set_text_screen();
void clear_text();
void set_text_window(int left, int top, int right, int bottom);
// Column and row inside the current window.
void place_text_cursor(int column, int row);
// Foreground 0..15 (+ blink flag), background 0..7.
void set_text_colours(int foreground, bool blink, int background);
// Writes at the cursor; with width > 0 the text is right-aligned in the field.
void write_text(std::string_view text, int width = 0);
void write_text_line(std::string_view text = {}, int width = 0);
// An echoed line with Backspace editing, ended by Enter (not included).
std::string read_text_line();
// BIOS cursor shape: (20h, 0) hides it, (6, 7) shows it.
void set_text_cursor_shape(int start, int end);

// Read-back for the display and for tests.
struct TextCell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;
};
TextCell text_cell(int column, int row);
std::string text_row(int row);  // the 80 characters of a row
int text_cursor_column();       // absolute screen column
int text_cursor_row();          // absolute screen row
bool text_cursor_visible();

}  // namespace platform

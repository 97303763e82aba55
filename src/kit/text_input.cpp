// The masked text input field. Keys are read one at a time; the cursor is an
// underline that blinks at the current position until the next key arrives.
#include "kit/text_input.h"

#include <algorithm>
#include <array>

#include "kit/page.h"
#include "kit/shapes.h"
#include "kit/text.h"
#include "platform/close_request.h"
#include "platform/keyboard.h"
#include "platform/timer.h"

namespace {

constexpr std::uint8_t enter_key = 13;
constexpr std::uint8_t backspace_key = 8;
constexpr std::uint8_t blank = ' ';

// The cursor shows for 200 ms and hides for 165 ms, measured on the clock: the
// 2000 : 1650 proportion of keyboard checks it once counted, at a steady pace
// however long a look at the keyboard takes. The keyboard is looked at every 5 ms.
constexpr std::uint64_t shown_ms = 200;
constexpr std::uint64_t hidden_ms = 165;
constexpr std::uint16_t check_pause_ms = 5;

enum class Kind { any, digit, letter, literal_blank, literal_dot, literal_hidden };

Kind classify(char mask_character) {
    switch (mask_character) {
    case '*': return Kind::any;
    case '#': return Kind::digit;
    case 'A': return Kind::letter;
    case ' ': return Kind::literal_blank;
    case '.': return Kind::literal_dot;
    default: return Kind::literal_hidden;
    }
}

bool editable(Kind kind) { return kind == Kind::any || kind == Kind::digit || kind == Kind::letter; }

bool accepts(Kind kind, std::uint8_t key) {
    switch (kind) {
    case Kind::any: return true;
    case Kind::digit: return key >= '0' && key <= '9';
    case Kind::letter: return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
    default: return false;
    }
}

// True as soon as a key waits or the user asks to close; false once `ms` have passed.
bool key_within(std::uint64_t ms) {
    const std::uint64_t start = platform::clock_ms();
    while (platform::clock_ms() - start < ms) {
        if (platform::key_pressed() || platform::close_requested()) {
            return true;
        }
        platform::pause_ms(check_pause_ms);
    }
    return false;
}

std::uint8_t cell_offset(std::uint8_t value) { return std::min<std::uint8_t>(value, 7); }

// One blink at (cx, cy): the cursor's pixels are kept in an 8 x 8 buffer and
// written straight back to the page, ignoring the clip but never leaving the page.
void blink(int cx, int cy) {
    const KitSettings& s = kit_settings();
    const int r1 = cell_offset(std::min(s.cursor_first_row, s.cursor_last_row));
    const int r2 = cell_offset(std::max(s.cursor_first_row, s.cursor_last_row));
    const int c1 = cell_offset(std::min(s.cursor_first_column, s.cursor_last_column));
    const int c2 = cell_offset(std::max(s.cursor_first_column, s.cursor_last_column));
    const Page page = current_page();
    auto on_page = [](int x, int y) { return x >= 0 && x < page_width && y >= 0 && y < page_height; };

    std::array<std::uint8_t, 64> kept{};
    if (page != nullptr) {
        for (int r = r1; r <= r2; ++r) {
            for (int c = c1; c <= c2; ++c) {
                if (on_page(cx + c, cy + r)) {
                    kept[r * 8 + c] = page[(cy + r) * page_width + cx + c];
                }
            }
        }
    }
    fill_bar(static_cast<std::int16_t>(cx + c1), static_cast<std::int16_t>(cy + r1),
             static_cast<std::int16_t>(cx + c2), static_cast<std::int16_t>(cy + r2));
    key_within(shown_ms);
    if (page != nullptr) {
        for (int r = r1; r <= r2; ++r) {
            for (int c = c1; c <= c2; ++c) {
                if (on_page(cx + c, cy + r)) {
                    page[(cy + r) * page_width + cx + c] = kept[r * 8 + c];
                }
            }
        }
    }
    key_within(hidden_ms);
}

}  // namespace

// Every key is taken under the filter of the position the cursor then stands
// on, so Backspace and blank are followed by a fresh look at the mask. Backspace
// steps back over every literal, and a literal in the last position still
// waits for Enter, so no mask can leave the field without reading keys.
void input_text(std::int16_t x, std::int16_t y, std::string_view mask, std::string& result) {
    result.assign(mask.size(), ' ');
    if (mask.empty()) {
        return;
    }
    const std::size_t last = mask.size() - 1;
    std::size_t p = 0;
    auto column = [x](std::size_t position) { return static_cast<int>(x) + static_cast<int>(position) * 8; };

    for (;;) {
        const Kind kind = classify(mask[p]);
        if (kind == Kind::literal_blank) {
            result[p] = ' ';
        } else if (kind == Kind::literal_dot) {
            draw_char('.', static_cast<std::int16_t>(column(p)), y);
            result[p] = '.';
        }
        if (!editable(kind) && p < last) {
            ++p;
            continue;
        }
        bool accepted = false;
        while (!accepted) {
            blink(column(p), y);
            // A close leaves the field as Enter does.
            if (platform::close_requested()) {
                return;
            }
            if (!platform::key_pressed()) {
                continue;
            }
            const std::uint8_t key = platform::read_key();
            if (key == enter_key) {
                return;
            }
            if (key == backspace_key) {
                while (p > 0) {
                    --p;
                    if (editable(classify(mask[p]))) {
                        break;
                    }
                }
                break;
            }
            if (key == blank) {
                p = std::min(p + 1, last);
                break;
            }
            if (accepts(kind, key)) {
                draw_char(key, static_cast<std::int16_t>(column(p)), y);
                result[p] = static_cast<char>(key);
                accepted = true;
            }
        }
        if (accepted && p < last) {
            ++p;
        }
    }
}

long field_number(std::string_view text) {
    // Past this the value stops growing: still above every field's range, never overflowing.
    constexpr long ceiling = 1'000'000'000;
    long value = 0;
    for (const char c : text) {
        if (c == ' ') {
            continue;
        }
        if (c < '0' || c > '9') {
            return -1;
        }
        value = std::min(ceiling, value * 10 + (c - '0'));
    }
    return value;
}

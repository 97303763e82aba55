#include "kit/text_input.h"

#include <cstring>
#include <string>
#include <vector>

#include "kit/shapes.h"
#include "kit/text.h"
#include "kit_fixture.h"
#include "platform/keyboard.h"
#include "platform/process.h"

namespace {

constexpr std::uint8_t enter = 13;
constexpr std::uint8_t backspace = 8;
constexpr std::uint8_t field_ground = 9;
constexpr std::uint8_t cursor_colour = 3;

// Feeds the field one key at each poll that finds the queue empty, so the
// cursor blinks between keys as it does for a person typing.
class TextInputTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        clear_page(field_ground);
        set_colour(cursor_colour);
        set_text_colour(1);
        set_text_background(field_ground);
        set_text_mode(2);
        backend.on_poll = [this](platform::TestBackend& b) {
            if (b.polls > 1000000) throw platform::ProcessEnd{-99};  // the field never returned
            if (next < keys.size()) platform::push_key(keys[next++]);
        };
    }

    std::string type_into(int x, int y, std::string_view mask, std::vector<std::uint8_t> typed) {
        keys = std::move(typed);
        next = 0;
        std::string result = "stale";
        input_text(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), mask, result);
        return result;
    }

    bool all_keys_taken() { return next == keys.size() && !platform::key_pressed(); }

    std::vector<std::uint8_t> keys;
    std::size_t next = 0;
};

std::vector<std::uint8_t> keys_of(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

struct InputCase {
    const char* name;
    std::string mask;
    std::vector<std::uint8_t> keys;
    std::string result;
    std::string drawn;  // what the field shows afterwards, blank where nothing was drawn
};

TEST_F(TextInputTest, MasksKeysAndResults) {
    const InputCase cases[] = {
        {"two digits", "###", keys_of("42\r"), "42 ", "42 "},
        {"fourth digit overwrites the last", "###", keys_of("1234\r"), "124", "124"},
        {"blank passes a position", "###", keys_of(" 5\r"), " 5 ", " 5 "},
        {"enter at once", "####", {enter}, "    ", "    "},
        {"digits only", "###", keys_of("a!Z-1x\r"), "1  ", "1  "},
        {"backspace moves back without erasing", "###", {'1', '2', backspace, '9', enter}, "19 ", "19 "},
        {"backspace at the first position stays", "###", {backspace, backspace, '7', enter}, "7  ", "7  "},
        {"backspace steps over blank literals",
         "## #",
         {'1', '2', '3', backspace, '9', enter},
         "19 3",
         "19 3"},
        {"blank at the last position stays", "##", keys_of("1  2\r"), "12", "12"},
        {"letters", "AA", keys_of("a1Z\r"), "aZ", "aZ"},
        {"anything", "***", keys_of("a1%\r"), "a1%", "a1%"},
        {"dot literal drawn and kept", "#.#", keys_of("12\r"), "1.2", "1.2"},
        {"other literal kept blank, not drawn", "#x#", keys_of("12\r"), "1 2", "1 2"},
        // An extended key is two characters: 0 and the scan code (F1 is 59, ';').
        {"extended key in a digit field", "##", {0, 59, '3', enter}, "3 ", "3 "},
        {"extended key in an open field",
         "***",
         {0, 59, enter},
         std::string("\0; ", 3),
         std::string("\0; ", 3)},
        // Masks that end on a literal still wait for Enter.
        {"ends on a literal", "#.", keys_of("15\r"), "1.", "1."},
        {"no editable position", ".", keys_of("7\r"), ".", "."},
    };
    const int x = 40, y = 50;
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear_page(field_ground);
        const std::string result = type_into(x, y, c.mask, c.keys);
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(all_keys_taken());

        // The same characters drawn straight onto a fresh page give the field's picture.
        std::vector<std::uint8_t> shown(page, page + page_bytes);
        clear_page(field_ground);
        for (std::size_t k = 0; k < c.drawn.size(); ++k) {
            if (c.drawn[k] != ' ') draw_char(static_cast<std::uint8_t>(c.drawn[k]), x + 8 * k, y);
        }
        EXPECT_EQ(std::memcmp(shown.data(), page, page_bytes), 0);
    }
}

TEST_F(TextInputTest, EmptyMaskReturnsAtOnce) {
    EXPECT_EQ(type_into(10, 10, "", {'5'}), "");
    EXPECT_EQ(next, 0u);
}

TEST_F(TextInputTest, CursorBlinksInTheCurrentColourAtTheTypingPosition) {
    const int x = 100, y = 60;
    struct Look {
        int position;  // 0-based field position the cursor should be on
        bool shown;
    };
    std::vector<Look> looks;
    std::uint64_t first_key_at = 0;
    keys.clear();
    backend.on_poll = [&](platform::TestBackend& b) {
        auto underline_at = [&](int position) {
            for (int c = 0; c < 8; ++c)
                if (at(x + position * 8 + c, y + 7) != cursor_colour) return false;
            return true;
        };
        const int position = b.now_ms < 1000 ? 0 : 1;
        looks.push_back({position, underline_at(position)});
        if (b.now_ms >= 1000 && first_key_at == 0) {
            first_key_at = b.now_ms;
            platform::push_key('4');
        } else if (b.now_ms >= 2000) {
            platform::push_key(enter);
        }
    };
    std::string result;
    input_text(x, y, "###", result);
    EXPECT_EQ(result, "4  ");

    int shown_first = 0, hidden_first = 0, shown_second = 0;
    for (const Look& look : looks) {
        if (look.position == 0) (look.shown ? shown_first : hidden_first)++;
        if (look.position == 1 && look.shown) ++shown_second;
    }
    EXPECT_GT(shown_first, 0);
    EXPECT_GT(hidden_first, 0);  // it blinks, not a steady bar
    EXPECT_GT(shown_second, 0);  // and moved on after the digit
    // Waiting takes virtual time: the blink is paced by pauses, not by the speed of the checks.
    EXPECT_LT(looks.size(), 2000u);
    EXPECT_GE(backend.now_ms, 2000u);

    // Only the typed digit is left behind; the cursor's pixels are back.
    std::vector<std::uint8_t> shown(page, page + page_bytes);
    clear_page(field_ground);
    draw_char('4', x, y);
    EXPECT_EQ(std::memcmp(shown.data(), page, page_bytes), 0);
}

TEST_F(TextInputTest, CursorBlinksAtASteadyPaceHoweverSlowTheKeyboardLooks) {
    // Looks at the keyboard take 1 ms for the first two seconds, then 9 ms (as a
    // window that waits longer for events once the user is idle); the phases stay
    // about 200 ms shown and 165 ms hidden throughout.
    const int x = 100, y = 60;
    keys.clear();
    struct Change {
        std::uint64_t at;
        bool shown;
    };
    std::vector<Change> changes;
    bool entered = false;
    backend.on_poll = [&](platform::TestBackend& b) {
        bool shown = true;
        for (int c = 0; c < 8; ++c)
            if (at(x + c, y + 7) != cursor_colour) shown = false;
        if (changes.empty() || changes.back().shown != shown) changes.push_back({b.now_ms, shown});
        b.now_ms += b.now_ms < 2000 ? 1 : 9;
        if (b.now_ms >= 5000 && !entered) {
            platform::push_key(enter);
            entered = true;
        }
    };
    std::string result;
    input_text(x, y, "#", result);

    ASSERT_GT(changes.size(), 20u);
    int phases_after_two_seconds = 0;
    // The first and the last phase are cut by the start and by Enter.
    for (std::size_t k = 1; k + 1 < changes.size(); ++k) {
        const std::uint64_t length = changes[k + 1].at - changes[k].at;
        const std::uint64_t wanted = changes[k].shown ? 200 : 165;
        EXPECT_GE(length, wanted - 10) << "phase " << k << " at " << changes[k].at;
        EXPECT_LE(length, wanted + 15) << "phase " << k << " at " << changes[k].at;
        if (changes[k].at > 2000) ++phases_after_two_seconds;
    }
    EXPECT_GT(phases_after_two_seconds, 6);
}

TEST_F(TextInputTest, CursorIgnoresTheClipButNeverLeavesThePage) {
    // The cursor is put back by address, so the page stays whole at any edge.
    const struct { int x, y; } places[] = {{316, 196}, {-4, -6}, {-300, 100}, {400, 250}};
    set_clip(0, 8, 319, 167);
    for (const auto& place : places) {
        clear_page(field_ground);
        EXPECT_EQ(type_into(place.x, place.y, "##", keys_of("12\r")), "12");
    }
    clear_page(field_ground);
    const std::vector<std::uint8_t> before(page, page + page_bytes);
    type_into(150, 2, "#", {enter});
    EXPECT_EQ(std::memcmp(before.data(), page, page_bytes), 0);
}

TEST(FieldNumber, BlanksDroppedRestReadAsDecimal) {
    const struct {
        const char* text;
        long value;
    } cases[] = {
        {"", 0},
        {"   ", 0},
        {"7  ", 7},
        {" 42", 42},
        {"1 2", 12},
        {"200", 200},
        {"007", 7},
        {"12a", -1},
        {"-5", -1},
        {".", -1},
        {"99999999999999999999999999", 1'000'000'000},
    };
    for (const auto& c : cases) EXPECT_EQ(field_number(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace

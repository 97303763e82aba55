// The type field of the bottom bar: which tile a click edits, the range of
// values kept, and what the bar shows afterwards.
#include "tools/tile_types.h"

#include <ostream>
#include <string>

#include "kit/shapes.h"
#include "platform/mouse_driver.h"
#include "tools/windows_fixture.h"

namespace {

// One click on the type field, then the keys typed. type_after is the value expected in the edited
// tile's entry and also the number the bar shows afterwards, so a refused value leaves the old
// type, 5 or 6, in both places.
struct TypeCase {
    const char* name;
    int mouse_y;
    std::string typed;  // ends with Enter
    bool right;         // the right tile's type is the one edited
    int type_after;
};
void PrintTo(const TypeCase& c, std::ostream* out) { *out << c.name; }

class TileTypeTest : public WindowsTest {
protected:
    // Tiles are numbered from 1, so tile n's type sits at tile_types[n - 1]. The two tiles start
    // with different types so that an edit landing on the wrong tile shows.
    void SetUp() override {
        WindowsTest::SetUp();
        e.mode = mode_pick;
        e.left_tile = 3;
        e.right_tile = 9;
        e.tile_types[3 - 1] = 5;
        e.tile_types[9 - 1] = 6;
    }

    // Queues one key per character, each acted at its own poll; the scripts end with \r, which is
    // Enter.
    void type(const std::string& text) {
        for (const char c : text) user.act(hand::key(static_cast<std::uint8_t>(c)));
    }

    // The bar as it should look: the field cleared and the number written over it.
    std::vector<std::uint8_t> expected_bar(const std::vector<std::uint8_t>& before, int y, int shown) {
        // Redraws the field on a private copy of the earlier screen, then puts the page and clip
        // back, so building the expectation does not change the drawing state that edit_tile_type
        // left. The text is the number plus two spaces: 7 gives "7  ".
        OwnedPage picture;
        alloc_page(picture);
        std::memcpy(picture, before.data(), page_bytes);
        const Page kept = current_page();
        const ClipRect clip = kit_settings().clip;
        set_page(picture);
        set_clip(0, 0, 319, 199);
        set_colour(254);
        fill_bar(130, y, 154, y + 7);
        draw_text(130, y, std::to_string(shown) + "  ");
        set_page(kept);
        kit_settings().clip = clip;
        std::vector<std::uint8_t> out(picture.get(), picture.get() + page_bytes);
        free_page(picture);
        return out;
    }
};

class TileTypeCases : public TileTypeTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(TileTypeCases, ClickRowChoosesTheTileAndOnly0To200Stay) {
    const TypeCase& c = GetParam();
    const std::vector<std::uint8_t> before = screen();
    point(120, c.mouse_y, 1);
    type(c.typed);
    edit_tile_type();

    // The edited tile is 9 when the lower field was hit and 3 otherwise; the other tile must keep
    // the type SetUp gave it.
    const int edited = c.right ? 9 : 3;
    const int other = c.right ? 3 : 9;
    EXPECT_EQ(e.tile_types[edited - 1], c.type_after);
    EXPECT_EQ(e.tile_types[other - 1], c.right ? 5 : 6);
    EXPECT_TRUE(screen_is(expected_bar(before, c.right ? 179 : 171, c.type_after)));
    EXPECT_TRUE(user.finished());
    // The edit must leave the clip at 0, 8 to 319, 167 and the pointer shown.
    const ClipRect clip = kit_settings().clip;
    EXPECT_EQ(clip.x1, 0);
    EXPECT_EQ(clip.y1, 8);
    EXPECT_EQ(clip.x2, 319);
    EXPECT_EQ(clip.y2, 167);
    EXPECT_TRUE(platform::driver_pointer_visible());
}

// Rows 170 to 178 pick the upper field and rows 179 to 187 the lower one. Typing 1, 2, 3 and then
// 4 gives 124 because the fourth digit replaces the third. Values of 201 and above are refused,
// and the old type stays.
INSTANTIATE_TEST_SUITE_P(
    TileTypes, TileTypeCases,
    ::testing::Values(TypeCase{"seven_in_the_upper_field", 175, "7\r", false, 7},
                      TypeCase{"enter_at_once_reads_0", 172, "\r", false, 0},
                      TypeCase{"two_hundred_is_kept", 170, "200\r", false, 200},
                      TypeCase{"two_hundred_one_is_dropped", 170, "201\r", false, 5},
                      TypeCase{"nine_hundred_ninety_nine_is_dropped", 170, "999\r", false, 5},
                      TypeCase{"fourth_digit_overwrites_the_third", 170, "1234\r", false, 124},
                      TypeCase{"row_178_is_still_the_upper_field", 178, "12\r", false, 12},
                      TypeCase{"row_179_is_the_lower_field", 179, "12\r", true, 12},
                      TypeCase{"row_187_is_the_lower_field", 187, "8\r", true, 8},
                      TypeCase{"blank_then_digit", 180, " 9\r", true, 9},
                      TypeCase{"lower_field_keeps_its_old_type", 185, "300\r", true, 6}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(TileTypeTest, TileOutsideTheTableChangesNothingAndShowsZero) {
    // Tiles 0, 201 and 65535 lie outside the table: the typed 42 is ignored and the bar shows 0.
    for (const std::uint16_t tile : {std::uint16_t{0}, std::uint16_t{201}, std::uint16_t{65535}}) {
        SCOPED_TRACE(tile);
        e.left_tile = tile;
        const TypeTable types = e.tile_types;
        const std::vector<std::uint8_t> before = screen();
        point(120, 170, 1);
        // Each round starts a fresh script, so no key left over from the previous tile is taken.
        user = ScriptedUser{};
        type("42\r");
        edit_tile_type();
        EXPECT_EQ(e.tile_types, types);
        EXPECT_TRUE(screen_is(expected_bar(before, 171, 0)));
    }
}

}  // namespace

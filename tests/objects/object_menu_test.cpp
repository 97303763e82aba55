/*
 * Tests the object-record menu by scripting the user one backend poll at a time. The fixture loads
 * object images 1 and 2, enters plot mode and then object mode with the pointer on the bottom bar.
 * It also installs a poll hook that pops one queued Act per poll, sets the pointer from it and
 * pushes its keys. Helpers queue clicks, typed field input and a closing EXIT click, and then call
 * object_menu, which runs until EXIT is handled. Tests then check the records, current_object,
 * beeps, last_key, the glow colour and the redrawn view.
 */
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>

#include "objects/objects_fixture.h"

#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/text.h"
#include "modes/mode_switch.h"
#include "objects/object_menu.h"
#include "objects/object_mode.h"
#include "objects/sprite_overlay.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"

namespace {

// One poll of the user: where the mouse is, and the keys typed at that moment.
struct Act {
    int x, y;
    std::uint16_t buttons;
    std::string keys;
};

// Screen positions of the menu's buttons as these tests click them; the PREV and NEXT buttons
// share the FIND row.
constexpr int exit_x = 160, exit_y = 88;
constexpr int find_back_x = 40, find_forward_x = 160, button_row_y = 70;
constexpr int prev_x = 80, next_x = 120;
constexpr int delete_x = 40, delete_y = 88;

class ObjectMenu : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        load_image(1, 16, 16, 101);
        load_image(2, 16, 16, 102);
        e.object_sprite_count = 2;
        set_text_colour(252);
        set_text_background(254);
        set_mode(mode_plot);
        mouse_sequence({{100, 180, 0}});
        mouse_read(e.mouse);
        enter_object_mode();
        backend.on_poll = [this](platform::TestBackend& b) {
            // A hook reached more than 100000 times throws, so a menu that never sees EXIT fails
            // the test instead of hanging.
            if (b.polls > 100000) throw std::runtime_error("the menu never closed");
            // Once the queue is empty, the pointer stays wherever the last act left it.
            if (acts_.empty()) return;
            const Act a = acts_.front();
            acts_.pop_front();
            platform::driver_set_host_pointer(a.x, a.y, a.buttons);
            for (char k : a.keys) platform::push_key(static_cast<std::uint8_t>(k));
        };
    }
    // Presses at (x, y) for one poll and releases there.
    void click(int x, int y, std::uint16_t buttons = 1) {
        acts_.push_back({x, y, buttons, ""});
        acts_.push_back({x, y, 0, ""});
    }
    // A click on a field row, then the keys once the field reads them.
    void type_into(int y, const std::string& keys) {
        acts_.push_back({60, y, 1, ""});
        acts_.push_back({60, y, 0, keys});
    }
    // Runs the menu through the acts so far and then a click on EXIT.
    void run_menu(const std::string& keys_at_exit = "") {
        // Keys given here are pushed on the same poll as the EXIT press, so they are still waiting
        // when the menu closes.
        acts_.push_back({exit_x, exit_y, 1, keys_at_exit});
        acts_.push_back({exit_x, exit_y, 0, ""});
        object_menu();
    }
    // One pass of object mode with the mouse at (x, y); a press is released after it.
    void pass(int x, int y, std::uint16_t buttons = 0) {
        acts_.push_back({x, y, buttons, ""});
        if (buttons != 0) acts_.push_back({x, y, 0, ""});
        object_mode_step();
    }
    void fill_every_record() {
        // Every record is given a non-zero image and position, so FIND has nothing empty unless a
        // test clears a record.
        for (int i = 1; i <= object_count; ++i) e.object(i) = ObjectRecord{1, 10, 10, 2};
    }

    std::deque<Act> acts_;
};

TEST_F(ObjectMenu, ShowsTheFiveValuesRightAlignedInFourPositions) {
    e.current_object = 25;
    e.object(25) = ObjectRecord{1, 5120, 48, 7};
    show_object_values();
    // The values are drawn at x = 153 on rows 9 pixels apart: the record number, then enabled, x,
    // y and image, each right-aligned in four characters.
    EXPECT_TRUE(shows_text(153, 20, "  25"));
    EXPECT_TRUE(shows_text(153, 29, "   1"));
    EXPECT_TRUE(shows_text(153, 38, "5120"));
    EXPECT_TRUE(shows_text(153, 47, "  48"));
    EXPECT_TRUE(shows_text(153, 56, "   7"));
}

struct TypedCase {
    const char* name;
    int row;  // a pixel row of the field
    std::string keys;
    ObjectRecord after;
    std::uint16_t current_after;
};

class Typing : public ObjectMenu, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(Typing, AValueInRangeIsStoredAndAnyOtherIgnored) {
    const TypedCase p = GetParam();
    e.current_object = 3;
    e.object(3) = ObjectRecord{1, 40, 50, 2};
    e.object(25) = ObjectRecord{0, 0, 0, 0};
    type_into(p.row, p.keys);
    run_menu();
    EXPECT_EQ(e.current_object, p.current_after);
    const ObjectRecord& r = e.object(3);
    EXPECT_EQ(r.enabled, p.after.enabled);
    EXPECT_EQ(r.world_x, p.after.world_x);
    EXPECT_EQ(r.world_y, p.after.world_y);
    EXPECT_EQ(r.image, p.after.image);
}

// Field rows are number 20–28, on/off 29–37, x 38–46, y 47–55 and image 56–64. The number is kept
// only within 1–1000, x up to 5120 and y up to 3200, and an on/off value other than 0 or 1 is
// ignored. Enter alone leaves the number and image unchanged but sets on/off, x or y to 0. Blanks
// typed inside a number are dropped, so "1 2" gives 12.
INSTANTIATE_TEST_SUITE_P(ObjectMenu, Typing,
                         ::testing::Values(TypedCase{"number_25", 20, "25\r", {1, 40, 50, 2}, 25},
                                           TypedCase{"number_0", 24, "0\r", {1, 40, 50, 2}, 3},
                                           TypedCase{"number_1500", 28, "1500\r", {1, 40, 50, 2}, 3},
                                           TypedCase{"number_enter", 20, "\r", {1, 40, 50, 2}, 3},
                                           TypedCase{"number_1000", 20, "1000\r", {1, 40, 50, 2}, 1000},
                                           TypedCase{"on_off_0", 29, "0\r", {0, 40, 50, 2}, 3},
                                           TypedCase{"on_off_5", 37, "5\r", {1, 40, 50, 2}, 3},
                                           TypedCase{"on_off_enter", 33, "\r", {0, 40, 50, 2}, 3},
                                           TypedCase{"x_5120", 38, "5120\r", {1, 5120, 50, 2}, 3},
                                           TypedCase{"x_5121", 46, "5121\r", {1, 40, 50, 2}, 3},
                                           TypedCase{"x_enter", 40, "\r", {1, 0, 50, 2}, 3},
                                           TypedCase{"y_3200", 47, "3200\r", {1, 40, 3200, 2}, 3},
                                           TypedCase{"y_3201", 55, "3201\r", {1, 40, 50, 2}, 3},
                                           TypedCase{"y_enter", 50, "\r", {1, 40, 0, 2}, 3},
                                           TypedCase{"y_blanks_dropped", 50, "1 2\r", {1, 40, 12, 2}, 3},
                                           TypedCase{"image_7", 56, "7\r", {1, 40, 50, 7}, 3},
                                           TypedCase{"image_enter", 64, "\r", {1, 40, 50, 2}, 3}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

struct StepCase {
    const char* name;
    int x;
    std::uint16_t buttons;
    std::uint16_t from, to;
};

class Stepping : public ObjectMenu, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Stepping, PrevAndNextStepOneOrFiveAndStopAtTheEnds) {
    const StepCase p = GetParam();
    e.current_object = p.from;
    click(p.x, button_row_y, p.buttons);
    run_menu();
    EXPECT_EQ(e.current_object, p.to);
}

// A left or double press steps one; a right press steps five only when the result stays within
// 1–1000, otherwise one, so 5 goes to 4 and 996 to 997. x = 107 lies between PREV and NEXT and
// changes nothing.
INSTANTIATE_TEST_SUITE_P(
    ObjectMenu, Stepping,
    ::testing::Values(StepCase{"prev_left", prev_x, 1, 10, 9}, StepCase{"prev_right_10", prev_x, 2, 10, 5},
                      StepCase{"prev_right_5", prev_x, 2, 5, 4}, StepCase{"prev_right_2", prev_x, 2, 2, 1},
                      StepCase{"prev_both", prev_x, 3, 10, 9}, StepCase{"prev_at_1", prev_x, 1, 1, 1},
                      StepCase{"next_left", next_x, 1, 5, 6}, StepCase{"next_right_990", next_x, 2, 990, 995},
                      StepCase{"next_right_995", next_x, 2, 995, 1000},
                      StepCase{"next_right_996", next_x, 2, 996, 997},
                      StepCase{"next_at_1000", next_x, 1, 1000, 1000},
                      StepCase{"gap_between_prev_and_next", 107, 1, 5, 5}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(ObjectMenu, ALeftClickOnPrevPausesAQuarterSecond) {
    e.current_object = 10;
    click(prev_x, button_row_y);
    const auto before = backend.now_ms;
    run_menu();
    // The pause is measured on the backend's clock, which the run advances by at least 250 ms.
    EXPECT_GE(backend.now_ms - before, 250u);
}

struct FindCase {
    const char* name;
    std::uint16_t from;
    int x;
    std::uint16_t empty;  // 0: none
    std::uint16_t found;
    int tones;
};

class Finding : public ObjectMenu, public ::testing::WithParamInterface<FindCase> {};

TEST_P(Finding, FindLooksForAWhollyEmptyRecordAndWrapsAround) {
    const FindCase p = GetParam();
    fill_every_record();
    // Records that object mode would call free are not empty here.
    e.object(600) = ObjectRecord{1, 0, 0, 0};
    e.object(601) = ObjectRecord{0, 0, 5, 0};
    if (p.empty != 0) e.object(p.empty) = ObjectRecord{};
    e.current_object = p.from;
    click(p.x, button_row_y);
    run_menu();
    EXPECT_EQ(e.current_object, p.found);
    EXPECT_EQ(backend.tones_started, p.tones);
}

// The search starts after the current record in its direction and wraps, so from 1000 forwards it
// finds 1 and from 1 backwards it finds 1000. It can end on the current record if that is the only
// empty one; when none is empty it beeps once and keeps the current record.
INSTANTIATE_TEST_SUITE_P(ObjectMenu, Finding,
                         ::testing::Values(FindCase{"forward_wraps_to_1", 1000, find_forward_x, 1, 1, 0},
                                           FindCase{"backward_wraps_to_1000", 1, find_back_x, 1000, 1000, 0},
                                           FindCase{"forward", 100, find_forward_x, 700, 700, 0},
                                           FindCase{"backward", 800, find_back_x, 700, 700, 0},
                                           FindCase{"only_itself", 42, find_forward_x, 42, 42, 0},
                                           FindCase{"none_beeps", 42, find_back_x, 0, 42, 1}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(ObjectMenu, DeleteEmptiesTheRecordSoFindComesBackToIt) {
    fill_every_record();
    e.current_object = 5;
    click(delete_x, delete_y);
    // PREV moves to record 4, so the forward FIND that follows has to reach record 5 by searching.
    click(prev_x, button_row_y);
    click(find_forward_x, button_row_y);
    run_menu();
    EXPECT_EQ(e.current_object, 5);
    const ObjectRecord& r = e.object(5);
    EXPECT_EQ(r.enabled + r.world_x + r.world_y + r.image, 0);
}

TEST_F(ObjectMenu, ExitWithAKeyWaitingHandsTheKeyOn) {
    e.last_key = 'o';
    run_menu("g");
    EXPECT_EQ(e.last_key, 'g');
    // The waiting key becomes last_key and is taken from the keyboard, so it is not read a second
    // time.
    EXPECT_FALSE(platform::key_pressed());
}

TEST_F(ObjectMenu, ExitWithoutAKeyLeavesLastKeyAndWaitsForTheRelease) {
    e.last_key = 'o';
    run_menu();
    EXPECT_EQ(e.last_key, 'o');
    // The menu returns only after the EXIT press is released.
    EXPECT_EQ(e.mouse.buttons, 0);
}

TEST_F(ObjectMenu, TheGlowIsWhiteAfterwardsAndTheViewShowsTheEdits) {
    pass(100, 180);
    // The first component of colour 252, the glow and text colour, is 36 after one pass of object
    // mode.
    EXPECT_EQ(platform::dac()[252 * 3], 36);
    e.object(4) = ObjectRecord{1, 64, 32, 1};
    e.current_object = 4;
    // Row 60 is the image field, so record 4 gets image 2.
    type_into(60, "2\r");
    run_menu();
    EXPECT_EQ(platform::dac()[252 * 3], 63);
    // Image 2 is filled with colour 102; record 4 is drawn at (64, 40) with its number over it.
    EXPECT_EQ(pixel(64 + 12, 40 + 12), 102);
    EXPECT_TRUE(shows_text(64, 40, "4"));
    EXPECT_TRUE(platform::driver_pointer_visible());
    EXPECT_EQ(
        std::memcmp(screen_page() + 8 * page_width, e.backdrop_page.get() + 8 * page_width, 160 * page_width),
        0);
    pass(100, 180);
    // The glow goes on from its level before the menu, 36, to 37.
    EXPECT_EQ(e.glow_level, 37);
}

TEST_F(ObjectMenu, DeletingTheObjectUnderTheCursorLeavesNoTrace) {
    pass(40, 40);
    // Under grid lock the press at (40, 40) snaps record 1 to screen (32, 40).
    pass(40, 40, 1);  // record 1 at (32, 40), under the cursor
    ASSERT_EQ(e.object(1).image, 1);
    e.current_object = 1;
    click(delete_x, delete_y);
    run_menu();
    // The object cursor is still over the work area after the menu, so the system pointer stays
    // hidden.
    EXPECT_FALSE(platform::driver_pointer_visible()) << "the cursor stays in charge";
    pass(200, 100);
    // (44, 52) is grid cell (3, 3); both the display and the backdrop show the map tile there,
    // with the deleted object gone from both.
    EXPECT_EQ(pixel(32 + 12, 40 + 12), e.map.cell(3, 3));
    EXPECT_EQ(e.backdrop_page[(40 + 12) * page_width + 32 + 12], e.map.cell(3, 3));
}

}  // namespace

namespace {

// A four-digit image number is typed 8 pixels right of where the values are
// drawn; once it is shown right-aligned, nothing of the typed digits is left
// beyond the value, whatever number was typed before.
TEST_F(ObjectMenu, TheWholeTypedFieldIsClearedBeforeTheValueIsShown) {
    for (const char* typed : {"1000\r", "9999\r", "12\r"}) {
        e.current_object = 3;
        e.object(3) = ObjectRecord{1, 40, 50, 2};
        std::vector<std::uint8_t> beyond_value;
        // The fixture's hook is saved and put back after the run: the wrapper refers to
        // beyond_value, which ends with this round of the loop.
        const auto scripted_poll = backend.on_poll;
        backend.on_poll = [&](platform::TestBackend& b) {
            // Two acts left means only the EXIT press and release are queued, so the menu still
            // shows the value; the capture happens once.
            if (beyond_value.empty() && acts_.size() == 2) {  // EXIT is pressed next: the menu is still up
                // The value ends at x = 153 + 4 × 8 - 1 = 184, so x 185–192 is the typed field's
                // fourth digit, one 8 × 8 character on the image row.
                for (int y = 56; y < 64; ++y)
                    for (int x = 185; x < 193; ++x) beyond_value.push_back(screen_page()[y * 320 + x]);
            }
            scripted_poll(b);
        };
        type_into(60, typed);
        run_menu();
        backend.on_poll = scripted_poll;
        ASSERT_EQ(beyond_value.size(), 64u) << typed;
        for (std::uint8_t pixel : beyond_value)
            EXPECT_EQ(pixel, 254) << typed << ": a typed digit is left over";
    }
}

}  // namespace

/*
 * Tests object mode: entering from the bottom-bar button, the per-pass step, and leaving. Each
 * step moves a cursor sprite, pulses the glow colour and places a record on a click. The fixture
 * loads object images 1, 2 and 5 (leaving gaps for the image keys to skip), sets text colour 252
 * and enters plot mode. Each step queues a press and its release, so one pass of object_mode_step
 * sees the press and the next read sees the release. Views are checked by comparing the 160
 * work-area rows from row 8 of the display with the backdrop page, which holds the view and placed
 * objects without the cursor.
 */
#include <cstring>
#include <string>

#include "objects/objects_fixture.h"

#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/text.h"
#include "modes/mode_switch.h"
#include "objects/object_mode.h"
#include "objects/sprite_overlay.h"
#include "platform/display.h"
#include "platform/mouse_driver.h"

namespace {

class ObjectMode : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        load_image(1, 16, 16, 101);
        load_image(2, 16, 16, 102);
        load_image(5, 16, 16, 105);
        e.object_sprite_count = 3;
        set_text_colour(252);
        set_text_background(0);
        set_mode(mode_plot);
    }
    void enter_from_the_button() {
        // Entering waits for the second read, the release, so the loop does not start with the
        // button down.
        mouse_sequence({{100, 180, 1}, {100, 180, 0}});
        mouse_read(e.mouse);
        enter_object_mode();
    }
    // One pass of object mode; a press is released again after the pass's own read.
    void step(int x, int y, std::uint16_t buttons = 0) {
        mouse_sequence({{x, y, buttons}, {x, y, 0}});
        object_mode_step();
    }
    void press_key(char key) {
        e.last_key = static_cast<std::uint8_t>(key);
        // change_object_image acts on e.last_key, so the key is stored there rather than typed.
        change_object_image();
    }
    static bool work_area_equal(Page a, Page b) {
        return std::memcmp(a + 8 * page_width, b + 8 * page_width, 160 * page_width) == 0;
    }
    // The first of the three DAC components of colour 252.
    static std::uint8_t glow_shown() { return platform::dac()[252 * 3]; }
};

TEST_F(ObjectMode, EnteringSetsTheFlagsLabelsAndAShownPointerOverTheBar) {
    e.grid_lock = 0;
    e.numbers_shown = 0;
    e.current_object_image = 9;
    e.current_object = 17;
    enter_from_the_button();
    EXPECT_EQ(e.object_mode, 1);
    EXPECT_EQ(e.grid_lock, 1);
    EXPECT_EQ(e.numbers_shown, 1);
    // The image is reset to 1 on entering, while the record number is kept.
    EXPECT_EQ(e.current_object_image, 1);
    EXPECT_EQ(e.current_object, 17);  // kept from one use to the next
    EXPECT_EQ(e.glow_level, 35);
    EXPECT_EQ(e.pointer_outside, 1);
    EXPECT_TRUE(platform::driver_pointer_visible());
    EXPECT_EQ(e.mouse.buttons, 0) << "the press on the button is over before the loop goes on";
    EXPECT_TRUE(shows_text(175, 190, "GRID"));
    EXPECT_TRUE(shows_text(220, 190, "NUMBERS"));
    EXPECT_TRUE(work_area_equal(screen_page(), e.backdrop_page.get()));
    EXPECT_EQ(kit_settings().clip.y1, 8);
    EXPECT_EQ(kit_settings().clip.y2, 167);
}

TEST_F(ObjectMode, TheGlowClimbsTo63ThenRestartsAt42) {
    enter_from_the_button();
    // The glow starts at 35 on entering and rises by one each pass to 63, then restarts at 42; the
    // palette's third component for 252 follows it.
    for (int level = 36; level <= 63; ++level) {
        step(100, 180);
        ASSERT_EQ(glow_shown(), level);
    }
    for (int level : {42, 43}) {
        step(100, 180);
        EXPECT_EQ(glow_shown(), level);
        EXPECT_EQ(e.palette[252 * 3 + 2], level);
    }
}

struct PlaceCase {
    const char* name;
    std::uint8_t grid_lock;
    std::uint16_t view_column, view_row;
    int world_x, world_y;
    int screen_x, screen_y;
};

class Placing : public ObjectMode, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Placing, AClickAt37_30StoresTheCursorPositionInMapPixels) {
    const PlaceCase p = GetParam();
    e.view_column = p.view_column;
    e.view_row = p.view_row;
    enter_from_the_button();
    e.grid_lock = p.grid_lock;
    // The first pass only brings the cursor into the work area and hides the pointer; the press
    // comes on the next pass.
    step(37, 30);  // into the work area: the cursor appears
    EXPECT_EQ(e.pointer_outside, 0);
    EXPECT_FALSE(platform::driver_pointer_visible());
    step(37, 30, 1);
    const ObjectRecord& r = e.object(1);
    EXPECT_EQ(r.enabled, 1);
    EXPECT_EQ(r.world_x, p.world_x);
    EXPECT_EQ(r.world_y, p.world_y);
    EXPECT_EQ(r.image, 1);
    EXPECT_EQ(e.current_object, 2);
    step(200, 100);  // the cursor moves away; the object stays on the display
    EXPECT_EQ(pixel(p.screen_x + 12, p.screen_y + 12), 101);
    EXPECT_TRUE(shows_text(p.screen_x, p.screen_y, "1"));
    EXPECT_EQ(e.backdrop_page[(p.screen_y + 12) * page_width + p.screen_x + 12], 101);
}

// With grid lock, (37, 30) snaps to screen (32, 24). World x is screen x + 16(view column - 1) and
// world y is screen y - 8 + 16(view row - 1), so a view of (5, 3) gives (32 + 64, 16 + 32) = (96,
// 48). Without the lock the screen point is used as it is: (37, 22) at home.
INSTANTIATE_TEST_SUITE_P(ObjectMode, Placing,
                         ::testing::Values(PlaceCase{"grid_at_home", 1, 1, 1, 32, 16, 32, 24},
                                           PlaceCase{"grid_scrolled", 1, 5, 3, 96, 48, 32, 24},
                                           PlaceCase{"free_at_home", 0, 1, 1, 37, 22, 37, 30},
                                           PlaceCase{"free_scrolled", 0, 5, 3, 101, 54, 37, 30}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(ObjectMode, AHeldButtonPlacesOneObjectUntilReleasedAndPressedAgain) {
    enter_from_the_button();
    step(40, 40);
    // Reads while the button stays down, even as the pointer moves to 41 and then 60, place
    // nothing; only a press after a release places the next record.
    mouse_sequence({{40, 40, 1}, {40, 40, 1}, {41, 40, 1}, {60, 40, 1}, {60, 40, 0}});
    object_mode_step();
    EXPECT_EQ(e.current_object, 2);
    EXPECT_EQ(e.object(2).image, 0);
    step(80, 40, 1);
    EXPECT_EQ(e.object(2).world_x, 80);
    EXPECT_EQ(e.current_object, 3);
}

struct RecordCase {
    const char* name;
    std::uint16_t current;
    ObjectRecord before;
    bool placed;
    std::uint16_t current_after;
};

class Records : public ObjectMode, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(Records, ARecordIsFreeWhenItsImageIs0) {
    const RecordCase p = GetParam();
    enter_from_the_button();
    e.current_object = p.current;
    e.object(p.current) = p.before;
    step(40, 40);
    step(40, 40, 1);
    const ObjectRecord& r = e.object(p.current);
    EXPECT_EQ(r.image, p.placed ? 1 : p.before.image);
    EXPECT_EQ(r.world_x, p.placed ? 32 : p.before.world_x);
    EXPECT_EQ(backend.tones_started, p.placed ? 0 : 1);
    EXPECT_EQ(backend.tone_hertz, 0u) << "no tone left playing";
    EXPECT_EQ(e.current_object, p.current_after);
}

// A record counts as free when its image is 0, whatever its other fields hold. Placing on a record
// in use beeps once, and the tone is stopped again. Placing on record 1000 does not advance the
// record number past 1000.
INSTANTIATE_TEST_SUITE_P(ObjectMode, Records,
                         ::testing::Values(RecordCase{"empty", 7, {}, true, 8},
                                           RecordCase{"enabled_without_image", 7, {1, 500, 600, 0}, true, 8},
                                           RecordCase{"in_use", 7, {0, 500, 600, 2}, false, 7},
                                           RecordCase{"last_record", 1000, {}, true, 1000},
                                           RecordCase{"last_record_in_use", 1000, {1, 1, 1, 1}, false, 1000}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(ObjectMode, AfterRecord1000EveryClickBeeps) {
    enter_from_the_button();
    e.current_object = 1000;
    step(40, 40);
    step(40, 40, 1);
    step(80, 40, 1);
    step(120, 40, 1);
    // After record 1000 is filled, the two later clicks each beep and leave it as it was.
    EXPECT_EQ(e.object(1000).world_x, 32);
    EXPECT_EQ(backend.tones_started, 2);
}

struct ImageCase {
    const char* name;
    std::uint16_t from;
    char key;
    std::uint16_t to;
};

class Images : public ObjectMode, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(Images, PlusAndMinusStepThroughTheLoadedImagesAndWrap) {
    const ImageCase p = GetParam();
    enter_from_the_button();
    e.current_object_image = p.from;
    press_key(p.key);
    EXPECT_EQ(e.current_object_image, p.to);
    EXPECT_EQ(sprite_slot(1).image, p.to);
}

// + moves to the next loaded image, skipping 3 and 4, and wraps from the highest to 1; any image
// above the highest, such as 1000, also goes to 1. - moves back and wraps from 1 to 5.
INSTANTIATE_TEST_SUITE_P(ObjectMode, Images,
                         ::testing::Values(ImageCase{"next", 1, '+', 2}, ImageCase{"skips_gaps", 2, '+', 5},
                                           ImageCase{"highest_wraps", 5, '+', 1},
                                           ImageCase{"from_1000", 1000, '+', 1}, ImageCase{"back", 5, '-', 2},
                                           ImageCase{"1_wraps_back", 1, '-', 5}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(ObjectMode, WithoutImage1TheCursorIsInvisibleUntilAnImageIsChosen) {
    // Without image 1 the cursor sprite has nothing to draw, so the work area stays equal to the
    // backdrop.
    free_block(e.object_sprites.slot(1));
    enter_from_the_button();
    step(100, 100);
    step(100, 100);
    const Page before = snapshot(screen_page());
    EXPECT_TRUE(work_area_equal(before, e.backdrop_page.get())) << "nothing drawn for the cursor";
    press_key('+');
    EXPECT_EQ(e.current_object_image, 2);
    // (100, 100) snaps to x = 96 and to y = 8 + 16 × 5 = 88.
    EXPECT_EQ(pixel(96 + 8, 88 + 8), 102);  // snapped to (96, 88)
    press_key('-');
    // With image 1 unloaded, - from 2 wraps to the highest loaded image.
    EXPECT_EQ(e.current_object_image, 5);
}

TEST_F(ObjectMode, AClickWithAnUnloadedImageStillStoresIt) {
    free_block(e.object_sprites.slot(1));
    enter_from_the_button();
    step(40, 40);
    step(40, 40, 1);
    EXPECT_EQ(e.object(1).image, 1);
}

TEST_F(ObjectMode, TheCursorLeavesAndComesBackAcrossTheBars) {
    enter_from_the_button();
    const Page view = snapshot(screen_page());
    step(100, 100);
    // The cursor is drawn on the display only, so the display now differs from the snapshot.
    EXPECT_FALSE(work_area_equal(screen_page(), view));
    EXPECT_EQ(pixel(96 + 8, 88 + 8), 101);
    step(100, 180);  // into the bottom bar: the cursor goes in the same pass
    EXPECT_EQ(e.pointer_outside, 1);
    EXPECT_TRUE(platform::driver_pointer_visible());
    EXPECT_TRUE(work_area_equal(screen_page(), view));
    // Leaving the work area hides the sprite and restores the display in the same pass.
    EXPECT_EQ(sprite_slot(1).state, sprite_hidden);
    step(50, 60);
    EXPECT_EQ(e.pointer_outside, 0);
    EXPECT_FALSE(platform::driver_pointer_visible());
    EXPECT_EQ(pixel(48 + 8, 56 + 8), 101);
    step(50, 3);  // the top bar: snapping keeps it above the work area
    EXPECT_EQ(e.pointer_outside, 1);
    EXPECT_TRUE(work_area_equal(screen_page(), view));
}

TEST_F(ObjectMode, LeavingWipesTheLabelsWhitensTheGlowAndDropsTheObjects) {
    enter_from_the_button();
    step(40, 40);
    step(40, 40, 1);
    step(40, 40);
    step(100, 180);
    mouse_sequence({{100, 180, 1}, {100, 180, 0}});
    mouse_read(e.mouse);
    leave_object_mode();
    EXPECT_EQ(e.object_mode, 0);
    // Thirteen blanks from x = 175 wipe both labels, GRID and NUMBERS.
    EXPECT_TRUE(shows_text(175, 190, "             "));
    EXPECT_EQ(glow_shown(), 63);
    EXPECT_TRUE(platform::driver_pointer_visible());
    // Plot mode is redrawn without the placed objects, although record 1 is kept.
    EXPECT_EQ(pixel(32 + 12, 40 + 12), e.map.cell(3, 3)) << "PLOT view without objects";
    EXPECT_EQ(e.mouse.buttons, 0);
    enter_from_the_button();
    // Entering again draws the stored records from the start.
    EXPECT_EQ(pixel(32 + 12, 40 + 12), 101);
    EXPECT_TRUE(shows_text(32, 40, "1"));
}

TEST_F(ObjectMode, LeavingWithTheCursorShownGivesThePointerBack) {
    enter_from_the_button();
    step(40, 40);
    leave_object_mode();
    EXPECT_TRUE(platform::driver_pointer_visible());
    // Leaving while the cursor is over the work area shows the pointer again and removes the
    // cursor from the view.
    EXPECT_EQ(pixel(32 + 12, 40 + 12), e.map.cell(3, 3));
}

TEST_F(ObjectMode, GridLockAndNumbersSwitchWithTheirLabels) {
    enter_from_the_button();
    step(40, 40);
    step(40, 40, 1);
    step(200, 100);
    toggle_grid_lock();
    EXPECT_EQ(e.grid_lock, 0);
    // Four blanks replace GRID; NUMBERS stays until its own toggle.
    EXPECT_TRUE(shows_text(175, 190, "    "));
    EXPECT_TRUE(shows_text(220, 190, "NUMBERS"));
    toggle_numbers();
    EXPECT_EQ(e.numbers_shown, 0);
    EXPECT_TRUE(shows_text(220, 190, "       "));
    EXPECT_FALSE(shows_text(32, 40, "1"));
    // Hiding numbers removes the label but keeps the object's image.
    EXPECT_EQ(pixel(32 + 4, 40 + 4), 101);
    EXPECT_EQ(current_page(), screen_page());
    // The toggles draw on the display directly and keep the pointer hidden while the cursor is
    // over the work area.
    EXPECT_FALSE(platform::driver_pointer_visible());
    step(201, 101);  // free now: no snapping
    EXPECT_EQ(sprite_slot(1).x, 201);
    step(300, 150);
    toggle_grid_lock();
    toggle_numbers();
    EXPECT_TRUE(shows_text(175, 190, "GRID"));
    EXPECT_TRUE(shows_text(32, 40, "1"));
    // The composition page matches the display apart from the cursor.
    step(100, 180);
    // With the cursor moved into the bar, the redrawn objects and labels on the display match the
    // backdrop page.
    EXPECT_TRUE(work_area_equal(screen_page(), e.backdrop_page.get()));
}

}  // namespace

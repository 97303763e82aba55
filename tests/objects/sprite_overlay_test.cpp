/*
 * Tests the sprite overlay that draws object images over the display through slot 1. The fixture
 * paints a picture on the screen page and keeps a copy, then init_sprites measures the images and
 * copies the display into the backdrop page. Each move erases the image, repositions it and draws
 * it again; after a move the screen is compared pixel by pixel with the backdrop page, and only
 * the dirty rectangle may have been written. Other cases cover switching a slot off, empty or
 * off-page images and a narrowed clip.
 */
#include <cstring>

#include "objects/objects_fixture.h"

#include "kit/block.h"
#include "kit/page.h"
#include "objects/sprite_overlay.h"

namespace {

// Bounds are inclusive, so {0, 0, -1, -1} contains no pixel.
struct Rect {
    int x1, y1, x2, y2;
    bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Picture bytes run from 20 to 219, so a marker byte left on the screen means that pixel was never
// copied.
constexpr std::uint8_t marker = 0xEE;  // not a colour of the picture

class Overlay : public ObjectsTest {
protected:
    // Image 3 is 16 x 16 in colour 150 and image 4 is 2 x 2 in colour 160. The picture is copied
    // before init_sprites, which the first test checks by comparing it with the backdrop page.
    void SetUp() override {
        ObjectsTest::SetUp();
        load_image(3, 16, 16, 150);
        load_image(4, 2, 2, 160);
        set_page(screen_page());
        paint_picture(screen_page());
        picture = snapshot(screen_page());
        set_clip(0, 0, 319, 199);
        init_sprites();
    }
    // What the display would show now: the picture, with the image drawn over it.
    // The screen is then marked so the next copy shows exactly what it wrote.
    void mark_screen() { std::memset(screen_page(), marker, page_bytes); }

    // Every pixel inside `r` came from the composition page; every pixel outside was not written.
    ::testing::AssertionResult copied_exactly(Rect r) {
        // A pixel inside r must equal the composed backdrop page and a pixel outside must still
        // hold the marker. The first mismatch is reported with its coordinates.
        for (int y = 0; y < page_height; ++y)
            for (int x = 0; x < page_width; ++x) {
                const std::uint8_t shown = screen_page()[y * page_width + x];
                const std::uint8_t composed = e.backdrop_page[y * page_width + x];
                if (r.contains(x, y) ? shown != composed : shown != marker)
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
            }
        return ::testing::AssertionSuccess();
    }
    // Slot 1 is switched on and drawn at (x, y) with the screen page as the target.
    void show_at(int x, int y, int image) {
        set_page(screen_page());
        sprite_on(1, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                  static_cast<std::uint16_t>(image));
        draw_sprites();
    }
    // The erase must come first, because it restores what lies under the image at the old position
    // before x and y change.
    void move_to(int x, int y) {
        erase_sprites();
        sprite_slot(1).x = static_cast<std::int16_t>(x);
        sprite_slot(1).y = static_cast<std::int16_t>(y);
        draw_sprites();
    }

    Page picture = nullptr;
};

// An image slot that was never loaded (5), slot 0 and slot 1001 all measure 0 wide.
TEST_F(Overlay, InitMeasuresTheImagesAndCopiesTheDisplay) {
    EXPECT_EQ(sprite_width(3), 16);
    EXPECT_EQ(sprite_height(4), 2);
    EXPECT_EQ(sprite_width(5), 0);
    EXPECT_EQ(sprite_width(0), 0);
    EXPECT_EQ(sprite_width(1001), 0);
    EXPECT_EQ(std::memcmp(e.backdrop_page, picture, page_bytes), 0);
    EXPECT_EQ(sprite_slot(1).state, sprite_hidden);
}

// The size measured at the earlier init survives when the image's block is freed and init runs
// again.
TEST_F(Overlay, AnImageKeepsItsSizeWhenItsSlotEmpties) {
    free_block(e.object_sprites.slot(3));
    init_sprites();
    EXPECT_EQ(sprite_width(3), 16);
}

// A 16 x 16 image at (100, 50) saves a 17 x 17 background block.
TEST_F(Overlay, ShowingSavesOnePixelMoreThanTheImageEachWay) {
    sprite_on(1, 100, 50, 3);
    EXPECT_EQ(block_width(sprite_slot(1).background), 17);
    EXPECT_EQ(block_height(sprite_slot(1).background), 17);
    EXPECT_EQ(sprite_slot(1).state, sprite_shown);
}

struct MoveCase {
    const char* name;
    int to_x, to_y;
    Rect copied;
};

class Moves : public Overlay, public ::testing::WithParamInterface<MoveCase> {};

// After a move, the slot's dirty rectangle must equal the area copied to the screen.
TEST_P(Moves, OnlyTheOldAndNewPlacesReachTheDisplay) {
    const MoveCase m = GetParam();
    show_at(100, 50, 3);
    mark_screen();
    move_to(m.to_x, m.to_y);
    EXPECT_TRUE(copied_exactly(m.copied));
    const SpriteSlot& s = sprite_slot(1);
    EXPECT_EQ(s.dirty_x1, m.copied.x1);
    EXPECT_EQ(s.dirty_x2, m.copied.x2);
    EXPECT_EQ(s.dirty_y1, m.copied.y1);
    EXPECT_EQ(s.dirty_y2, m.copied.y2);
    // The image is on the display at its new place, its transparent corner showing the picture.
    EXPECT_EQ(screen_page()[(m.to_y + 5) * page_width + m.to_x + 5], 150);
    // The top-left corner of the image is transparent, so that pixel must still show the picture.
    EXPECT_EQ(screen_page()[m.to_y * page_width + m.to_x], picture[m.to_y * page_width + m.to_x]);
}

// Each expected rectangle is the starting in_place one (99, 49)-(116, 66) joined with the new
// place. Moving right by 10 stretches it to x 126, moving left to 90 starts it at 90, and
// past_the_corner is cut at 319, 199 by the clip.
INSTANTIATE_TEST_SUITE_P(Overlay, Moves,
                         ::testing::Values(MoveCase{"in_place", 100, 50, {99, 49, 116, 66}},
                                           MoveCase{"right", 110, 50, {99, 49, 126, 66}},
                                           MoveCase{"left", 90, 50, {90, 49, 116, 66}},
                                           MoveCase{"one_left", 99, 50, {99, 49, 116, 66}},
                                           MoveCase{"down_right", 105, 60, {99, 49, 121, 76}},
                                           MoveCase{"past_the_corner", 310, 190, {99, 49, 319, 199}}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// The path touches the top edge, the bottom-right corner and several far jumps; once the image is
// erased and switched off, both the screen and the backdrop must match the picture again.
TEST_F(Overlay, AWandererLeavesThePictureExactlyAsItWas) {
    show_at(100, 50, 3);
    const int path[][2] = {{101, 50}, {150, 90}, {0, 8}, {310, 190}, {319, 199}, {5, 160}, {200, 100}};
    for (const auto& p : path) move_to(p[0], p[1]);
    erase_sprites();
    sprite_off(1);
    draw_sprites();
    EXPECT_EQ(std::memcmp(screen_page(), picture, page_bytes), 0);
    EXPECT_EQ(std::memcmp(e.backdrop_page, picture, page_bytes), 0);
}

// Switching off frees the saved background and sets the leaving state. The next draw copies the
// old rectangle once and hides the slot, and the draw after that copies nothing at all.
TEST_F(Overlay, SwitchingOffCleansTheDisplayOnceAndThenCopiesNothing) {
    show_at(100, 50, 3);
    erase_sprites();
    sprite_off(1);
    EXPECT_EQ(sprite_slot(1).state, sprite_leaving);
    EXPECT_EQ(sprite_slot(1).background, nullptr);
    mark_screen();
    draw_sprites();
    EXPECT_TRUE(copied_exactly({99, 49, 116, 66}));
    EXPECT_EQ(sprite_slot(1).state, sprite_hidden);
    mark_screen();
    draw_sprites();
    EXPECT_TRUE(copied_exactly({0, 0, -1, -1}));
}

// Slots 0 and 2 only have to be accepted without effect.
TEST_F(Overlay, SwitchingOffASlotThatIsNotShownChangesNothing) {
    for (std::uint8_t state : {sprite_hidden, sprite_leaving}) {
        sprite_slot(1).state = state;
        sprite_off(1);
        EXPECT_EQ(sprite_slot(1).state, state);
    }
    sprite_off(0);  // no such slot
    sprite_off(2);
}

// The image grows from 2 x 2 to 16 x 16 and moves 5 pixels left while erased, so the new area
// reaches past both sides of the old small one.
TEST_F(Overlay, AWiderImageAtANewPlaceReachesTheDisplayWhole) {
    // A small image, then a large one that spreads past both edges of the old rectangle.
    show_at(100, 50, 4);
    erase_sprites();
    sprite_slot(1).image = 3;
    sprite_slot(1).x = 95;
    mark_screen();
    draw_sprites();
    for (int y = 50; y <= 66; ++y)
        for (int x = 95; x <= 111; ++x)
            ASSERT_EQ(screen_page()[y * page_width + x], e.backdrop_page[y * page_width + x])
                << x << ", " << y;
}

// x = 400 lies right of the 320-pixel page, so no background is saved and the backdrop stays equal
// to the picture.
TEST_F(Overlay, AnImageOffThePageSavesNothingAndDrawsNothing) {
    set_page(screen_page());
    sprite_on(1, 400, 50, 3);
    EXPECT_EQ(sprite_slot(1).background, nullptr);
    draw_sprites();
    erase_sprites();
    EXPECT_EQ(std::memcmp(e.backdrop_page, picture, page_bytes), 0);
}

// Image 7 was never loaded, so it measures 0 x 0, and the screen must end equal to the picture.
TEST_F(Overlay, AnEmptyImageSlotDrawsNothingButStillMoves) {
    show_at(100, 50, 7);  // never loaded: size 0 x 0
    move_to(120, 60);
    erase_sprites();
    sprite_off(1);
    draw_sprites();
    EXPECT_EQ(std::memcmp(screen_page(), picture, page_bytes), 0);
}

// The clip keeps rows 8 to 167. An image at y = 165 would reach row 180, so rows 168 and below
// must keep the picture throughout.
TEST_F(Overlay, UnderTheWorkAreaClipTheBarsAreNeverTouched) {
    set_clip(0, 8, 319, 167);
    show_at(100, 160, 3);
    move_to(100, 165);
    for (int y = 168; y < page_height; ++y)
        for (int x = 0; x < page_width; ++x)
            ASSERT_EQ(screen_page()[y * page_width + x], picture[y * page_width + x]) << x << ", " << y;
    erase_sprites();
    sprite_off(1);
    draw_sprites();
    EXPECT_EQ(std::memcmp(screen_page(), picture, page_bytes), 0);
}

}  // namespace

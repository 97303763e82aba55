/*
 * Tests the kit's page basics on the fixture's off-screen page. The cases cover init_kit's
 * defaults, put_pixel against the clip and the page edges, corner ordering in set_clip, filling
 * and clearing, copy_region's placement and clipping, page allocation from the memory budget, and
 * drawing with no current page. Most checks compare painted(), the set of non-zero pixels, with an
 * expected rectangle, so each case starts from clear_page(0).
 */
#include "kit/page.h"

#include <cstring>

#include "kit_fixture.h"
#include "platform/display.h"
#include "platform/memory.h"

using Pixels = std::set<std::pair<int, int>>;

TEST_F(KitTest, DefaultsOfInitKit) {
    // Calling init_kit again resets the current page from the fixture's page back to the screen
    // page.
    init_kit();
    const KitSettings& s = kit_settings();
    EXPECT_EQ(s.current_page, platform::screen_page());
    EXPECT_EQ(s.clip.x1, 0);
    EXPECT_EQ(s.clip.y1, 0);
    EXPECT_EQ(s.clip.x2, 319);
    EXPECT_EQ(s.clip.y2, 199);
    EXPECT_EQ(s.colour, 0);
    EXPECT_EQ(s.transparent_colour, 0);
    EXPECT_EQ(s.text_mode, 2);
    EXPECT_EQ(s.text_colour, 1);
    EXPECT_EQ(s.text_background, 0);
    EXPECT_TRUE(s.library_name.empty());
    EXPECT_TRUE(s.library_password.empty());
}

TEST_F(KitTest, PutPixelAtEveryEdge) {
    struct Case {
        int clip[4];
        int x, y;
        bool drawn;
    };
    // Clip bounds are inclusive at both ends, and writes are also held to the 320 x 200 page even
    // when the clip is wider or negative.
    const Case cases[] = {
        {{0, 0, 319, 199}, -1, 0, false},
        {{0, 0, 319, 199}, 320, 0, false},
        {{0, 0, 319, 199}, 0, -1, false},
        {{0, 0, 319, 199}, 0, 200, false},
        {{0, 0, 319, 199}, 0, 0, true},
        {{0, 0, 319, 199}, 319, 199, true},
        {{0, 8, 319, 167}, 5, 7, false},
        {{0, 8, 319, 167}, 5, 8, true},
        {{0, 8, 319, 167}, 5, 167, true},
        {{0, 8, 319, 167}, 5, 168, false},
        {{10, 0, 20, 199}, 9, 5, false},
        {{10, 0, 20, 199}, 21, 5, false},
        {{10, 0, 20, 199}, -32768, 5, false},
        // A clip rectangle set beyond the page still never writes outside it.
        {{0, 0, 1000, 1000}, 320, 0, false},
        {{0, 0, 1000, 1000}, 0, 200, false},
        {{-50, -50, 319, 199}, -1, -1, false},
        {{-50, -50, 319, 199}, 0, 0, true},
    };
    for (const Case& c : cases) {
        clear_page(0);
        set_clip(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
        put_pixel(c.x, c.y, 9);
        const Pixels expected = c.drawn ? Pixels{{c.x, c.y}} : Pixels{};
        EXPECT_EQ(painted(), expected) << c.x << "," << c.y;
    }
}

TEST_F(KitTest, SetClipOrdersItsCorners) {
    set_clip(319, 199, 0, 0);
    const ClipRect c = kit_settings().clip;
    EXPECT_EQ(c.x1, 0);
    EXPECT_EQ(c.y1, 0);
    EXPECT_EQ(c.x2, 319);
    EXPECT_EQ(c.y2, 199);
}

TEST_F(KitTest, FillClipAreaAndClearPage) {
    set_clip(0, 8, 319, 167);
    fill_clip_area(4);
    EXPECT_EQ(painted(), rect(0, 8, 319, 167));
    set_clip(10, 20, 12, 21);
    clear_page(0);
    fill_clip_area(4);
    EXPECT_EQ(painted(), rect(10, 20, 12, 21));
    clear_page(5);
    // 64000 is every pixel of the 320 x 200 page, so clear_page ignores the small clip set above.
    EXPECT_EQ(painted().size(), 64000u);
    // A clip beyond the page is cut to it.
    clear_page(0);
    set_clip(300, 190, 2000, 2000);
    fill_clip_area(4);
    EXPECT_EQ(painted(), rect(300, 190, 319, 199));
}

TEST_F(KitTest, CopyRegionCases) {
    OwnedPage source;
    alloc_page(source);
    // Source bytes run from 1 to 251 and are never 0, so every copied pixel shows up in painted()
    // and can be traced back to its source position.
    for (int i = 0; i < page_bytes; ++i) source[i] = static_cast<std::uint8_t>(1 + i % 251);
    struct Case {
        const char* name;
        int clip[4];
        int sx1, sy1, sx2, sy2, dx, dy;
        int from_x, from_y;              // source corner that lands on the destination rectangle
        int to_x1, to_y1, to_x2, to_y2;  // destination rectangle, or to_x1 > to_x2 for none
    };
    // From these cases: a destination with negative x is moved to column 0 and keeps the source's
    // left edge, one lying wholly outside the clip draws nothing, and one running off the right is
    // cut at column 319.
    const Case cases[] = {
        {"whole page", {0, 0, 319, 199}, 0, 0, 319, 199, 0, 0, 0, 0, 0, 0, 319, 199},
        {"corners reversed", {0, 0, 319, 199}, 319, 199, 0, 0, 0, 0, 0, 0, 0, 0, 319, 199},
        {"work area", {0, 8, 319, 167}, 0, 0, 319, 199, 0, 0, 0, 8, 0, 8, 319, 167},
        {"destination moves to the edge", {0, 0, 319, 199}, 0, 0, 15, 15, -5, 10, 0, 0, 0, 10, 15, 25},
        {"above the clip", {0, 8, 319, 167}, 0, 0, 319, 5, 0, 0, 0, 0, 1, 0, 0, 0},
        {"left of the clip", {20, 0, 319, 199}, 0, 0, 10, 10, 0, 0, 0, 0, 1, 0, 0, 0},
        {"cut at the right", {0, 0, 319, 199}, 0, 0, 15, 3, 310, 0, 0, 0, 310, 0, 319, 3},
        {"clip beyond the page", {0, 0, 1000, 1000}, 0, 0, 319, 199, 0, 0, 0, 0, 0, 0, 319, 199},
    };
    for (const Case& c : cases) {
        clear_page(0);
        set_clip(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
        copy_region(c.sx1, c.sy1, c.sx2, c.sy2, source, c.dx, c.dy, page);
        Pixels expected;
        bool same = true;
        if (c.to_x1 <= c.to_x2) {
            expected = rect(c.to_x1, c.to_y1, c.to_x2, c.to_y2);
            // Each destination pixel must equal the source pixel at the same offset from (from_x,
            // from_y).
            for (int y = c.to_y1; y <= c.to_y2; ++y)
                for (int x = c.to_x1; x <= c.to_x2; ++x)
                    same =
                        same && at(x, y) == source[(c.from_y + y - c.to_y1) * 320 + c.from_x + x - c.to_x1];
        }
        EXPECT_EQ(painted(), expected) << c.name;
        EXPECT_TRUE(same) << c.name;
    }
    free_page(source);
}

TEST_F(KitTest, PagesComeFromTheMemoryBudget) {
    const std::uint32_t start = platform::free_memory();
    OwnedPage extra;
    alloc_page(extra);
    // A page costs exactly 64000 bytes of the platform's free memory.
    EXPECT_EQ(platform::free_memory(), start - 64000);
    extra[5] = 42;
    Page kept = extra;
    alloc_page(extra);  // already a page: kept with its content
    EXPECT_EQ(extra, kept);
    EXPECT_EQ(extra[5], 42);
    free_page(extra);
    // free_page clears the handle as well as returning the memory.
    EXPECT_EQ(extra, nullptr);
    EXPECT_EQ(platform::free_memory(), start);
}

TEST_F(KitTest, NoCurrentPageDrawsNothing) {
    // With no current page, put_pixel, fill_clip_area and clear_page all do nothing, and the
    // fixture's page is still clear once restored.
    set_page(nullptr);
    put_pixel(0, 0, 3);
    fill_clip_area(3);
    clear_page(3);
    set_page(page);
    EXPECT_TRUE(painted().empty());
}

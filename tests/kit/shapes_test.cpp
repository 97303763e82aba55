/*
 * Tests the drawing calls of kit/shapes through the KitTest fixture for lines, rectangle outlines,
 * filled bars, filled circles and framed windows. Each case sets a colour, clears the page,
 * optionally sets a clip, draws once and compares painted() with an expected pixel set built from
 * point lists or KitTest::rect. The cases cover reversed corners, cuts at the page edge and at the
 * clip, and empty or negative sizes. Because a set is compared, drawing order is invisible, so
 * separate tests check where a line ends and how many pixels it takes.
 */
#include "kit/shapes.h"

#include <map>
#include <string>

#include "kit_fixture.h"

using Pixels = std::set<std::pair<int, int>>;

namespace {
// Building a std::set means the order and any repeats in a case's list do not matter, only which
// pixels appear.
Pixels points(std::initializer_list<std::pair<int, int>> list) { return Pixels(list); }
}  // namespace

TEST_F(KitTest, LinePixels) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        Pixels expected;
    };
    // Endpoints may lie off the 320 x 200 page; only the part on the page is expected, so
    // "horizontal off the right" (x 330..400) paints nothing and "sloped through a corner" keeps
    // just (0,0)..(2,2).
    const Case cases[] = {
        {"example", 0, 0, 10, 4,
         points({{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 3}, {8, 3}, {9, 4}, {10, 4}})},
        {"backwards", 10, 0, 0, 5,
         points({{10, 0}, {9, 0}, {8, 1}, {7, 1}, {6, 2}, {5, 2}, {4, 3}, {3, 3}, {2, 4}, {1, 4}, {0, 5}})},
        {"one point", 7, 9, 7, 9, points({{7, 9}})},
        {"horizontal off the right", 330, 50, 400, 50, {}},
        {"horizontal cut at the left", -10, 50, 5, 50, KitTest::rect(0, 50, 5, 50)},
        {"vertical reversed", 3, 12, 3, 8, KitTest::rect(3, 8, 3, 12)},
        {"vertical cut", 3, -5, 3, 2, KitTest::rect(3, 0, 3, 2)},
        {"steep", 0, 0, 2, 6, points({{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}})},
        {"diagonal", 5, 5, 8, 2, points({{5, 5}, {6, 4}, {7, 3}, {8, 2}})},
        {"sloped through a corner", -2, -2, 2, 2, points({{0, 0}, {1, 1}, {2, 2}})},
    };
    // The colour is set once for all cases, while the page is cleared for each, so every
    // comparison sees one line alone.
    set_colour(1);
    for (const Case& c : cases) {
        clear_page(0);
        draw_line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(painted(), c.expected) << c.name;
    }
}

TEST_F(KitTest, LineEndsAtItsSecondPoint) {
    // The walk must visit (x2, y2) last for every direction and slope.
    set_colour(1);
    // Eight offsets cover each octant with a 17:3 slope, and (9, 9) is an exact diagonal.
    const int ends[][2] = {{17, 3},  {-17, 3}, {17, -3},  {-17, -3}, {3, 17},
                           {-3, 17}, {3, -17}, {-3, -17}, {9, 9}};
    for (const auto& e : ends) {
        clear_page(0);
        draw_line(100, 100, 100 + e[0], 100 + e[1]);
        EXPECT_EQ(at(100, 100), 1);
        EXPECT_EQ(at(100 + e[0], 100 + e[1]), 1) << e[0] << "," << e[1];
        // One pixel per step along the longer axis, so (17, 3) must give 18 pixels; a gap or a
        // doubled pixel would change the count.
        EXPECT_EQ(painted().size(), static_cast<std::size_t>(std::max(std::abs(e[0]), std::abs(e[1])) + 1));
    }
}

TEST_F(KitTest, RectanglesAndBars) {
    struct Case {
        const char* name;
        bool bar;
        int clip[4];
        int x1, y1, x2, y2;
        Pixels expected;
    };
    // Filled rectangle minus its interior, a one-pixel border; for (2,4)-(12,14) that is 121 - 81
    // = 40 pixels.
    const auto outline = [](int x1, int y1, int x2, int y2) {
        Pixels p = KitTest::rect(x1, y1, x2, y2);
        for (const auto& q : KitTest::rect(x1 + 1, y1 + 1, x2 - 1, y2 - 1)) p.erase(q);
        return p;
    };
    // The clip is given as x1, y1, x2, y2 inclusive; an outline whose left side is off the page
    // keeps only its top, bottom and right edges.
    const Case cases[] = {
        {"one pixel", false, {0, 0, 319, 199}, 5, 5, 5, 5, points({{5, 5}})},
        {"outline", false, {0, 0, 319, 199}, 12, 14, 2, 4, outline(2, 4, 12, 14)},
        {"left side cut off",
         false,
         {0, 0, 319, 199},
         -10,
         20,
         10,
         40,
         [] {
             Pixels p = KitTest::rect(0, 20, 10, 20);
             for (const auto& q : KitTest::rect(0, 40, 10, 40)) p.insert(q);
             for (const auto& q : KitTest::rect(10, 20, 10, 40)) p.insert(q);
             return p;
         }()},
        {"top cut by the work area",
         false,
         {0, 8, 319, 167},
         0,
         0,
         5,
         10,
         [] {
             // A clip top of 8 removes the outline's top edge at y = 0 and shortens both sides to
             // rows 8..10.
             Pixels p = KitTest::rect(0, 8, 0, 10);
             for (const auto& q : KitTest::rect(5, 8, 5, 10)) p.insert(q);
             for (const auto& q : KitTest::rect(0, 10, 5, 10)) p.insert(q);
             return p;
         }()},
        {"outline wholly outside", false, {0, 8, 319, 167}, 0, 170, 10, 180, {}},
        {"bar reversed", true, {0, 0, 319, 199}, 10, 10, 0, 0, KitTest::rect(0, 0, 10, 10)},
        {"bar clipped", true, {0, 8, 319, 167}, -5, 0, 400, 9, KitTest::rect(0, 8, 319, 9)},
        {"bar wholly outside", true, {0, 8, 319, 167}, 0, 168, 400, 199, {}},
        {"bar over a clip beyond the page",
         true,
         {-100, -100, 1000, 1000},
         -5,
         -5,
         500,
         500,
         KitTest::rect(0, 0, 319, 199)},
    };
    // Each case sets its own clip before drawing, so a clip left by the previous case cannot leak
    // into the next one.
    set_colour(1);
    for (const Case& c : cases) {
        clear_page(0);
        set_clip(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
        if (c.bar)
            fill_bar(c.x1, c.y1, c.x2, c.y2);
        else
            draw_rectangle(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(painted(), c.expected) << c.name;
    }
}

// A radius-5 disc at (100, 100) spans rows 95..105; each row runs from its left edge to one column
// short of the mirror image, so the middle rows cover 95..104, ten pixels.
TEST_F(KitTest, CircleRadiusFiveRows) {
    set_colour(1);
    fill_circle(100, 100, 5);
    // Columns of each row 95..105 as first..last.
    std::map<int, std::pair<int, int>> rows;
    // Collects, for each row y, the smallest and largest painted x.
    for (const auto& [x, y] : painted()) {
        auto it = rows.find(y);
        if (it == rows.end())
            rows[y] = {x, x};
        else
            it->second = {std::min(it->second.first, x), std::max(it->second.second, x)};
    }
    const std::map<int, std::pair<int, int>> expected = {
        {95, {98, 101}},  {96, {97, 102}},  {97, {96, 103}},  {98, {95, 104}},
        {99, {95, 104}},  {100, {95, 104}}, {101, {95, 104}}, {102, {95, 104}},
        {103, {96, 103}}, {104, {97, 102}}, {105, {98, 101}},
    };
    EXPECT_EQ(rows, expected);
    // Every row is one run without gaps.
    std::size_t total = 0;
    // If the painted count equals the sum of the span widths, no row has a hole inside its span.
    for (const auto& [y, r] : expected) total += r.second - r.first + 1;
    EXPECT_EQ(painted().size(), total);
}

TEST_F(KitTest, CircleSmallAndClipped) {
    struct Case {
        int xc, yc, r;
        Pixels expected;
    };
    // Radius 0 or below draws nothing; radius 1 paints (xc-1, yc) and (xc, yc), so at (0, 0) the
    // left pixel falls off the page.
    const Case cases[] = {
        {50, 50, 0, {}},
        {50, 50, -3, {}},
        {50, 50, 1, points({{49, 50}, {50, 50}})},
        {0, 0, 1, points({{0, 0}})},
        {400, 50, 5, {}},
    };
    set_colour(1);
    for (const Case& c : cases) {
        clear_page(0);
        fill_circle(c.xc, c.yc, c.r);
        EXPECT_EQ(painted(), c.expected) << c.r;
    }
    clear_page(0);
    // Clip x 100..102: the disc keeps three columns on rows 100..104, and the bottom row, spanning
    // 98..101, keeps only 100 and 101.
    set_clip(100, 100, 102, 319);
    fill_circle(100, 100, 5);
    Pixels expected = rect(100, 100, 102, 104);
    expected.insert({{100, 105}, {101, 105}});
    EXPECT_EQ(painted(), expected);
}

TEST_F(KitTest, WindowTenByTen) {
    clear_page(99);
    set_colour(42);
    // The light colour goes on the top and left, the shadow on the bottom and right and the face
    // inside, all within a ring of colour 0.
    draw_window(0, 0, 9, 9, 15, 7, 8);
    // Drawing the window leaves the current drawing colour as it was.
    EXPECT_EQ(kit_settings().colour, 42);
    // Row strings of the 10 x 10 box: 0 ring, L light, F face, S shadow.
    const char* expected[10] = {
        "0000000000", "0LLLLLLLL0", "0LFFFFFFS0", "0LFFFFFFS0", "0LFFFFFFS0",
        "0LFFFFFFS0", "0LFFFFFFS0", "0LFFFFFFS0", "0LSSSSSSS0", "0000000000",
    };
    for (int y = 0; y < 10; ++y) {
        std::string row;
        for (int x = 0; x < 10; ++x) {
            const int v = at(x, y);
            row += v == 0 ? '0' : v == 15 ? 'L' : v == 7 ? 'F' : v == 8 ? 'S' : '?';
        }
        EXPECT_EQ(row, expected[y]) << "row " << y;
    }
    // Pixels just past the box keep the page's 99, so nothing is drawn beyond (9, 9).
    EXPECT_EQ(at(10, 0), 99);
    EXPECT_EQ(at(0, 10), 99);
}

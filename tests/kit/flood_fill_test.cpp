/*
 * Checks flood_fill on the fixture's page: a fill must stop at outlines, including ones drawn only
 * with diagonal steps, must leave a seed that already has the fill colour alone, must stay inside
 * the clip rectangle, and must match a breadth-first reference on three generated pages. The
 * measured fills must give back all the memory they took, which the tests check by comparing
 * platform::free_memory() before and after. reference_fill ignores the clip, so it is only
 * compared with fills made under the fixture's full-page clip.
 */
#include <deque>

#include "kit/shapes.h"
#include "kit_fixture.h"
#include "platform/memory.h"

using Pixels = std::set<std::pair<int, int>>;

TEST_F(KitTest, FloodFillConnectivity) {
    set_colour(1);
    // A closed outline: the interior fills, the outside stays.
    draw_rectangle(10, 10, 20, 20);
    // Free memory is sampled after the outline is drawn, so only what flood_fill allocates is
    // measured; equality afterwards shows its working storage was all released.
    const std::uint32_t start = platform::free_memory();
    set_colour(2);
    flood_fill(15, 15);
    EXPECT_EQ(platform::free_memory(), start);
    for (const auto& [x, y] : rect(11, 11, 19, 19)) EXPECT_EQ(at(x, y), 2);
    // Columns 9 and 21 lie just outside the outline columns 10 and 20, and column 10 itself keeps
    // colour 1, so the fill neither leaks out nor paints over the border.
    EXPECT_EQ(at(9, 15), 0);
    EXPECT_EQ(at(21, 15), 0);
    EXPECT_EQ(at(10, 15), 1);

    // A diamond of pixels touching only at corners holds the fill too.
    clear_page(0);
    set_colour(1);
    draw_line(50, 40, 60, 50);
    draw_line(60, 50, 50, 60);
    draw_line(50, 60, 40, 50);
    draw_line(40, 50, 50, 40);
    set_colour(3);
    flood_fill(50, 50);
    EXPECT_EQ(at(50, 50), 3);
    EXPECT_EQ(at(50, 41), 3);
    // (45, 45) lies on the line from (40, 50) to (50, 40), and (44, 44) just beyond it must stay
    // 0: a 4-connected fill cannot pass between pixels that touch only at corners.
    EXPECT_EQ(at(45, 45), 1);
    EXPECT_EQ(at(44, 44), 0);
    EXPECT_EQ(at(50, 39), 0);
    EXPECT_EQ(at(0, 0), 0);
    int inside = 0;
    for (int i = 0; i < page_bytes; ++i) inside += page[i] == 3;
    EXPECT_EQ(inside, 181);  // the cells of a radius-9 diamond: 2*9*9 + 2*9 + 1

    // Same colour: nothing changes.
    const std::vector<std::uint8_t> before(page, page + page_bytes);
    set_colour(3);
    flood_fill(50, 50);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), page));
}

TEST_F(KitTest, FloodFillStaysInTheClip) {
    struct Case {
        int clip[4];
        int x, y;
        Pixels expected;
    };
    // A seed outside the clip paints nothing, and a clip reaching past the page is cut to the page
    // before filling.
    const Case cases[] = {
        {{0, 0, 319, 199}, 5, 5, rect(0, 0, 319, 199)},
        {{10, 20, 30, 40}, 15, 25, rect(10, 20, 30, 40)},
        {{10, 20, 30, 40}, 9, 25, {}},  // seed outside the clip
        {{10, 20, 30, 40}, 15, 41, {}},
        {{-40, -40, 2000, 2000}, 0, 0, rect(0, 0, 319, 199)},
        {{300, 190, 2000, 2000}, 310, 195, rect(300, 190, 319, 199)},
    };
    set_colour(6);
    for (const Case& c : cases) {
        clear_page(0);
        set_clip(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
        flood_fill(c.x, c.y);
        EXPECT_EQ(painted(), c.expected);
    }
}

namespace {
// Breadth-first 4-connected fill as the reference for what flood_fill must reach.
std::vector<std::uint8_t> reference_fill(const std::uint8_t* page, int x, int y, std::uint8_t colour) {
    std::vector<std::uint8_t> out(page, page + page_bytes);
    const std::uint8_t old = out[y * page_width + x];
    // Filling with the colour already under the seed returns at once; otherwise every neighbour
    // would still equal old after painting and the queue would never empty.
    if (old == colour) return out;
    std::deque<std::pair<int, int>> queue{{x, y}};
    // Pixels are recoloured when queued rather than when taken, so each one is queued at most
    // once.
    out[y * page_width + x] = colour;
    while (!queue.empty()) {
        const auto [cx, cy] = queue.front();
        queue.pop_front();
        const int next[4][2] = {{cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[0] >= page_width || n[1] < 0 || n[1] >= page_height) continue;
            std::uint8_t& p = out[n[1] * page_width + n[0]];
            if (p != old) continue;
            p = colour;
            queue.push_back({n[0], n[1]});
        }
    }
    return out;
}
}  // namespace

// A serpentine of one-pixel corridors is thousands of spans deep: the node
// stack lives in dynamic memory and gives every node back.
TEST_F(KitTest, FloodFillMatchesTheReference) {
    struct Case {
        const char* name;
        void (*draw)(Page);
        int x, y;
    };
    const Case cases[] = {
        {"serpentine",
         [](Page p) {
             for (int x = 1; x < 160; x += 2) {
                 // Walls stand on the odd columns with one gap each, alternating between row 199
                 // (x = 1, 5, 9...) and row 0 (x = 3, 7, 11...), and column 159 has no gap. The
                 // even columns therefore form one corridor that snakes from (0, 0) to column 158.
                 const int gap = (x / 2) % 2 == 0 ? 199 : 0;
                 for (int y = 0; y < 200; ++y)
                     if (y != gap || x == 159) p[y * page_width + x] = 1;
             }
             // A fixed-seed linear step fills the right half with about one pixel in three set to
             // 1; the solid wall at column 159 keeps this half out of the seed's reach.
             std::uint32_t r = 12345;
             for (int y = 0; y < 200; ++y)
                 for (int x = 160; x < 320; ++x) {
                     r = r * 1103515245u + 12345u;
                     p[y * page_width + x] = (r >> 16) % 3 == 0 ? 1 : 0;
                 }
         },
         0, 0},
        {"noise",
         [](Page p) {
             std::uint32_t r = 99;
             for (int i = 0; i < page_bytes; ++i) {
                 r = r * 1103515245u + 12345u;
                 p[i] = (r >> 16) % 5 < 2 ? 1 : 0;
             }
             // The seed pixel is forced to 0 so the fill starts on background whatever the noise
             // put there.
             p[100 * page_width + 160] = 0;
         },
         160, 100},
        {"comb",
         [](Page p) {
             // Teeth on every fourth column leave rows 0 and 199 open and have gaps at rows 50,
             // 100 and 150.
             for (int x = 0; x < 320; ++x)
                 for (int y = 0; y < 200; ++y)
                     if (x % 4 == 2 && y > 0 && y < 199 && !(y % 50 == 0)) p[y * page_width + x] = 1;
         },
         0, 0},
    };
    for (const Case& c : cases) {
        clear_page(0);
        c.draw(page);
        const std::vector<std::uint8_t> expected = reference_fill(page, c.x, c.y, 2);
        const std::uint32_t start = platform::free_memory();
        set_colour(2);
        flood_fill(c.x, c.y);
        // Each case must give back every byte, however deep its span stack grew.
        EXPECT_EQ(platform::free_memory(), start) << c.name;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), page)) << c.name;
    }
    // The serpentine really is one long path.
    clear_page(0);
    cases[0].draw(page);
    set_colour(2);
    flood_fill(0, 0);
    // Column 158 is the last corridor, so reaching both of its ends from (0, 0) shows the fill
    // followed the path through every turn.
    EXPECT_EQ(at(158, 0), 2);
    EXPECT_EQ(at(158, 199), 2);
}

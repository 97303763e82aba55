// Trees, bushes and stumps standing on grass or sand.
#include "tile_catalogue.h"

namespace make_data {

namespace {

// Fills a column block width pixels wide over rows y1..y2 inclusive, then redraws its leftmost
// column at wood level 9 and its rightmost at level 3 so the two sides differ; with width 1 both
// lines hit one column and the level-3 line is drawn last.
void trunk(Image& i, int x, int y1, int y2, int width) {
    fill_rect(i, x, y1, x + width - 1, y2, shade(wood, 6));
    line(i, x, y1, x, y2, shade(wood, 9));
    line(i, x + width - 1, y1, x + width - 1, y2, shade(wood, 3));
}
// The vertical radius is fixed at 2 and only rx varies, so every shadow is a flat ellipse at grass
// level 3; callers draw it before the trunk and foliage so those cover its upper part.
void shadow(Image& i, double cx, double cy, double rx) { ellipse(i, cx, cy, rx, 2, shade(grass, 3)); }

// The drawing order matters: ground, then shadow, then trunk (rows 9..14), then the crown centred
// at row 6.5 so it hides the trunk's top; the last argument to shaded_ball is 8 for the grass
// family and 9 for any other.
void round_tree(Image& i, Random& r, Family leaves, bool apples) {
    draw_grass(i, r, 0);
    shadow(i, 8.5, 14, 6);
    trunk(i, 7, 9, 14, 3);
    shaded_ball(i, 8, 6.5, 7, 6.2, leaves, leaves == grass ? 8 : 9, r);
    // Each apple is two stacked pixels, red level 11 over red level 6, so apple trees take ten
    // extra random draws that plain trees skip.
    if (apples)
        for (int k = 0; k < 5; ++k) {
            int x = 3 + r.below(10), y = 2 + r.below(8);
            i.set(x, y, shade(red, 11));
            i.set(x, y + 1, shade(red, 6));
        }
}

// Draws one 32x32 oak spanning four tiles; the ground is drawn quarter by quarter into a 16x16
// scratch image with draw_grass and copied across, so each quarter gets its own grass pattern from
// the same rng, and big must be at least 32x32.
void big_oak(Image& big, Random& r) {
    Image ground(16, 16);
    for (int ty = 0; ty < 2; ++ty)
        for (int tx = 0; tx < 2; ++tx) {
            draw_grass(ground, r, 0);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) big.set(tx * 16 + x, ty * 16 + y, ground.at(x, y));
        }
    // The shadow is centred under the trunk (columns 13..19, rows 18..29), and the two lines after
    // the trunk splay as roots from row 29 down to the bottom row 31.
    ellipse(big, 17, 29, 11, 3, shade(grass, 3));
    fill_rect(big, 13, 18, 19, 29, shade(wood, 6));
    line(big, 13, 18, 13, 29, shade(wood, 9));
    line(big, 19, 18, 19, 29, shade(wood, 3));
    line(big, 12, 29, 10, 31, shade(wood, 5));
    line(big, 20, 29, 23, 31, shade(wood, 5));
    // Four overlapping crown balls; the flattest one at row 17 is drawn last, after the trunk
    // whose top is row 18, so it lies over the join between crown and trunk.
    shaded_ball(big, 10, 13, 8, 7, grass, 7, r);
    shaded_ball(big, 22, 12, 8.5, 7.5, grass, 7, r);
    shaded_ball(big, 16, 8.5, 10, 7.8, grass, 9, r);
    shaded_ball(big, 16, 17, 7, 4, grass, 6, r);
}

// Copies the 16x16 quarter at tile column tx and row ty; for example tx=1, ty=0 reads pixels x
// 16..31, y 0..15.
Image cut(const Image& big, int tx, int ty) {
    Image tile(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) tile.set(x, y, big.at(tx * 16 + x, ty * 16 + y));
    return tile;
}

}  // namespace

// Entries are appended in the order tiles are listed; the middle value is 3 for every tree, bush,
// palm and cactus here and 0 for stump and flower_bed.
void add_plant_tiles(std::vector<TileDef>& t) {
    t.push_back({"tree", 3, [](Image& i, Random& r) { round_tree(i, r, grass, false); }});
    t.push_back({"dark_tree", 3, [](Image& i, Random& r) { round_tree(i, r, forest, false); }});
    t.push_back({"apple_tree", 3, [](Image& i, Random& r) { round_tree(i, r, grass, true); }});
    t.push_back({"pine", 3, [](Image& i, Random& r) {
                     draw_grass(i, r, 0);
                     shadow(i, 8.5, 14.5, 5);
                     trunk(i, 7, 12, 15, 2);
                     for (int layer = 0; layer < 3; ++layer) {
                         // Layer tops are rows 1, 5 and 9, each layer six rows tall, but rows from
                         // 14 down are left for the trunk.
                         int top = 1 + layer * 4, bottom = top + 6;
                         for (int y = top; y <= bottom && y < 14; ++y) {
                             // Half-width grows with distance below the layer top and faster in
                             // lower layers: layer 0 starts at half 1 (columns 7..8), while layer
                             // 2 at y=13 has half (4*5)/6+1 = 4, columns 4..11.
                             int half = (y - top) * (3 + layer) / 6 + 1;
                             for (int x = 8 - half; x <= 7 + half; ++x)
                                 i.set(x, y, shade(forest, x < 8 ? 10 + r.below(2) : 6 + r.below(2)));
                         }
                     }
                     // The single pixel above the top layer, whose first row is 1, forms the tip.
                     i.set(7, 0, shade(forest, 12));
                 }});
    t.push_back({"birch", 3, [](Image& i, Random& r) {
                     draw_grass(i, r, 0);
                     shadow(i, 8.5, 14.5, 4);
                     fill_rect(i, 7, 5, 8, 14, white);
                     // Bark marks fall on rows 6, 9 and 12 and alternate columns with row parity:
                     // 7, 8, then 7.
                     for (int y = 6; y < 14; y += 3) i.set(7 + (y % 2), y, grey(3));
                     // The yellow ball is slightly larger than the green one drawn over it at the
                     // same centre, so only a yellow rim stays visible.
                     shaded_ball(i, 8, 5, 5.5, 5, yellow, 6, r);
                     shaded_ball(i, 8, 5, 4.5, 4.2, grass, 10, r);
                 }});
    t.push_back({"dead_tree", 3, [](Image& i, Random& r) {
                     // Variant 2 grass adds bare dirt patches under the dead tree.
                     draw_grass(i, r, 2);
                     shadow(i, 8.5, 14.5, 4);
                     trunk(i, 7, 6, 14, 2);
                     // Each branch is a chain of segments sharing end points: left
                     // (7,8)->(3,4)->(2,1), right (8,7)->(12,3)->(14,2), and a short top shoot.
                     line(i, 7, 8, 3, 4, shade(wood, 5));
                     line(i, 3, 4, 2, 1, shade(wood, 5));
                     line(i, 8, 7, 12, 3, shade(wood, 5));
                     line(i, 12, 3, 14, 2, shade(wood, 5));
                     line(i, 8, 6, 9, 1, shade(wood, 5));
                 }});
    t.push_back({"palm", 3, [](Image& i, Random& r) {
                     draw_sand(i, r);
                     ellipse(i, 9, 14, 5, 1.6, shade(sand, 6));
                     for (int y = 5; y <= 14; ++y) {
                         // The trunk leans by integer division: y=14 gives column 7, y=10 gives 8,
                         // y=5 gives 9, meeting the crown at column 9.
                         int x = 7 + (14 - y) / 4;
                         i.set(x, y, shade(wood, y % 2 ? 9 : 6));
                         i.set(x + 1, y, shade(wood, 4));
                     }
                     // Five frond tips; each frond is two lines, from (9,4) to the tip and from
                     // (9,5) to one row below it, giving a two-tone leaf.
                     const int fronds[5][2] = {{1, 6}, {3, 1}, {9, 0}, {15, 3}, {14, 8}};
                     for (auto& f : fronds) {
                         line(i, 9, 4, f[0], f[1], shade(grass, 9));
                         line(i, 9, 5, f[0], f[1] + 1, shade(grass, 5));
                     }
                     // The crown disc is drawn last so it covers where the frond lines start.
                     disc(i, 9, 5, 1.3, shade(wood, 5));
                 }});
    t.push_back({"bush", 3, [](Image& i, Random& r) {
                     draw_grass(i, r, 0);
                     shadow(i, 8.5, 13, 6);
                     shaded_ball(i, 8, 9, 6.5, 4.8, grass, 9, r);
                 }});
    t.push_back({"berry_bush", 3, [](Image& i, Random& r) {
                     draw_grass(i, r, 0);
                     shadow(i, 8.5, 13, 6);
                     shaded_ball(i, 8, 9, 6.5, 4.8, forest, 10, r);
                     // Berries reuse the bush outline on the forest family and are scattered with
                     // six random draws each for x and y.
                     for (int k = 0; k < 6; ++k) i.set(3 + r.below(10), 6 + r.below(6), shade(purple, 11));
                 }});
    t.push_back({"stump", 0, [](Image& i, Random& r) {
                     draw_grass(i, r, 0);
                     fill_rect(i, 4, 7, 11, 12, shade(wood, 6));
                     line(i, 4, 7, 4, 12, shade(wood, 9));
                     // The larger ellipse caps the rectangle's top edge at row 7 and the smaller
                     // one inside it draws an inner ring.
                     ellipse(i, 8, 7, 4, 2, shade(wood, 11));
                     ellipse(i, 8, 7, 2, 1, shade(wood, 8));
                 }});
    t.push_back({"cactus", 3, [](Image& i, Random& r) {
                     draw_sand(i, r);
                     fill_rect(i, 7, 2, 9, 14, shade(grass, 8));
                     line(i, 7, 2, 7, 14, shade(grass, 11));
                     // Each arm is a short upright block joined to the stem by one horizontal
                     // line: left arm at row 9, right arm at row 7.
                     fill_rect(i, 3, 6, 4, 9, shade(grass, 8));
                     line(i, 4, 9, 7, 9, shade(grass, 8));
                     fill_rect(i, 12, 4, 13, 7, shade(grass, 8));
                     line(i, 9, 7, 12, 7, shade(grass, 8));
                 }});
    t.push_back(
        {"flower_bed", 0, [](Image& i, Random& r) {
             noise(i, dirt, 5, 6, r);
             const std::uint8_t colours[4] = {shade(red, 11), shade(yellow, 11), shade(pink, 11), white};
             // Flowers sit on a 4x4 grid at 2, 6, 10 and 14 on each axis; the colour index (x/4 +
             // y/4) % 4 runs along diagonals, e.g. (2,2) is red, (6,2) and (2,6) yellow, (6,6)
             // pink.
             for (int y = 2; y < 16; y += 4)
                 for (int x = 2; x < 16; x += 4) {
                     i.set(x, y + 1, shade(grass, 7));
                     disc(i, x + 0.5, y + 0.5, 1.3, colours[(x / 4 + y / 4) % 4]);
                 }
         }});
    // Index k picks column k % 2 and row k / 2, so k=2 ("oak_bl") takes quarter (0,1).
    static const char* oak_names[4] = {"oak_tl", "oak_tr", "oak_bl", "oak_br"};
    for (int k = 0; k < 4; ++k) {
        // The Random passed in is ignored, and each of the four calls redraws the whole 32x32 oak
        // only to keep one quarter.
        t.push_back({oak_names[k], 3, [k](Image& i, Random&) {
                         // The four quarters come from one drawing, made the same way each time.
                         Random same(4242);
                         Image big(32, 32);
                         big_oak(big, same);
                         i = cut(big, k % 2, k / 2);
                     }});
    }
}

}  // namespace make_data

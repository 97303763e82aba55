// The sample object set: people, animals, boats and village things of
// several sizes, on colour 0, which the editor draws transparent.
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "art.h"

namespace make_data {

namespace {

// The draw function paints onto a blank image of width x height filled with 0; the shared Random
// is passed in.
struct ObjectDef {
    const char* name;
    int width, height;
    std::function<void(Image&, Random&)> draw;
};

// Colour 2, the second step of the palette's grey ramp; the statue keeps these pixels when it
// recolours the figure.
constexpr std::uint8_t ink = 2;  // the dark outline around every object

// Fields are set by brace order in the catalogue, {hair, body, legs, dress, helmet, beard}; hair
// is not used with a helmet, and legs are not used with a dress.
struct Look {
    std::uint8_t hair;
    Family body;
    std::uint8_t legs;
    bool dress = false;
    bool helmet = false;
    bool beard = false;
};

// Draws on a 16 x 32 image at fixed positions, bottom up: legs or skirt, body and arms, head, then
// helmet or hair, beard, and outline last over the finished figure; the Random is not used.
void person(Image& i, Random&, const Look& look) {
    // legs and feet
    if (!look.dress) {
        fill_rect(i, 5, 22, 7, 29, look.legs);
        fill_rect(i, 9, 22, 11, 29, look.legs);
        fill_rect(i, 4, 29, 7, 30, shade(wood, 3));
        fill_rect(i, 9, 29, 12, 30, shade(wood, 3));
    } else {
        // The skirt widens one pixel on each side every four rows: x 5..11 at row 20, x 3..13 at
        // row 29.
        for (int y = 20; y <= 29; ++y)
            fill_rect(i, 5 - (y - 20) / 4, y, 11 + (y - 20) / 4, y, shade(look.body, 9));
        fill_rect(i, 5, 30, 6, 30, shade(wood, 3));
        fill_rect(i, 10, 30, 11, 30, shade(wood, 3));
    }
    // body and arms
    fill_rect(i, 4, 12, 12, 22, shade(look.body, 9));
    line(i, 4, 12, 4, 22, shade(look.body, 12));
    line(i, 12, 12, 12, 22, shade(look.body, 5));
    fill_rect(i, 2, 13, 3, 20, shade(look.body, 7));
    fill_rect(i, 13, 13, 14, 20, shade(look.body, 6));
    fill_rect(i, 2, 21, 3, 22, shade(skin, 10));
    fill_rect(i, 13, 21, 14, 22, shade(skin, 9));
    line(i, 4, 20, 12, 20, shade(wood, 4));
    i.set(8, 20, gold);
    // head
    fill_rect(i, 5, 4, 11, 11, shade(skin, 11));
    line(i, 11, 5, 11, 11, shade(skin, 8));
    i.set(6, 7, ink), i.set(9, 7, ink);
    line(i, 7, 10, 8, 10, shade(red, 7));
    // The helmet replaces the hair, and its band at rows 12..14 lies over the shoulders.
    if (look.helmet) {
        fill_rect(i, 4, 2, 12, 6, grey(11));
        line(i, 4, 2, 12, 2, grey(14));
        fill_rect(i, 7, 5, 8, 8, grey(9));
        fill_rect(i, 4, 12, 12, 14, grey(12));
    } else {
        fill_rect(i, 5, 2, 11, 5, look.hair);
        fill_rect(i, 4, 3, 4, 8, look.hair);
        // A dress also gets long hair down both sides to row 13.
        if (look.dress) fill_rect(i, 11, 3, 12, 13, look.hair), fill_rect(i, 4, 3, 4, 13, look.hair);
    }
    // The beard covers rows 9..13 and redraws the mouth in grey over the white.
    if (look.beard) fill_rect(i, 5, 9, 11, 13, white), line(i, 7, 10, 8, 10, grey(10));
    outline(i, ink);
}

// Drawn for any width: the legs sit at x 3, 6, w - 8 and w - 5 (3, 6, 16, 19 when w is 24), and
// the head fills x w - 7 .. w - 2 at rows 1..7.
void four_legged(Image& i, Random& r, std::uint8_t body, std::uint8_t belly, std::uint8_t head, bool spots,
                 bool woolly) {
    int w = i.width;
    for (int lx : {3, 6, w - 8, w - 5})
        fill_rect(i, lx, 10, lx + 1, 14, head == white ? grey(3) : shade(wood, 3));
    if (woolly) {
        // Nine wool discs on a 5-then-4 grid, centres x 4 to 16.8 and y 5 or 8.5, then six random
        // snow pixels; both draw from r.
        for (int k = 0; k < 9; ++k) disc(i, 4 + (k % 5) * 3.2, 5 + (k / 5) * 3.5, 2.6, white);
        for (int k = 0; k < 6; ++k) i.set(3 + r.below(w - 8), 3 + r.below(7), snow);
    } else {
        fill_rect(i, 2, 4, w - 6, 10, body);
        line(i, 2, 4, w - 6, 4, belly);
        if (spots)
            for (int k = 0; k < 4; ++k) ellipse(i, 4 + r.below(w - 12), 5 + r.below(4), 1.8, 1.3, grey(3));
    }
    fill_rect(i, w - 7, 1, w - 2, 7, head);
    i.set(w - 3, 3, ink);
    // Two ear pixels on the top row, over the head's corners.
    i.set(w - 7, 0, head), i.set(w - 4, 0, head);
    // The tail runs from (1, 4) down to (0, 8).
    line(i, 1, 4, 0, 8, body);
    outline(i, ink);
}

// Catalogue order gives the object numbers (villager 1 through bench 31); inserting or moving an
// entry renumbers every later one, for object_number and the sample map alike.
std::vector<ObjectDef> object_catalogue() {
    std::vector<ObjectDef> o;
    o.push_back({"villager", 16, 32, [](Image& i, Random& r) {
                     person(i, r, {shade(wood, 5), slate, shade(wood, 4)});
                 }});
    o.push_back({"knight", 16, 32, [](Image& i, Random& r) {
                     person(i, r, {0, stone, grey(8), false, true});
                     fill_rect(i, 13, 4, 13, 20, grey(14));
                     fill_rect(i, 12, 17, 14, 17, gold);
                 }});
    o.push_back({"girl", 16, 32, [](Image& i, Random& r) {
                     person(i, r, {shade(straw, 10), red, 0, true});
                 }});
    o.push_back({"elder", 16, 32, [](Image& i, Random& r) {
                     person(i, r, {grey(13), purple, 0, true, false, true});
                     line(i, 15, 8, 15, 31, shade(wood, 7));
                 }});
    o.push_back({"fisher", 16, 32, [](Image& i, Random& r) {
                     person(i, r, {shade(dirt, 4), grass, shade(slate, 5)});
                     fill_rect(i, 3, 1, 13, 2, shade(straw, 10));
                 }});
    o.push_back({"merchant", 16, 32, [](Image& i, Random& r) {
                     person(i, r, {grey(3), yellow, shade(wood, 5)});
                 }});
    o.push_back({"barrel", 16, 16, [](Image& i, Random&) {
                     for (int y = 1; y < 16; ++y) {
                         // Rows 4..11 are one pixel wider on each side, giving the barrel its
                         // bulge.
                         int bulge = (y > 3 && y < 12) ? 1 : 0;
                         fill_rect(i, 3 - bulge, y, 12 + bulge, y, shade(wood, 8));
                     }
                     for (int x = 3; x < 13; x += 3) line(i, x, 2, x, 14, shade(wood, 5));
                     line(i, 2, 4, 13, 4, grey(6)), line(i, 2, 11, 13, 11, grey(6));
                     // The lid ellipse goes over the staves' top ends.
                     ellipse(i, 8, 1.5, 5, 1.2, shade(wood, 11));
                     outline(i, ink);
                 }});
    o.push_back({"chest", 16, 16, [](Image& i, Random&) {
                     fill_rect(i, 1, 5, 14, 14, shade(wood, 7));
                     fill_rect(i, 1, 3, 14, 6, shade(wood, 10));
                     line(i, 1, 7, 14, 7, gold);
                     line(i, 3, 3, 3, 14, gold), line(i, 12, 3, 12, 14, gold);
                     fill_rect(i, 7, 7, 8, 9, gold);
                     outline(i, ink);
                 }});
    o.push_back({"crate", 16, 16, [](Image& i, Random&) {
                     fill_rect(i, 1, 1, 14, 14, shade(wood, 10));
                     // k takes only 0 and 13, drawing the top and bottom boards at rows 1 and 14.
                     for (int k = 0; k <= 13; k += 13) line(i, 1, 1 + k, 14, 1 + k, shade(wood, 6));
                     line(i, 1, 1, 14, 14, shade(wood, 6));
                     line(i, 1, 1, 1, 14, shade(wood, 6)), line(i, 14, 1, 14, 14, shade(wood, 6));
                     outline(i, ink);
                 }});
    o.push_back({"sign", 16, 16, [](Image& i, Random&) {
                     fill_rect(i, 7, 8, 8, 15, shade(wood, 6));
                     fill_rect(i, 1, 1, 14, 8, shade(wood, 11));
                     line(i, 3, 3, 12, 3, shade(wood, 4)), line(i, 3, 5, 10, 5, shade(wood, 4));
                     outline(i, ink);
                 }});
    o.push_back({"pot", 16, 16, [](Image& i, Random&) {
                     ellipse(i, 8, 9, 6, 5.5, brick);
                     ellipse(i, 6.5, 7.5, 2.5, 2, shade(red, 12));
                     fill_rect(i, 5, 2, 10, 4, brick_dark);
                     outline(i, ink);
                 }});
    o.push_back({"rowboat", 32, 16, [](Image& i, Random&) {
                     for (int y = 6; y < 14; ++y) {
                         // The hull narrows one pixel per side every two rows: x 1..30 at row 6, x
                         // 4..27 at row 13.
                         int inset = (y - 6) / 2;
                         fill_rect(i, 1 + inset + (y < 8 ? 0 : 0), y, 30 - inset, y,
                                   shade(wood, y < 8 ? 11 : 7));
                     }
                     fill_rect(i, 4, 7, 27, 9, shade(wood, 4));
                     line(i, 10, 7, 10, 9, shade(wood, 9)), line(i, 20, 7, 20, 9, shade(wood, 9));
                     // The oar lies across the hull, drawn after it.
                     line(i, 6, 3, 14, 12, shade(wood, 12));
                     outline(i, ink);
                 }});
    o.push_back({"sailboat", 32, 32, [](Image& i, Random&) {
                     for (int y = 22; y < 30; ++y) {
                         int inset = (y - 22) / 2;
                         fill_rect(i, 1 + inset, y, 30 - inset, y, shade(red, y < 24 ? 10 : 7));
                     }
                     line(i, 15, 2, 15, 22, shade(wood, 5));
                     // The mainsail right of the mast widens with depth: x 16 alone at row 3, x
                     // 16..27 at row 19 (16 * 12 / 17 = 11).
                     for (int y = 3; y < 20; ++y) fill_rect(i, 16, y, 16 + (y - 3) * 12 / 17, y, white);
                     // The jib on the left grows from x 14 alone at row 6 to x 7..14 at row 19.
                     for (int y = 6; y < 20; ++y) fill_rect(i, 14 - (y - 6) * 8 / 14, y, 14, y, snow);
                     fill_rect(i, 15, 1, 19, 3, shade(yellow, 11));
                     outline(i, ink);
                 }});
    o.push_back(
        {"cow", 24, 16, [](Image& i, Random& r) { four_legged(i, r, white, snow, white, true, false); }});
    o.push_back({"sheep", 24, 16,
                 [](Image& i, Random& r) { four_legged(i, r, white, white, grey(4), false, true); }});
    // Drawn directly rather than through four_legged, with a raised neck and head.
    o.push_back({"horse", 32, 24, [](Image& i, Random&) {
                     for (int lx : {5, 9, 21, 25}) fill_rect(i, lx, 14, lx + 1, 22, shade(wood, 4));
                     ellipse(i, 15, 11, 12, 5, shade(wood, 8));
                     ellipse(i, 13, 9, 8, 2.5, shade(wood, 10));
                     line(i, 24, 8, 27, 2, shade(wood, 8)), line(i, 25, 9, 28, 3, shade(wood, 8));
                     fill_rect(i, 26, 1, 31, 5, shade(wood, 8));
                     line(i, 23, 3, 26, 9, shade(wood, 2));
                     i.set(28, 2, ink);
                     line(i, 3, 8, 1, 16, shade(wood, 3));
                     outline(i, ink);
                 }});
    o.push_back({"dog", 16, 16, [](Image& i, Random& r) {
                     four_legged(i, r, shade(wood, 9), shade(wood, 12), shade(wood, 9), false, false);
                 }});
    o.push_back({"cat", 16, 16,
                 [](Image& i, Random& r) { four_legged(i, r, grey(9), grey(12), grey(9), false, false); }});
    o.push_back({"chicken", 16, 16, [](Image& i, Random&) {
                     ellipse(i, 7, 9, 5, 4, white);
                     disc(i, 11, 5, 2.5, white);
                     i.set(12, 4, ink);
                     fill_rect(i, 14, 5, 15, 5, shade(yellow, 10));
                     fill_rect(i, 10, 2, 11, 2, shade(red, 10));
                     line(i, 6, 13, 6, 15, shade(yellow, 9)), line(i, 9, 13, 9, 15, shade(yellow, 9));
                     outline(i, ink);
                 }});
    o.push_back({"duck", 16, 16, [](Image& i, Random&) {
                     ellipse(i, 7, 10, 6, 3.5, shade(wood, 9));
                     disc(i, 11, 5, 2.5, shade(grass, 8));
                     fill_rect(i, 13, 5, 15, 6, shade(yellow, 11));
                     i.set(11, 4, ink);
                     line(i, 4, 9, 8, 9, grey(12));
                     outline(i, ink);
                 }});
    o.push_back({"cart", 32, 24, [](Image& i, Random&) {
                     fill_rect(i, 2, 6, 25, 15, shade(wood, 9));
                     for (int x = 2; x < 26; x += 4) line(i, x, 6, x, 15, shade(wood, 6));
                     line(i, 25, 12, 31, 12, shade(wood, 6));
                     for (int k = 0; k < 4; ++k) disc(i, 6 + k * 4.5, 5, 2.6, shade(straw, 11));
                     for (int cx : {7, 20}) {
                         disc(i, cx, 18, 5, shade(wood, 4));
                         // A disc of colour 0 clears the wheel's middle back to transparent before
                         // the spokes are drawn.
                         disc(i, cx, 18, 3.5, 0);
                         line(i, cx - 3, 18, cx + 3, 18, shade(wood, 4));
                         line(i, cx, 15, cx, 21, shade(wood, 4));
                     }
                     outline(i, ink);
                 }});
    o.push_back({"lamp_post", 16, 32, [](Image& i, Random&) {
                     fill_rect(i, 7, 8, 8, 29, grey(4));
                     fill_rect(i, 5, 29, 10, 31, grey(5));
                     fill_rect(i, 4, 1, 11, 8, grey(3));
                     fill_rect(i, 5, 2, 10, 7, shade(yellow, 13));
                     line(i, 7, 2, 7, 7, grey(3));
                     outline(i, ink);
                 }});
    o.push_back({"market_stall", 32, 32, [](Image& i, Random&) {
                     for (int x = 0; x < 32; ++x)
                         fill_rect(i, x, 2, x, 10, ((x / 4) % 2) ? white : shade(red, 10));
                     for (int x = 0; x < 32; x += 4)
                         disc(i, x + 2, 10.5, 2, ((x / 4) % 2) ? white : shade(red, 10));
                     fill_rect(i, 2, 11, 3, 30, shade(wood, 6)), fill_rect(i, 28, 11, 29, 30, shade(wood, 6));
                     fill_rect(i, 1, 20, 30, 24, shade(wood, 10));
                     for (int k = 0; k < 6; ++k)
                         disc(i, 5 + k * 4.3, 18.5, 1.8, k % 2 ? shade(grass, 10) : lava);
                     fill_rect(i, 2, 25, 29, 29, shade(wood, 6));
                     outline(i, ink);
                 }});
    o.push_back({"tent", 32, 32, [](Image& i, Random&) {
                     for (int y = 3; y < 30; ++y) {
                         // The half-width grows from 0 at row 3 to 14 at row 29 (26 * 14 / 26), so
                         // the base spans x 2..30; the right half is drawn over in a darker shade.
                         int half = (y - 3) * 14 / 26;
                         fill_rect(i, 16 - half, y, 16 + half, y, shade(straw, y % 6 < 3 ? 10 : 9));
                         fill_rect(i, 16, y, 16 + half, y, shade(straw, 7));
                     }
                     for (int y = 16; y < 30; ++y) {
                         // The doorway widens from a single column at row 16 to half-width 3 at
                         // row 29.
                         int half = (y - 16) * 4 / 14;
                         fill_rect(i, 16 - half, y, 16 + half, y, shade(wood, 3));
                     }
                     line(i, 16, 0, 16, 4, shade(wood, 5));
                     fill_rect(i, 17, 0, 20, 2, shade(red, 10));
                     outline(i, ink);
                 }});
    o.push_back({"haystack", 24, 24, [](Image& i, Random& r) {
                     shaded_ball(i, 12, 14, 11, 9.5, straw, 9, r);
                     // Fourteen straw strokes, each taking two draws from r.
                     for (int k = 0; k < 14; ++k) {
                         int x = 3 + r.below(18), y = 6 + r.below(14);
                         line(i, x, y, x + 1, y + 2, shade(straw, 13));
                     }
                     outline(i, ink);
                 }});
    o.push_back({"campfire", 16, 16, [](Image& i, Random&) {
                     line(i, 2, 14, 13, 11, shade(wood, 5)), line(i, 2, 11, 13, 14, shade(wood, 6));
                     for (int y = 2; y < 12; ++y) {
                         // The flame narrows upward: at row 2 the half-width is 5, covering x
                         // 5..10; from row 8 down 2 is added.
                         int half = (12 - y) / 2 + (y > 7 ? 2 : 0);
                         fill_rect(i, 8 - half / 2 - 1, y, 8 + half / 2, y, y < 6 ? lava_bright : lava);
                     }
                     fill_rect(i, 7, 7, 8, 11, lava_bright);
                     outline(i, ink);
                 }});
    o.push_back({"statue", 16, 32, [](Image& i, Random& r) {
                     person(i, r, {grey(10), stone, grey(10), false, true});
                     // Every pixel that is neither 0 nor ink becomes grey(5 + p % 7), turning the
                     // helmeted figure to stone while keeping its shape; the plinth is added
                     // afterwards.
                     for (auto& p : i.pixels)
                         if (p != 0 && p != ink) p = grey(5 + (p % 7));
                     fill_rect(i, 1, 29, 14, 31, grey(8));
                     outline(i, ink);
                 }});
    o.push_back({"windmill", 32, 48, [](Image& i, Random&) {
                     for (int y = 16; y < 47; ++y) {
                         // The tower widens one pixel per side every five rows, from x 10..22 at
                         // row 16 to x 4..28 at row 46; its right part is shaded snow.
                         int half = 6 + (y - 16) / 5;
                         fill_rect(i, 16 - half, y, 16 + half, y, white);
                         fill_rect(i, 16 + half / 2, y, 16 + half, y, snow);
                     }
                     fill_rect(i, 13, 38, 18, 46, shade(wood, 6));
                     fill_rect(i, 14, 24, 17, 28, shade(slate, 5));
                     // The roof is a triangle with half-width 0 at row 10 growing to 7 at row 17.
                     for (int y = 10; y < 18; ++y)
                         fill_rect(i, 16 - (y - 10), y, 16 + (y - 10), y, shade(red, 8));
                     for (int k = 0; k < 4; ++k) {
                         // k picks the sail directions: right, left, down and up from the hub at
                         // (16, 14).
                         int dx = (k == 0) - (k == 1), dy = (k == 2) - (k == 3);
                         // Each sail runs from 2 to 14 pixels out from the hub, with straw cloth
                         // beside its wooden spar.
                         for (int s = 2; s < 15; ++s) {
                             int x = 16 + dx * s + dy * 0, y = 14 + dy * s;
                             i.set(x, y, shade(wood, 4));
                             i.set(x + dy * 1 + (dx == 0 ? 0 : 0) + (dy != 0 ? 1 : 0), y + (dx != 0 ? 1 : 0),
                                   shade(straw, 12));
                             // The far cloth pixel sits two rows below a horizontal sail and two
                             // columns right of a vertical one.
                             i.set(x + (dy != 0 ? 2 : 0), y + (dx != 0 ? 2 : 0), shade(straw, 12));
                         }
                     }
                     // The hub disc goes over the sails' inner ends.
                     disc(i, 16.5, 14.5, 1.5, shade(wood, 3));
                     outline(i, ink);
                 }});
    o.push_back({"treasure", 16, 16, [](Image& i, Random& r) {
                     // Fourteen coins at random spots; k = 0, 3, 6 and so on are bright yellow and
                     // the rest gold.
                     for (int k = 0; k < 14; ++k)
                         disc(i, 3 + r.below(10), 8 + r.below(6), 1.6, k % 3 ? gold : shade(yellow, 14));
                     disc(i, 8, 6, 2, shade(red, 11));
                     i.set(7, 5, white);
                     outline(i, ink);
                 }});
    o.push_back({"flower_pot", 16, 16, [](Image& i, Random&) {
                     fill_rect(i, 4, 9, 11, 15, brick);
                     fill_rect(i, 3, 8, 12, 9, brick_dark);
                     line(i, 8, 8, 8, 4, shade(grass, 8)), line(i, 8, 6, 5, 3, shade(grass, 8));
                     disc(i, 8.5, 3, 2, shade(pink, 11)), disc(i, 5, 2.5, 1.6, shade(yellow, 11));
                     outline(i, ink);
                 }});
    o.push_back({"bench", 32, 16, [](Image& i, Random&) {
                     fill_rect(i, 1, 2, 30, 6, shade(wood, 10));
                     line(i, 1, 4, 30, 4, shade(wood, 6));
                     fill_rect(i, 0, 8, 31, 10, shade(wood, 11));
                     for (int x : {3, 27}) fill_rect(i, x, 6, x + 1, 15, grey(4));
                     outline(i, ink);
                 }});
    return o;
}

// Built once, on first use, and shared by draw_objects and object_number, so names and numbers
// always agree.
const std::vector<ObjectDef>& catalogue() {
    static const std::vector<ObjectDef> list = object_catalogue();
    return list;
}

}  // namespace

std::vector<Image> draw_objects() {
    std::vector<Image> images;
    // A fixed seed makes every run identical; one generator serves all objects in catalogue order,
    // so changing the draws of one object changes the random details of every later one.
    Random rng(0x0B1EC75u);
    for (const ObjectDef& def : catalogue()) {
        // Filled with 0, the colour the editor draws transparent.
        Image image(def.width, def.height, 0);
        def.draw(image, rng);
        images.push_back(image);
    }
    return images;
}

// Exact-name linear search giving the 1-based catalogue number; an unknown name prints a message
// and exits with status 2, so it never returns 0.
int object_number(const std::string& name) {
    const auto& list = catalogue();
    for (std::size_t k = 0; k < list.size(); ++k)
        if (name == list[k].name) return static_cast<int>(k) + 1;
    std::fprintf(stderr, "tessellor-make-data: no object named %s\n", name.c_str());
    std::exit(2);
}

}  // namespace make_data

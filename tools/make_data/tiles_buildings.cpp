// Walls, doors, windows, roofs, fences, bridges and floors.
#include "tile_catalogue.h"

namespace make_data {

namespace {

// Four courses of stones 4 pixels high over a dark background that shows as mortar. Odd courses
// start 4 pixels to the left, so the vertical joints stagger.
void stone_wall(Image& i, Random& r) {
    fill_rect(i, 0, 0, 15, 15, grey(4));
    for (int row = 0; row < 4; ++row) {
        int offset = (row % 2) * 4;
        for (int x = -offset; x < 16; x += 8) {
            // Each stone gets its own random grey, and its top row is two steps lighter.
            int k = 8 + r.below(3);
            fill_rect(i, x + 1, row * 4 + 1, x + 7, row * 4 + 3, grey(k));
            line(i, x + 1, row * 4 + 1, x + 7, row * 4 + 1, grey(k + 2));
        }
    }
}
// Five courses 3 pixels high, with bricks 5 pixels wide. Odd courses shift by 3 pixels, and a
// random share of bricks use the darker colour.
void brick_wall(Image& i, Random& r) {
    fill_rect(i, 0, 0, 15, 15, shade(stone, 9));
    for (int row = 0; row < 5; ++row) {
        int offset = (row % 2) * 3;
        for (int x = -offset; x < 16; x += 6) {
            std::uint8_t c = r.chance(25) ? brick_dark : brick;
            fill_rect(i, x + 1, row * 3 + 1, x + 5, row * 3 + 2, c);
        }
    }
}
// Four vertical planks 4 pixels wide alternate between two shades. The first column of each plank
// is 3 steps darker as a seam.
void plank_wall(Image& i, Random& r) {
    for (int x = 0; x < 16; ++x) {
        int plank = x / 4;
        for (int y = 0; y < 16; ++y)
            i.set(x, y, shade(wood, 8 + (plank % 2) + r.below(2) - (x % 4 == 0 ? 3 : 0)));
    }
    // One nail per plank at columns 2, 6, 10 and 14, alternating between rows 2 and 13.
    for (int k = 0; k < 4; ++k) i.set(k * 4 + 2, 2 + 11 * (k % 2), shade(wood, 3));
}
// Every 4 rows repeat one log: a dark gap, a light top, a middle and a shadowed bottom.
void log_wall(Image& i, Random& r) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int ring = y % 4;
            int k = ring == 0 ? 4 : ring == 1 ? 10 : ring == 2 ? 9 : 7;
            i.set(x, y, shade(wood, k + (r.chance(15) ? -1 : 0)));
        }
    // Draws a cut log end at column 14 on each log's middle row.
    for (int y = 0; y < 16; y += 4)
        disc(i, 14, y + 2, 1.6, shade(wood, 12)), i.set(14, y + 2, shade(wood, 6));
}
// The frame colour is a parameter so the same window fits each wall; the last line is a light sill
// below the frame.
void window(Image& i, std::uint8_t frame) {
    fill_rect(i, 3, 3, 12, 11, frame);
    fill_rect(i, 4, 4, 11, 10, shade(slate, 4));
    fill_rect(i, 5, 5, 6, 6, shade(slate, 13));
    line(i, 8, 4, 8, 10, frame);
    line(i, 4, 7, 11, 7, frame);
    line(i, 2, 12, 13, 12, grey(12));
}
// The frame and background come first, then darker plank seams every other column, with a gold
// knob drawn last.
void door(Image& i, std::uint8_t frame) {
    fill_rect(i, 3, 2, 12, 15, frame);
    fill_rect(i, 4, 3, 11, 15, shade(wood, 6));
    for (int x = 5; x <= 11; x += 2) line(i, x, 3, x, 15, shade(wood, 4));
    i.set(4, 3, frame), i.set(11, 3, frame);
    fill_rect(i, 9, 9, 10, 10, gold);
}

// Roofs seen from the front: rows of shingles; the eaves close them at the
// bottom, the left and right pieces end the house.
using Shingle = void (*)(Image&, Random&);
// Shingle rows are 4 pixels high with a dark bottom row. Odd rows shift by 2 pixels, each
// shingle's first column is darker, and each row's top line is one step lighter.
void red_shingles(Image& i, Random& r) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int row = y / 4, col = (x + (row % 2) * 2) % 4;
            int k = (y % 4 == 3) ? 4 : (col == 0 ? 7 : 9 + (y % 4 == 0));
            i.set(x, y, shade(red, k + (r.chance(10) ? 1 : 0)));
        }
}
// Every fifth row is 3 steps darker, making the bands of the thatch.
void thatch(Image& i, Random& r) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) i.set(x, y, shade(straw, 7 + r.below(4) - (y % 5 == 4 ? 3 : 0)));
    // Ten short light strokes 3 pixels long give loose straw.
    for (int k = 0; k < 10; ++k) {
        int x = r.below(16), y = r.below(14);
        line(i, x, y, x, y + 2, shade(straw, 12));
    }
}
// Slates are 6 pixels wide and 3 high, with a dark bottom row and odd rows shifted by 3.
void slate_tiles(Image& i, Random& r) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int row = y / 3, col = (x + (row % 2) * 3) % 6;
            int k = (y % 3 == 2) ? 3 : (col == 0 ? 5 : 8 + r.below(2));
            i.set(x, y, shade(slate, k));
        }
}

// Adds six type-2 tiles named material plus a suffix; house() composes exactly these suffixes.
// Each lambda captures the pattern and family by value, draws the shingles first, then its own
// edge.
void add_roof(std::vector<TileDef>& t, const std::string& material, Shingle shingles, Family family) {
    t.push_back({material + "_roof", 2, [=](Image& i, Random& r) { shingles(i, r); }});
    t.push_back({material + "_roof_l", 2, [=](Image& i, Random& r) {
                     shingles(i, r);
                     for (int y = 0; y < 16; ++y) {
                         // Left end: a dark outer column with a light column just inside.
                         i.set(0, y, shade(family, 2));
                         i.set(1, y, shade(family, 12));
                     }
                 }});
    t.push_back({material + "_roof_r", 2, [=](Image& i, Random& r) {
                     shingles(i, r);
                     for (int y = 0; y < 16; ++y) {
                         i.set(15, y, shade(family, 2));
                         i.set(14, y, shade(family, 4));
                     }
                 }});
    t.push_back({material + "_ridge", 2, [=](Image& i, Random& r) {
                     shingles(i, r);
                     // The ridge cap covers rows 0 to 3, with a highlight on row 0 and a shadow
                     // line on row 4 beneath it.
                     fill_rect(i, 0, 0, 15, 3, shade(family, 11));
                     line(i, 0, 0, 15, 0, shade(family, 14));
                     line(i, 0, 4, 15, 4, shade(family, 3));
                 }});
    t.push_back({material + "_eave", 2, [=](Image& i, Random& r) {
                     shingles(i, r);
                     // The eave ends the roof with a band in the family colour and a dark wooden
                     // fascia on the bottom two rows.
                     fill_rect(i, 0, 12, 15, 13, shade(family, 5));
                     fill_rect(i, 0, 14, 15, 15, shade(wood, 3));
                 }});
    t.push_back({material + "_chimney", 2, [=](Image& i, Random& r) {
                     shingles(i, r);
                     // The brick stack has mortar lines every 3 rows and a grey cap with a dark
                     // opening on top.
                     fill_rect(i, 5, 1, 10, 12, brick);
                     for (int y = 3; y < 12; y += 3) line(i, 5, y, 10, y, brick_dark);
                     fill_rect(i, 4, 0, 11, 1, grey(8));
                     fill_rect(i, 6, 0, 9, 0, grey(2));
                 }});
}

// Grass first, then rails, then a post always drawn over them at the centre. The flags choose
// which arms the rails and upright reach.
void fence(Image& i, Random& r, bool horizontal, bool vertical_up, bool vertical_down, bool left,
           bool right) {
    draw_grass(i, r, 0);
    std::uint8_t light = shade(wood, 11), dark = shade(wood, 5);
    if (horizontal || left || right) {
        // With horizontal set, the rails span columns 0 to 15. With only left they run 0 to 8,
        // with only right 7 to 15, so each arm meets the post.
        int x1 = (horizontal || left) ? 0 : 7, x2 = (horizontal || right) ? 15 : 8;
        for (int y : {6, 10}) {
            line(i, x1, y, x2, y, light);
            line(i, x1, y + 1, x2, y + 1, dark);
        }
    }
    if (vertical_up || vertical_down) {
        // The upright runs from row 0 when vertical_up is set and down to row 15 when
        // vertical_down is set; otherwise it stays at rows 7 to 9.
        int y1 = vertical_up ? 0 : 7, y2 = vertical_down ? 15 : 9;
        fill_rect(i, 7, y1, 7, y2, light);
        fill_rect(i, 8, y1, 8, y2, dark);
    }
    fill_rect(i, 6, 4, 9, 12, light);
    fill_rect(i, 9, 5, 9, 12, dark);
    fill_rect(i, 6, 13, 9, 13, shade(grass, 3));
}

// Water is drawn first, then a deck across positions 2 to 13, where a runs along the bridge and b
// across it. The water shows only at the two outer strips on each side.
void bridge(Image& i, Random& r, bool horizontal, bool stone_made) {
    draw_water(i, r);
    for (int a = 0; a < 16; ++a)
        for (int b = 2; b <= 13; ++b) {
            int x = horizontal ? a : b, y = horizontal ? b : a;
            std::uint8_t c;
            // The stone pattern uses image coordinates in both orientations: mortar where x % 5 or
            // y % 4 is 0.
            if (stone_made)
                c = grey(((horizontal ? a : b) % 5 == 0 || (horizontal ? b : a) % 4 == 0) ? 6
                                                                                          : 10 + r.below(2));
            else
                c = shade(wood, (a % 3 == 0) ? 5 : 9 + r.below(2));
            i.set(x, y, c);
        }
    std::uint8_t rail = stone_made ? grey(13) : shade(wood, 12);
    // Rail rows sit at the deck's two edges: position 2 in the rail colour, position 13 in dark
    // wood for either material.
    for (int a = 0; a < 16; ++a) {
        int p1 = 2, p2 = 13;
        if (horizontal)
            i.set(a, p1, rail), i.set(a, p2, shade(wood, 3));
        else
            i.set(p1, a, rail), i.set(p2, a, shade(wood, 3));
    }
}

}  // namespace

// The push order sets these tiles' numbers, after the terrain and plant tiles. Types follow the
// codes in TileDef: walls, roofs, fences, the well and the signpost are 2, doors 5, bridges 4, and
// floors and the gate 0.
void add_building_tiles(std::vector<TileDef>& t) {
    t.push_back({"stone_wall", 2, stone_wall});
    t.push_back({"stone_window", 2, [](Image& i, Random& r) {
                     stone_wall(i, r);
                     window(i, grey(13));
                 }});
    // After the ordinary door, a grey disc rounds the top into an arch. The panel, plank seams and
    // knob are then repainted because the disc covered them.
    t.push_back({"stone_door", 5, [](Image& i, Random& r) {
                     stone_wall(i, r);
                     door(i, grey(13));
                     disc(i, 8, 4, 4.5, grey(13));
                     disc(i, 8, 4.5, 3.5, shade(wood, 6));
                     fill_rect(i, 4, 4, 11, 15, shade(wood, 6));
                     for (int x = 5; x <= 11; x += 2) line(i, x, 3, x, 15, shade(wood, 4));
                     fill_rect(i, 9, 9, 10, 10, gold);
                 }});
    t.push_back({"brick_wall", 2, brick_wall});
    t.push_back({"brick_window", 2, [](Image& i, Random& r) {
                     brick_wall(i, r);
                     window(i, white);
                 }});
    t.push_back({"brick_door", 5, [](Image& i, Random& r) {
                     brick_wall(i, r);
                     door(i, white);
                 }});
    t.push_back({"plank_wall", 2, plank_wall});
    t.push_back({"plank_window", 2, [](Image& i, Random& r) {
                     plank_wall(i, r);
                     window(i, shade(wood, 13));
                 }});
    t.push_back({"plank_door", 5, [](Image& i, Random& r) {
                     plank_wall(i, r);
                     door(i, shade(wood, 3));
                 }});
    t.push_back({"log_wall", 2, log_wall});
    t.push_back({"log_window", 2, [](Image& i, Random& r) {
                     log_wall(i, r);
                     window(i, shade(wood, 3));
                 }});
    // Two merlons at columns 1 to 6 and 9 to 14 stand on rows 0 to 4, over a darker gap between
    // them.
    t.push_back({"battlement", 2, [](Image& i, Random& r) {
                     stone_wall(i, r);
                     fill_rect(i, 0, 0, 15, 4, 0);
                     fill_rect(i, 0, 0, 15, 4, shade(slate, 3));
                     fill_rect(i, 1, 0, 6, 4, grey(11));
                     fill_rect(i, 9, 0, 14, 4, grey(11));
                     line(i, 1, 0, 6, 0, grey(14));
                     line(i, 9, 0, 14, 0, grey(14));
                 }});
    // A plain stone top, a dark lip on the bottom three rows and a light edge on row 0.
    t.push_back({"wall_top", 2, [](Image& i, Random& r) {
                     noise(i, stone, 9, 11, r);
                     fill_rect(i, 0, 13, 15, 15, grey(5));
                     line(i, 0, 0, 15, 0, grey(14));
                 }});
    add_roof(t, "red", red_shingles, red);
    add_roof(t, "thatch", thatch, straw);
    add_roof(t, "slate", slate_tiles, slate);
    // Flag order is horizontal, up, down, left, right. Example: fence_ne draws rails from the left
    // edge to column 8 and an upright from row 7 down, matching its use at the field's top-right
    // corner.
    t.push_back({"fence_h", 2, [](Image& i, Random& r) { fence(i, r, true, false, false, false, false); }});
    t.push_back({"fence_v", 2, [](Image& i, Random& r) { fence(i, r, false, true, true, false, false); }});
    t.push_back({"fence_ne", 2, [](Image& i, Random& r) { fence(i, r, false, false, true, true, false); }});
    t.push_back({"fence_nw", 2, [](Image& i, Random& r) { fence(i, r, false, false, true, false, true); }});
    t.push_back({"fence_se", 2, [](Image& i, Random& r) { fence(i, r, false, true, false, true, false); }});
    t.push_back({"fence_sw", 2, [](Image& i, Random& r) { fence(i, r, false, true, false, false, true); }});
    // Type 0, so the gate can be crossed where lay_paths runs column 45 into the field.
    t.push_back({"fence_gate", 0, [](Image& i, Random& r) {
                     draw_grass(i, r, 0);
                     for (int x : {1, 14}) fill_rect(i, x - 1, 3, x, 13, shade(wood, 10));
                     line(i, 3, 6, 12, 6, shade(wood, 12));
                     line(i, 3, 10, 12, 10, shade(wood, 12));
                     line(i, 3, 10, 12, 6, shade(wood, 8));
                 }});
    // Type 4 for all four bridges; the map's pier uses bridge_v.
    t.push_back({"bridge_h", 4, [](Image& i, Random& r) { bridge(i, r, true, false); }});
    t.push_back({"bridge_v", 4, [](Image& i, Random& r) { bridge(i, r, false, false); }});
    t.push_back({"stone_bridge_h", 4, [](Image& i, Random& r) { bridge(i, r, true, true); }});
    t.push_back({"stone_bridge_v", 4, [](Image& i, Random& r) { bridge(i, r, false, true); }});
    t.push_back(
        {"wood_floor", 0, [](Image& i, Random& r) {
             // Board seams fall every 4 rows. End joints appear where (x + board * 5) % 12 is 0,
             // so they shift by 5 pixels from one board to the next.
             for (int y = 0; y < 16; ++y)
                 for (int x = 0; x < 16; ++x)
                     i.set(
                         x, y,
                         shade(wood, (y % 4 == 0) ? 6 : ((x + (y / 4) * 5) % 12 == 0 ? 7 : 10 + r.below(2))));
         }});
    t.push_back({"stone_floor", 0, [](Image& i, Random& r) {
                     for (int y = 0; y < 16; ++y)
                         for (int x = 0; x < 16; ++x)
                             i.set(x, y, (x % 8 == 0 || y % 8 == 0) ? grey(6) : grey(10 + r.below(2)));
                 }});
    // 4 by 4 pixel squares alternate wherever x / 4 + y / 4 is odd.
    t.push_back({"checker_floor", 0, [](Image& i, Random&) {
                     for (int y = 0; y < 16; ++y)
                         for (int x = 0; x < 16; ++x) i.set(x, y, ((x / 4 + y / 4) % 2) ? grey(3) : white);
                 }});
    t.push_back({"carpet_red", 0, [](Image& i, Random& r) {
                     noise(i, red, 7, 8, r);
                     // Gold diagonals corner to corner, with a bright 2 by 2 centre where they
                     // cross.
                     for (int k = 0; k < 16; ++k) i.set(k, k, gold), i.set(15 - k, k, gold);
                     fill_rect(i, 7, 7, 8, 8, shade(yellow, 14));
                 }});
    t.push_back({"carpet_blue", 0, [](Image& i, Random& r) {
                     noise(i, slate, 7, 8, r);
                     line(i, 0, 1, 15, 1, gold);
                     line(i, 0, 14, 15, 14, gold);
                     disc(i, 8, 8, 3, shade(slate, 12));
                     disc(i, 8, 8, 1.5, gold);
                 }});
    // Four steps 4 pixels high get darker going down (grey 12, 10, 8, 6), each with a dark edge
    // line under it.
    t.push_back({"stairs", 0, [](Image& i, Random&) {
                     for (int s = 0; s < 4; ++s) {
                         fill_rect(i, 0, s * 4, 15, s * 4 + 2, grey(12 - s * 2));
                         line(i, 0, s * 4 + 3, 15, s * 4 + 3, grey(3));
                     }
                 }});
    // Type 2, so the well blocks movement like a wall.
    t.push_back({"well", 2, [](Image& i, Random& r) {
                     draw_grass(i, r, 0);
                     disc(i, 8, 8, 7, grey(9));
                     disc(i, 7.5, 7.5, 6.5, grey(12));
                     disc(i, 8, 8, 4.5, grey(5));
                     disc(i, 8, 8.5, 3.5, shade(water, 4));
                     i.set(7, 7, shade(water, 12));
                 }});
    t.push_back({"signpost", 2, [](Image& i, Random& r) {
                     draw_grass(i, r, 0);
                     fill_rect(i, 7, 6, 8, 14, shade(wood, 6));
                     fill_rect(i, 2, 2, 13, 7, shade(wood, 11));
                     line(i, 2, 7, 13, 7, shade(wood, 4));
                     line(i, 4, 4, 11, 4, shade(wood, 4));
                     line(i, 4, 5, 9, 5, shade(wood, 4));
                 }});
}

}  // namespace make_data

// Ground tiles: grass, flowers, sand, dirt, water and the like.
#include "tile_catalogue.h"

namespace make_data {

// Variants 0..3 are used; the bool (variant == 3) adds 1 to the first noise level, and blade count
// is 14 + 4*variant: 14, 18, 22 or 26.
void draw_grass(Image& img, Random& rng, int variant) {
    noise(img, grass, 6 + (variant == 3), 8, rng);
    int blades = 14 + variant * 4;
    for (int k = 0; k < blades; ++k) {
        // y is taken from below(15) while x uses below(16), keeping the second pixel of a blade at
        // y+1 off row 16.
        int x = rng.below(16), y = rng.below(15);
        img.set(x, y, shade(grass, 4));
        img.set(x, y + 1, shade(grass, 5));
        // Some blades, decided by chance(40), get a third pixel to the right at level 10.
        if (rng.chance(40)) img.set(x + 1, y, shade(grass, 10));
    }
    // Variant 1 adds six level-12 specks and is the ground flowers() uses; variant 2 adds three
    // 2x2 dirt patches, used by dead_tree.
    if (variant == 1)
        for (int k = 0; k < 6; ++k) img.set(rng.below(16), rng.below(16), shade(grass, 12));
    if (variant == 2)
        for (int k = 0; k < 3; ++k) {
            int x = rng.below(14), y = rng.below(14);
            fill_rect(img, x, y, x + 1, y + 1, shade(dirt, 8));
        }
}

void draw_water(Image& img, Random& rng, bool deep) {
    // Deep water uses base level 5 and shallow water 8, and ripples are drawn at base+4 and base+2
    // relative to that base.
    int base = deep ? 5 : 8;
    noise(img, water, base, base + 1, rng);
    for (int k = 0; k < 5; ++k) {
        // The k-th ripple sits at row 1+3k (1, 4, 7, 10, 13) plus r.below(2), spreading five
        // ripples down the tile.
        int x = rng.below(12), y = 1 + 3 * k + rng.below(2);
        int len = 3 + rng.below(3);
        // Columns wrap with % 16, so a ripple running past the right edge continues from column 0.
        for (int i = 0; i < len; ++i) img.set((x + i) % 16, y, shade(water, base + 4));
        img.set((x + len) % 16, y + 1, shade(water, base + 2));
    }
}

void draw_sand(Image& img, Random& rng) {
    noise(img, sand, 9, 11, rng);
    // Ten specks at sand level 6 or 7 and then four at level 13 go over the noise base of 9..11.
    for (int k = 0; k < 10; ++k) img.set(rng.below(16), rng.below(16), shade(sand, 6 + rng.below(2)));
    for (int k = 0; k < 4; ++k) img.set(rng.below(16), rng.below(16), shade(sand, 13));
}

void draw_dirt(Image& img, Random& rng) {
    noise(img, dirt, 7, 9, rng);
    for (int k = 0; k < 8; ++k) {
        // Drawing x and y from below(15) keeps the diagonal partner pixel at (x+1, y+1) inside the
        // tile; each pebble is a grey 9..11 pixel over a dirt level-4 one.
        int x = rng.below(15), y = rng.below(15);
        img.set(x, y, grey(9 + rng.below(3)));
        img.set(x + 1, y + 1, shade(dirt, 4));
    }
}

namespace {
void flowers(Image& img, Random& rng, std::uint8_t petal, std::uint8_t centre, int count) {
    draw_grass(img, rng, 1);
    for (int k = 0; k < count; ++k) {
        // Centres start at 1 so the petals at x-1 and y-1 stay at column and row 0 or more.
        int x = 1 + rng.below(13), y = 1 + rng.below(13);
        img.set(x, y - 1, petal);
        img.set(x - 1, y, petal);
        img.set(x + 1, y, petal);
        img.set(x, y + 1, petal);
        img.set(x, y, centre);
        // A dark grass pixel below and right of the lower petal is drawn last on each flower,
        // after the centre.
        img.set(x + 1, y + 2, shade(grass, 3));
    }
}
void rock(Image& img, Random& rng, double cx, double cy, double rx, double ry) {
    // The shadow is shifted by (1, 1.5) and flattened to 0.8 of ry, then drawn first so the rock
    // covers most of it.
    ellipse(img, cx + 1, cy + 1.5, rx, ry * 0.8, shade(grass, 3));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Pixel centres are normalised by the radii, so d <= 1 selects pixels inside the
            // ellipse whatever its size.
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            double d = dx * dx + dy * dy;
            if (d > 1) continue;
            // Shade falls toward the lower right: at the centre k is 9 or 10; at the top edge (dx
            // 0, dy -1) the product is -3.2, truncated to -3, giving 12 or 13.
            int k = 9 - static_cast<int>((dx * 0.6 + dy * 0.8) * 4) + rng.below(2);
            img.set(x, y, grey(k));
        }
}
}  // namespace

// The middle value is 0 for land tiles, 1 for the water, ice and swamp tiles, and 2 for lava,
// rocks and boulder.
void add_terrain_tiles(std::vector<TileDef>& t) {
    // Names grass1..grass4 map to variants 0..3.
    for (int v = 0; v < 4; ++v)
        t.push_back({"grass" + std::to_string(v + 1), 0, [v](Image& i, Random& r) { draw_grass(i, r, v); }});
    t.push_back(
        {"flowers_red", 0, [](Image& i, Random& r) { flowers(i, r, shade(red, 11), shade(yellow, 12), 5); }});
    t.push_back({"flowers_yellow", 0,
                 [](Image& i, Random& r) { flowers(i, r, shade(yellow, 11), shade(wood, 6), 5); }});
    t.push_back(
        {"flowers_white", 0, [](Image& i, Random& r) { flowers(i, r, white, shade(yellow, 11), 6); }});
    t.push_back({"flowers_blue", 0,
                 [](Image& i, Random& r) { flowers(i, r, shade(slate, 14), shade(yellow, 12), 5); }});
    t.push_back({"flowers_pink", 0, [](Image& i, Random& r) { flowers(i, r, shade(pink, 11), white, 4); }});
    t.push_back({"tall_grass", 0, [](Image& i, Random& r) {
                     draw_grass(i, r, 0);
                     for (int k = 0; k < 9; ++k) {
                         // Each stalk rises h pixels from the bottom row 15.
                         int x = 1 + r.below(14), h = 5 + r.below(6), y = 15;
                         for (int j = 0; j < h; ++j)
                             i.set(x + (j > h / 2 ? (k % 2 ? 1 : -1) : 0), y - j, shade(grass, 9 + j / 3));
                     }
                 }});
    t.push_back({"moss", 0, [](Image& i, Random& r) {
                     noise(i, forest, 6, 9, r);
                     for (int k = 0; k < 12; ++k) i.set(r.below(16), r.below(16), shade(forest, 12));
                 }});
    t.push_back({"sand", 0, [](Image& i, Random& r) { draw_sand(i, r); }});
    t.push_back({"sand_shells", 0, [](Image& i, Random& r) {
                     draw_sand(i, r);
                     for (int k = 0; k < 3; ++k) {
                         int x = 2 + r.below(11), y = 2 + r.below(11);
                         // Each shell is three pixels: white with two pink pixels right of it and
                         // below it.
                         i.set(x, y, white), i.set(x + 1, y, shade(pink, 13)),
                             i.set(x, y + 1, shade(pink, 12));
                     }
                     // A small dent with one level-13 pixel at (10,3) on its upper left.
                     ellipse(i, 11, 4, 2, 1.2, shade(sand, 5));
                     i.set(10, 3, shade(sand, 13));
                 }});
    t.push_back({"dirt", 0, [](Image& i, Random& r) { draw_dirt(i, r); }});
    t.push_back({"gravel", 0, [](Image& i, Random& r) {
                     noise(i, stone, 6, 8, r);
                     for (int k = 0; k < 26; ++k) {
                         // From below(15) so the shadow pixel at (x+1, y+1) stays in the tile; 26
                         // stones of grey 10..13 over grey 4.
                         int x = r.below(15), y = r.below(15);
                         i.set(x, y, grey(10 + r.below(4)));
                         i.set(x + 1, y + 1, grey(4));
                     }
                 }});
    // One argument uses draw_water's default for deep, which is declared outside these files.
    t.push_back({"water", 1, [](Image& i, Random& r) { draw_water(i, r); }});
    t.push_back({"deep_water", 1, [](Image& i, Random& r) { draw_water(i, r, true); }});
    t.push_back({"water_rocks", 1, [](Image& i, Random& r) {
                     draw_water(i, r);
                     // The rock is a darker ellipse with a smaller lighter one shifted up-left
                     // over it, and row 10 from x 2 to 9 is a bright water line at its foot.
                     ellipse(i, 6, 7, 3.5, 2.5, grey(7));
                     ellipse(i, 5.5, 6.3, 2.5, 1.6, grey(11));
                     ellipse(i, 11.5, 11, 2, 1.5, grey(8));
                     for (int x = 2; x < 10; ++x) i.set(x, 10, shade(water, 14));
                 }});
    t.push_back({"lily_pads", 1, [](Image& i, Random& r) {
                     draw_water(i, r);
                     const int pads[3][2] = {{4, 4}, {11, 6}, {6, 12}};
                     for (auto& p : pads) {
                         // Each pad is a disc with a lighter disc shifted up-left and a
                         // water-coloured notch from its centre toward the upper right.
                         disc(i, p[0], p[1], 2.8, shade(grass, 8));
                         disc(i, p[0] - 0.6, p[1] - 0.6, 1.6, shade(grass, 11));
                         line(i, p[0], p[1], p[0] + 2, p[1] - 2, shade(water, 8));
                     }
                     // The three flower pixels sit on the second pad, centred at (11,6).
                     i.set(11, 5, shade(pink, 12)), i.set(12, 5, white), i.set(11, 4, shade(pink, 13));
                 }});
    t.push_back({"reeds", 1, [](Image& i, Random& r) {
                     draw_water(i, r);
                     for (int k = 0; k < 7; ++k) {
                         // Stems stand at odd columns 1, 3, ..., 13; odd k leans the top one
                         // column right.
                         int x = 1 + 2 * k, h = 7 + r.below(6);
                         line(i, x, 15, x + (k % 2), 15 - h, shade(grass, 6 + k % 3));
                         // Even stems get a three-pixel wood head at the top.
                         if (k % 2 == 0) fill_rect(i, x, 15 - h, x, 15 - h + 2, shade(wood, 6));
                     }
                 }});
    t.push_back({"cobbles", 0, [](Image& i, Random& r) {
                     fill_rect(i, 0, 0, 15, 15, grey(4));
                     for (int row = 0; row < 4; ++row)
                         for (int col = 0; col < 3; ++col) {
                             // Odd rows start 3 pixels further left, so joints stagger: row 1
                             // places stones at x -3, 3 and 9, row 0 at 0, 6 and 12.
                             int x = col * 6 - (row % 2) * 3, y = row * 4;
                             int k = 8 + r.below(3);
                             // Each stone fills columns x+1..x+4 on rows y+1..y+2 with a top line
                             // two levels higher; the grey 4 fill shows between stones as mortar.
                             fill_rect(i, x + 1, y + 1, x + 4, y + 2, grey(k));
                             line(i, x + 1, y + 1, x + 4, y + 1, grey(k + 2));
                             if (x + 6 + 1 < 16 && col == 2) fill_rect(i, x + 7, y + 1, 15, y + 2, grey(k));
                         }
                 }});
    t.push_back({"wheat", 0, [](Image& i, Random& r) {
                     noise(i, dirt, 6, 7, r);
                     for (int x = 1; x < 16; x += 3)
                         for (int y = 0; y < 16; ++y) {
                             // Stalks sit in columns 1, 4, ..., 13; every fourth row is level 12,
                             // others 9 or 10, and rows with y % 4 == 1 add a level-11 pixel to
                             // the right.
                             i.set(x, y, shade(straw, 9 + (y % 4 == 0 ? 3 : r.below(2))));
                             if (y % 4 == 1) i.set(x + 1, y, shade(straw, 11));
                         }
                 }});
    t.push_back({"farmland", 0, [](Image& i, Random& r) {
                     noise(i, dirt, 7, 8, r);
                     // Furrows fall on row pairs 1/2, 5/6, 9/10 and 13/14: a level-4 line over a
                     // level-10 line.
                     for (int y = 1; y < 16; y += 4) {
                         line(i, 0, y, 15, y, shade(dirt, 4));
                         line(i, 0, y + 1, 15, y + 1, shade(dirt, 10));
                     }
                 }});
    t.push_back({"cabbages", 0, [](Image& i, Random& r) {
                     noise(i, dirt, 7, 8, r);
                     // Cabbages sit on a 2x2 grid at 3 and 11, each ball centred one pixel further
                     // right and down, with a level-14 pixel at its heart.
                     for (int y = 3; y < 16; y += 8)
                         for (int x = 3; x < 16; x += 8) {
                             shaded_ball(i, x + 1, y + 1, 3.4, 3.0, grass, 10, r);
                             i.set(x + 1, y + 1, shade(grass, 14));
                         }
                 }});
    t.push_back({"pumpkins", 0, [](Image& i, Random& r) {
                     noise(i, dirt, 7, 8, r);
                     for (int k = 0; k < 3; ++k) {
                         // Positions are x = 3, 8, 12 (k=2 takes one off) and y = 4, 11, 4,
                         // alternating rows.
                         int x = 3 + 5 * k - (k == 2), y = 4 + (k % 2) * 7;
                         line(i, x - 3, y - 2, x + 3, y - 3, shade(grass, 7));
                         ellipse(i, x + 0.5, y + 1.5, 2.8, 2.2, lava);
                         line(i, x, y, x, y + 2, lava_dark);
                         i.set(x - 1, y, lava_bright);
                         i.set(x, y - 1, shade(grass, 5));
                     }
                 }});
    t.push_back({"snow", 0, [](Image& i, Random& r) {
                     // Every pixel is assigned directly with no noise base, mostly snow, then
                     // eight ice_light specks are added.
                     for (auto& p : i.pixels) p = r.chance(80) ? snow : white;
                     for (int k = 0; k < 8; ++k) i.set(r.below(16), r.below(16), ice_light);
                 }});
    t.push_back({"ice", 1, [](Image& i, Random& r) {
                     // Ice alternates ice_light and ice per pixel, then gets two white cracks and
                     // one ice-coloured line.
                     for (auto& p : i.pixels) p = r.chance(85) ? ice_light : ice;
                     line(i, 1, 3, 7, 9, white);
                     line(i, 9, 2, 14, 6, white);
                     line(i, 4, 13, 12, 12, ice);
                 }});
    t.push_back({"swamp", 1, [](Image& i, Random& r) {
                     // r.below(3) is drawn only when chance(70) fails, so the number of random
                     // draws differs from pixel to pixel.
                     for (auto& p : i.pixels) p = r.chance(70) ? teal : shade(forest, 5 + r.below(3));
                     for (int k = 0; k < 4; ++k)
                         disc(i, 2 + r.below(12), 2 + r.below(12), 1.5, shade(forest, 8));
                 }});
    t.push_back({"lava", 2, [](Image& i, Random& r) {
                     for (int y = 0; y < 16; ++y)
                         for (int x = 0; x < 16; ++x) {
                             // Two crossing sine waves plus r.below(3) times 0.3; at (0,0) both
                             // sines are 0, so only that jitter decides the band.
                             double v =
                                 std::sin(x * 0.8 + y * 0.3) + std::sin(y * 0.9 - x * 0.2) + r.below(3) * 0.3;
                             // Above 1.0 is lava_bright, above -0.2 lava, and the rest lava_dark.
                             i.set(x, y, v > 1.0 ? lava_bright : v > -0.2 ? lava : lava_dark);
                         }
                 }});
    t.push_back({"rocks", 2, [](Image& i, Random& r) {
                     draw_grass(i, r, 0);
                     rock(i, r, 5, 6, 4, 3);
                     rock(i, r, 11, 11, 3.5, 2.8);
                 }});
    t.push_back({"boulder", 2, [](Image& i, Random& r) {
                     draw_grass(i, r, 0);
                     rock(i, r, 8, 8, 7, 6);
                     // A dark crack is drawn across the upper part of the boulder.
                     line(i, 6, 4, 9, 8, grey(5));
                 }});
    t.push_back({"mushrooms", 0, [](Image& i, Random& r) {
                     draw_grass(i, r, 0);
                     const int at[3][2] = {{4, 6}, {10, 4}, {9, 12}};
                     for (auto& m : at) {
                         // Each mushroom is a 2x4 stem with a red cap centred one column right at
                         // the stem top and two white spots.
                         fill_rect(i, m[0], m[1], m[0] + 1, m[1] + 3, shade(skin, 13));
                         ellipse(i, m[0] + 1, m[1], 3, 2, shade(red, 9));
                         i.set(m[0], m[1] - 1, white), i.set(m[0] + 2, m[1], white);
                     }
                 }});
}

}  // namespace make_data

// Shores and borders between two grounds, in the twelve shapes a map needs
// (four edges, four outer corners, four inner corners), and dirt paths that
// join any set of sides.
#include "tile_catalogue.h"

namespace make_data {

namespace {

// The border wobbles the same way in every tile, so neighbours meet cleanly.
int wobble(int t) { return static_cast<int>(std::lround(1.2 * std::sin(t * 0.785 + 0.6))); }

enum Side { north = 1, east = 2, south = 4, west = 8 };

// Whether pixel (x, y) lies in the land strip along one side.
bool in_strip(int side, int x, int y) {
    switch (side) {
    case north: return y < 4 + wobble(x);
    case south: return y > 11 - wobble(x + 5);
    case east: return x > 11 - wobble(y + 3);
    default: return x < 4 + wobble(y + 9);
    }
}

using Ground = void (*)(Image&, Random&);

// shape: edges are one side; an inner corner is the union of two strips, an
// outer corner their intersection (land only in the corner).
Image blend(Ground inner, Ground outer, int sides, bool intersect, std::uint8_t fringe_inner,
            std::uint8_t fringe_outer, Random& rng) {
    Image low(16, 16), high(16, 16), out(16, 16);
    inner(low, rng);
    outer(high, rng);
    Image mask(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool land = intersect;
            for (int s : {north, east, south, west}) {
                if (!(sides & s)) continue;
                land = intersect ? (land && in_strip(s, x, y)) : (land || in_strip(s, x, y));
            }
            mask.set(x, y, land ? 1 : 0);
        }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool land = mask.at(x, y);
            bool edge = false;
            for (int d = 0; d < 4; ++d) {
                int nx = x + (d == 0) - (d == 1), ny = y + (d == 2) - (d == 3);
                if (nx >= 0 && ny >= 0 && nx < 16 && ny < 16 && mask.at(nx, ny) != land) edge = true;
            }
            std::uint8_t colour = land ? high.at(x, y) : low.at(x, y);
            if (edge) colour = land ? fringe_outer : fringe_inner;
            out.set(x, y, colour);
        }
    return out;
}

void water_ground(Image& i, Random& r) { draw_water(i, r); }
void sand_ground(Image& i, Random& r) { draw_sand(i, r); }
void grass_ground(Image& i, Random& r) { draw_grass(i, r, 0); }

void add_set(std::vector<TileDef>& t, const std::string& prefix, std::uint8_t type, Ground inner,
             Ground outer, std::uint8_t fringe_inner, std::uint8_t fringe_outer) {
    struct Shape {
        const char* name;
        int sides;
        bool intersect;
    };
    const Shape shapes[] = {
        {"n", north, false},
        {"s", south, false},
        {"e", east, false},
        {"w", west, false},
        {"in_ne", north | east, false},
        {"in_nw", north | west, false},
        {"in_se", south | east, false},
        {"in_sw", south | west, false},
        {"out_ne", north | east, true},
        {"out_nw", north | west, true},
        {"out_se", south | east, true},
        {"out_sw", south | west, true},
    };
    for (const Shape& s : shapes) {
        t.push_back({prefix + "_" + s.name, type, [=](Image& i, Random& r) {
                         i = blend(inner, outer, s.sides, s.intersect, fringe_inner, fringe_outer, r);
                     }});
    }
}

}  // namespace

// Path tiles are named path_ plus the sides they join, in the order n, e, s, w.
std::string path_name(int sides) {
    std::string name = "path_";
    if (sides & north) name += 'n';
    if (sides & east) name += 'e';
    if (sides & south) name += 's';
    if (sides & west) name += 'w';
    return name;
}

void add_transition_tiles(std::vector<TileDef>& t) {
    add_set(t, "shore", 1, water_ground, grass_ground, shade(water, 14), shade(grass, 4));
    add_set(t, "beach", 1, water_ground, sand_ground, shade(water, 14), shade(sand, 7));
    add_set(t, "dune", 0, sand_ground, grass_ground, shade(sand, 8), shade(grass, 4));
    for (int sides = 1; sides < 16; ++sides) {
        t.push_back({path_name(sides), 0, [sides](Image& img, Random& r) {
                         Image dirt_img(16, 16);
                         draw_dirt(dirt_img, r);
                         draw_grass(img, r, 0);
                         auto on_path = [sides](int x, int y) {
                             bool centre = x >= 4 && x <= 11 && y >= 4 && y <= 11;
                             bool band_v = x >= 4 && x <= 11, band_h = y >= 4 && y <= 11;
                             return centre || ((sides & north) && band_v && y < 8) ||
                                    ((sides & south) && band_v && y >= 8) ||
                                    ((sides & east) && band_h && x >= 8) ||
                                    ((sides & west) && band_h && x < 8);
                         };
                         for (int y = 0; y < 16; ++y)
                             for (int x = 0; x < 16; ++x) {
                                 if (on_path(x, y)) {
                                     img.set(x, y, dirt_img.at(x, y));
                                 } else {
                                     bool by = on_path(x + 1, y) || on_path(x - 1, y) || on_path(x, y + 1) ||
                                               on_path(x, y - 1);
                                     if (by && x > 0 && x < 15 && y > 0 && y < 15)
                                         img.set(x, y, shade(grass, 4));
                                     else if (by)
                                         img.set(x, y, shade(grass, 4));
                                 }
                             }
                         // Round off the outer corners of a dead end or a bend.
                         for (int c = 0; c < 4; ++c) {
                             int cx = c % 2 ? 11 : 4, cy = c / 2 ? 11 : 4;
                             int sx = c % 2 ? east : west, sy = c / 2 ? south : north;
                             if (!(sides & sx) && !(sides & sy)) img.set(cx, cy, shade(grass, 4));
                         }
                     }});
    }
}

}  // namespace make_data

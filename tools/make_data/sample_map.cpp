// The sample map: a village on an island, 64 x 40 cells, built from the
// tile catalogue's names, with a few objects, written by the format
// core.
#include <cmath>
#include <vector>

#include "formats/map_format.h"
#include "tile_catalogue.h"

namespace make_data {

namespace {

// Grid size in cells; every Builder vector is indexed row-major as r * width + c.
constexpr int width = 64, height = 40;
// Ground classes are ordered low to high. Smoothing turns a low class into a higher one, and each
// transition tile draws the higher class over the lower.
enum Ground { sea = 0, beach_sand = 1, meadow = 2, pond = 3 };

// Holds three parallel per-cell layers: the ground class, the tile name chosen so far, and whether
// the cell lies on a path. Later build steps overwrite names written by earlier ones.
struct Builder {
    std::vector<int> ground = std::vector<int>(width * height, sea);
    std::vector<std::string> tile = std::vector<std::string>(width * height);
    std::vector<bool> path = std::vector<bool>(width * height, false);

    bool inside(int c, int r) const { return c >= 0 && r >= 0 && c < width && r < height; }
    int& g(int c, int r) { return ground[r * width + c]; }
    // Out-of-range cells read as sea, so a map edge behaves like open water for every neighbour
    // test.
    int ground_at(int c, int r) const { return inside(c, r) ? ground[r * width + c] : sea; }
    std::string& t(int c, int r) { return tile[r * width + c]; }
    // Writes that fall off the map are dropped, so houses and fences near the border need no
    // clipping of their own.
    void put(int c, int r, const std::string& name) {
        if (inside(c, r)) t(c, r) = name;
    }
};

// The shape a cell of class `low` takes from its neighbours of class `high`:
// an edge, an inner corner (two sides) or an outer corner (diagonal only).
std::string border_shape(const Builder& b, int c, int r, const std::function<bool(int)>& high) {
    // A neighbour counts as high when the given predicate accepts its ground class.
    bool n = high(b.ground_at(c, r - 1)), s = high(b.ground_at(c, r + 1));
    bool e = high(b.ground_at(c + 1, r)), w = high(b.ground_at(c - 1, r));
    // Two-sided corners are checked before single edges, and diagonals only when no side is high.
    // Example: land to the north and east gives "in_ne"; land only at the south-west diagonal
    // gives "out_sw".
    if (n && e) return "in_ne";
    if (n && w) return "in_nw";
    if (s && e) return "in_se";
    if (s && w) return "in_sw";
    if (n) return "n";
    if (s) return "s";
    if (e) return "e";
    if (w) return "w";
    if (high(b.ground_at(c + 1, r - 1))) return "out_ne";
    if (high(b.ground_at(c - 1, r - 1))) return "out_nw";
    if (high(b.ground_at(c + 1, r + 1))) return "out_se";
    if (high(b.ground_at(c - 1, r + 1))) return "out_sw";
    // The empty result means none of the eight neighbours is high; callers then pick a plain tile.
    return "";
}

// Cells that would need land on opposite sides become land, until none is left.
void smooth(Builder& b, int low, int high_value, const std::function<bool(int)>& high) {
    // Repeats whole passes until a pass changes nothing, because raising one cell can pinch a
    // neighbour between high cells. Each change removes a cell of class low and nothing adds one,
    // so the loop ends. Cells visited later in a pass already see changes made earlier in that
    // pass.
    for (bool changed = true; changed;) {
        changed = false;
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                if (b.g(c, r) != low) continue;
                bool n = high(b.ground_at(c, r - 1)), s = high(b.ground_at(c, r + 1));
                bool e = high(b.ground_at(c + 1, r)), w = high(b.ground_at(c - 1, r));
                // Only opposite pairs trigger a change; a cell with land on two adjacent sides
                // stays, since border_shape has an inner-corner tile for it.
                if ((n && s) || (e && w)) {
                    b.g(c, r) = high_value;
                    changed = true;
                }
            }
    }
}

// Sets only the ground layer, starting from the all-sea default.
void shape_island(Builder& b) {
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            // Normalises the cell position against an ellipse centred at column 32, row 19.5, with
            // radii of 27 and 16 cells.
            double dx = (c - 32.0) / 27.0, dy = (r - 19.5) / 16.0;
            double angle = std::atan2(dy, dx);
            // The coastline radius wobbles by up to 0.16 around 1 with the angle, giving three
            // large and seven small bulges.
            double edge = 1.0 + 0.10 * std::sin(angle * 3 + 0.5) + 0.06 * std::sin(angle * 7 + 2.0);
            double d = std::sqrt(dx * dx + dy * dy);
            // A band 0.14 wide inside the coastline becomes beach, and anything further out stays
            // sea. Example: cell (32, 19) has d of about 0.03, well inside, so it is meadow.
            if (d < edge - 0.14)
                b.g(c, r) = meadow;
            else if (d < edge)
                b.g(c, r) = beach_sand;
        }
    // A pond in the north-east meadow.
    for (int r = 8; r <= 13; ++r)
        for (int c = 42; c <= 49; ++c) {
            // Pond ellipse centred at (45.5, 10.5) with radii of 3.6 and 2.4 cells, clipped to the
            // loop's box of columns 42 to 49 and rows 8 to 13.
            double dx = (c - 45.5) / 3.6, dy = (r - 10.5) / 2.4;
            if (dx * dx + dy * dy <= 1.0) b.g(c, r) = pond;
        }
    // These predicates define "high" for the smoothing calls only; lay_ground uses its own.
    auto is_land = [](int v) { return v == beach_sand || v == meadow; };
    auto is_meadow = [](int v) { return v == meadow; };
    // Runs a fixed four rounds so the three smoothings can react to one another's changes; nothing
    // checks that they have settled.
    for (int k = 0; k < 4; ++k) {
        smooth(b, sea, beach_sand, is_land);
        smooth(b, beach_sand, meadow, is_meadow);
        smooth(b, pond, meadow, is_meadow);
    }
    // Sand never touches the pond, and meadow never touches the sea directly.
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if (b.g(c, r) == meadow)
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        if (b.ground_at(c + dc, r + dr) == sea && b.inside(c + dc, r + dr))
                            b.g(c + dc, r + dr) = beach_sand;
    // The sand ring added just above can pinch sea cells between land again, so both smoothings
    // run once more.
    smooth(b, sea, beach_sand, is_land);
    smooth(b, beach_sand, meadow, is_meadow);
}

// Picks each cell's tile from its ground class. Sea, pond and sand cells get a transition tile
// named from border_shape, and the composed name must exist in the catalogue or tile_number exits.
void lay_ground(Builder& b) {
    // Its own constant seed, separate from the one plant uses.
    Random rng(1234);
    auto is_land = [](int v) { return v == beach_sand || v == meadow; };
    // Pond counts as high for sand here, so sand beside the pond gets a dune tile rather than
    // plain sand.
    auto is_meadow = [](int v) { return v == meadow || v == pond; };
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            std::string shape;
            switch (b.g(c, r)) {
            case sea:
                shape = border_shape(b, c, r, is_land);
                // Example: a sea cell with land to its north and east becomes "beach_in_ne".
                b.t(c, r) = shape.empty() ? (rng.chance(3) ? "water_rocks" : "water") : "beach_" + shape;
                break;
            case pond:
                shape = border_shape(b, c, r, [](int v) { return v == meadow; });
                b.t(c, r) = shape.empty() ? (rng.chance(30) ? "lily_pads" : "water") : "shore_" + shape;
                break;
            case beach_sand:
                shape = border_shape(b, c, r, is_meadow);
                b.t(c, r) = shape.empty() ? (rng.chance(8) ? "sand_shells" : "sand") : "dune_" + shape;
                break;
            default: {
                // The thresholds split the roll into bands: below 40 is grass1, 40 to 64 grass2,
                // 65 to 79 grass3, 80 to 87 grass4, then the four flowers, and 98 or above
                // tall_grass.
                int roll = rng.below(100);
                b.t(c, r) = roll < 40   ? "grass1"
                            : roll < 65 ? "grass2"
                            : roll < 80 ? "grass3"
                            : roll < 88 ? "grass4"
                            : roll < 91 ? "flowers_red"
                            : roll < 94 ? "flowers_yellow"
                            : roll < 96 ? "flowers_white"
                            : roll < 98 ? "flowers_blue"
                                        : "tall_grass";
            }
            }
        }
}

// Runs after lay_ground and overwrites the tile name of every path cell. Strokes are marked only
// on meadow, so they stop at sand, water and the pond.
void lay_paths(Builder& b) {
    auto mark = [&](int c, int r) {
        if (b.inside(c, r) && b.g(c, r) == meadow) b.path[r * width + c] = true;
    };
    for (int c = 12; c <= 53; ++c) mark(c, 20);               // the main street
    for (int r = 9; r <= 31; ++r) mark(32, r);                // the north-south lane
    for (int c = 20; c <= 32; ++c) mark(c, 12);               // to the north houses
    for (int r = 20; r <= 22; ++r) mark(45, r);               // to the farm gate
    for (int r = 21; r <= 24; ++r) mark(25, r), mark(34, r);  // to the southern doors
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            if (!b.path[r * width + c]) continue;
            auto on = [&](int cc, int rr) { return b.inside(cc, rr) && b.path[rr * width + cc]; };
            // Builds the side mask path_name expects: 1 north, 2 east, 4 south, 8 west. Example:
            // path cells above and below give 1 | 4 = 5.
            int sides = (on(c, r - 1) ? 1 : 0) | (on(c + 1, r) ? 2 : 0) | (on(c, r + 1) ? 4 : 0) |
                        (on(c - 1, r) ? 8 : 0);
            // A lone path cell has mask 0. It is given 2 so its name stays within the 1 to 15
            // range that the path terrain set also covers.
            if (sides == 0) sides = 2;
            b.t(c, r) = path_name(sides);
        }
}

// A house whose front wall stands on row `wall_row`, door at column door.
void house(Builder& b, int left, int wall_row, int w, const std::string& roof, const std::string& wall,
           int door_offset) {
    // For each of the w columns, writes four rows upward from the front wall: wall, eave, roof and
    // ridge. Together they form the roof-part names that add_roof creates.
    for (int k = 0; k < w; ++k) {
        int c = left + k;
        b.put(c, wall_row - 3, roof + "_ridge");
        // Roof row: left end, right end, chimney at column 1, plain roof elsewhere. With w = 3
        // this gives roof_l, chimney, roof_r.
        b.put(c, wall_row - 2,
              k == 0       ? roof + "_roof_l"
              : k == w - 1 ? roof + "_roof_r"
                           : (k == 1 ? roof + "_chimney" : roof + "_roof"));
        b.put(c, wall_row - 1, roof + "_eave");
        // Non-door columns alternate, with odd k a window and even k plain wall. Example: w = 5
        // with the door at 2 gives wall, window, door, window, wall.
        std::string front = wall + (k == door_offset ? "_door" : (k % 2 ? "_window" : "_wall"));
        // The building tiles have a log_wall and log_window but no log_door, so log houses take
        // the plank door.
        if (k == door_offset && wall == "log") front = "plank_door";
        b.put(c, wall_row, front);
    }
}

// Runs after lay_paths, so every name written here replaces the ground or path tile beneath it.
void build_village(Builder& b) {
    house(b, 22, 19, 4, "red", "brick", 1);
    house(b, 27, 19, 3, "thatch", "plank", 1);
    house(b, 35, 19, 5, "slate", "stone", 2);
    house(b, 41, 19, 3, "red", "plank", 1);
    house(b, 21, 11, 4, "thatch", "log", 2);
    house(b, 26, 11, 3, "slate", "brick", 1);
    house(b, 23, 25, 4, "red", "stone", 2);
    house(b, 33, 25, 3, "thatch", "plank", 1);
    // The village square.
    b.put(31, 18, "well");
    b.put(33, 18, "flower_bed");
    b.put(30, 21, "signpost");
    // The farm: a fenced field south-east of the street.
    const int fx1 = 40, fy1 = 22, fx2 = 52, fy2 = 29;
    // The gate at column 45 on row 22 meets the end of the path lay_paths marks from rows 20 to 22
    // in that column.
    for (int c = fx1; c <= fx2; ++c) {
        b.put(c, fy1, c == 45 ? "fence_gate" : "fence_h");
        b.put(c, fy2, "fence_h");
    }
    for (int r = fy1; r <= fy2; ++r) {
        b.put(fx1, r, "fence_v");
        b.put(fx2, r, "fence_v");
    }
    // Corners are written last because both fence loops above have already put straight pieces
    // there.
    b.put(fx1, fy1, "fence_nw");
    b.put(fx2, fy1, "fence_ne");
    b.put(fx1, fy2, "fence_sw");
    b.put(fx2, fy2, "fence_se");
    for (int r = fy1 + 1; r < fy2; ++r)
        for (int c = fx1 + 1; c < fx2; ++c) {
            // Interior columns 41 to 51 and rows 23 to 28 hold wheat in columns 41 to 44. Columns
            // 45 to 47 have cabbages on odd rows and farmland on even rows. Columns 48 to 51 have
            // pumpkins on rows 23 to 25 and grass2 below.
            std::string crop = c < 45   ? "wheat"
                               : c < 48 ? (r % 2 ? "cabbages" : "farmland")
                                        : (r < 26 ? "pumpkins" : "grass2");
            b.put(c, r, crop);
        }
    // The pier running south from the lane into the sea.
    for (int r = 32; r < height; ++r) {
        // Column 32 from row 32 to the bottom keeps a ground-appropriate tile on land and a bridge
        // over any other class.
        if (b.g(32, r) == meadow)
            b.put(32, r, "path_ns");
        else if (b.g(32, r) == beach_sand)
            b.put(32, r, "sand");
        else
            b.put(32, r, "bridge_v");
    }
    // A little garden.
    b.put(18, 19, "flower_bed");
    b.put(19, 19, "flower_bed");
}

// Runs last; most of it adds only to cells still showing a grass or flower tile off the paths.
void plant(Builder& b) {
    Random rng(99);
    auto free_meadow = [&](int c, int r) {
        // rfind(prefix, 0) == 0 is a starts-with test. Houses, fences, crops other than grass2,
        // and transition tiles fail it and are left alone.
        if (!b.inside(c, r) || b.g(c, r) != meadow || b.path[r * width + c]) return false;
        const std::string& name = b.t(c, r);
        return name.rfind("grass", 0) == 0 || name.rfind("flowers", 0) == 0 || name == "tall_grass";
    };
    // A wood in the west and trees scattered elsewhere, away from the street.
    const char* trees[] = {"tree",       "tree",  "dark_tree", "pine",      "pine",
                           "apple_tree", "birch", "bush",      "berry_bush"};
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            if (!free_meadow(c, r)) continue;
            // Three regions with different tree odds: a wood in the west, the village box, and the
            // rest of the meadow.
            bool wood = c < 17 && r > 8 && r < 30;
            bool village = c >= 18 && c <= 53 && r >= 7 && r <= 30;
            // "tree" and "pine" appear twice in the list, so an index drawn from nine weights them
            // double.
            int chance = wood ? 55 : village ? 4 : 14;
            if (rng.chance(chance))
                b.put(c, r, trees[rng.below(9)]);
            else if (rng.chance(3))
                b.put(c, r, rng.chance(50) ? "rocks" : "mushrooms");
        }
    // The old oak on the green and palms on the beach.
    const int oak_c = 37, oak_r = 9;
    // The 2 by 2 oak at columns 37 to 38, rows 9 to 10, is written unconditionally, over whatever
    // those cells held.
    b.put(oak_c, oak_r, "oak_tl"), b.put(oak_c + 1, oak_r, "oak_tr");
    b.put(oak_c, oak_r + 1, "oak_bl"), b.put(oak_c + 1, oak_r + 1, "oak_br");
    // Palms go only on plain "sand" tiles, never shells or dunes, and never in column 32, where
    // the pier runs.
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if (b.g(c, r) == beach_sand && b.t(c, r) == "sand" && rng.chance(7) && c != 32)
                b.put(c, r, "palm");
    // Fixed features are placed last and override anything planted in their cells.
    b.put(14, 20, "stump");
    b.put(52, 14, "boulder");
    b.put(43, 11, "reeds");
}

// An object's position as a cell plus a pixel offset that may be negative to raise it within the
// cell.
struct Placed {
    const char* name;
    int column, row;     // the cell the object's top-left corner stands in
    int dx = 0, dy = 0;  // pixels within it
};

}  // namespace

// The steps must run in this order: each later step overwrites or reads tile names from the
// earlier ones. Returns false if either file fails; because && short-circuits, the type file is
// not written when the map write fails.
bool build_sample_map(const std::string& map_path, const std::string& type_path) {
    Builder b;
    shape_island(b);
    lay_ground(b);
    lay_paths(b);
    build_village(b);
    plant(b);

    formats::MapFile map;
    map.width = static_cast<std::uint16_t>(width);
    map.height = static_cast<std::uint16_t>(height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            map.cells.push_back(static_cast<std::uint8_t>(tile_number(b.t(c, r))));
    map.types = sample_tile_types();
    const Placed placed[] = {
        {"villager", 30, 17, 4, -8}, {"girl", 34, 20, 0, -10},    {"knight", 32, 14, 0, -12},
        {"elder", 29, 11, 0, -12},   {"merchant", 37, 21, 6, -8}, {"market_stall", 38, 21, 0, 0},
        {"cow", 42, 27, 0, 0},       {"sheep", 49, 26, 4, 4},     {"rowboat", 33, 36, 4, 0},
        {"sailboat", 50, 34, 0, 0},  {"barrel", 26, 20, 0, -4},   {"crate", 44, 20, 0, -2},
        {"chicken", 24, 21, 8, 4},   {"dog", 33, 21, 4, 2},       {"lamp_post", 31, 20, 8, -16},
        {"haystack", 50, 23, 0, 0},
    };
    for (const Placed& p : placed) {
        // Cells are 16 pixels. Example: the villager at column 30, row 17 with offset (4, -8)
        // lands at pixel x 30*16+4 = 484 and y 17*16-8 = 264.
        map.objects.push_back({1, static_cast<std::uint16_t>(p.column * 16 + p.dx),
                               static_cast<std::uint16_t>(p.row * 16 + p.dy),
                               static_cast<std::uint16_t>(object_number(p.name))});
    }
    return write_bytes_to(map_path, formats::write_map(map)) &&
           write_bytes_to(type_path, formats::write_types(map.types));
}

}  // namespace make_data

// The sample tile set's terrain file, from what the catalogue knows of each
// tile it draws: shores, beaches and dunes as one corner set of water, sand and
// grass, the dirt paths as an edge set over grass. Only plain ground counts as
// a whole terrain, so painting never scatters flowers, rocks or deep water.
#include <array>
#include <string>

#include "formats/terrain_format.h"
#include "make_data.h"
#include "tile_catalogue.h"

namespace make_data {

namespace {

using formats::TerrainTile;

// The plain grass textures (grass3 has dirt patches in it).
constexpr const char* plain_grass[] = {"grass1", "grass2", "grass4"};

formats::TerrainSet ground_set() {
    enum { water = 0, sand = 1, grass = 2 };
    formats::TerrainSet set{
        "ground",
        formats::TerrainKind::corner,
        {{"water", tile_number("water")}, {"sand", tile_number("sand")}, {"grass", tile_number("grass1")}},
        {}};
    set.tiles.push_back({tile_number("water"), {water, water, water, water}});
    set.tiles.push_back({tile_number("sand"), {sand, sand, sand, sand}});
    for (const char* name : plain_grass)
        set.tiles.push_back({tile_number(name), {grass, grass, grass, grass}});
    // A transition tile names the land strips it draws: an edge is one side's
    // strip, an inner corner two strips, an outer corner their meeting only.
    // Places: top-left, top-right, bottom-right, bottom-left.
    struct Shape {
        const char* name;
        std::array<bool, 4> land;
    };
    constexpr Shape shapes[] = {
        {"n", {true, true, false, false}},       {"s", {false, false, true, true}},
        {"e", {false, true, true, false}},       {"w", {true, false, false, true}},
        {"in_ne", {true, true, true, false}},    {"in_nw", {true, true, false, true}},
        {"in_se", {false, true, true, true}},    {"in_sw", {true, false, true, true}},
        {"out_ne", {false, true, false, false}}, {"out_nw", {true, false, false, false}},
        {"out_se", {false, false, true, false}}, {"out_sw", {false, false, false, true}},
    };
    struct Pair {
        const char* prefix;
        int low, high;  // the ground inside, the land drawn over it
    };
    constexpr Pair pairs[] = {{"shore", water, grass}, {"beach", water, sand}, {"dune", sand, grass}};
    for (const Pair& pair : pairs)
        for (const Shape& shape : shapes) {
            TerrainTile tile{tile_number(std::string(pair.prefix) + "_" + shape.name), {}};
            for (int k = 0; k < 4; ++k) tile.places[k] = shape.land[k] ? pair.high : pair.low;
            set.tiles.push_back(tile);
        }
    return set;
}

formats::TerrainSet path_set() {
    enum { grass = 0, path = 1 };
    formats::TerrainSet set{"paths",
                            formats::TerrainKind::edge,
                            {{"grass", tile_number("grass1")}, {"path", tile_number(path_name(15))}},
                            {}};
    for (const char* name : plain_grass)
        set.tiles.push_back({tile_number(name), {grass, grass, grass, grass}});
    // Path sides: 1 north, 2 east, 4 south, 8 west; places top, right, bottom, left.
    for (int sides = 1; sides < 16; ++sides) {
        TerrainTile tile{tile_number(path_name(sides)), {}};
        for (int k = 0; k < 4; ++k) tile.places[k] = (sides >> k) & 1 ? path : grass;
        set.tiles.push_back(tile);
    }
    return set;
}

}  // namespace

std::string sample_terrains() {
    formats::TerrainFile file{{ground_set(), path_set()}};
    return formats::write_terrains(file);
}

}  // namespace make_data

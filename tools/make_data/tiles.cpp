// The sample tile set: the catalogue in tile-number order, drawn with one
// fixed seed so every build writes the same file.
#include <cstdio>
#include <cstdlib>

#include "tile_catalogue.h"

namespace make_data {

// Built once, on first use. The order of the four add_ calls fixes every tile number, so changing
// it renumbers the tiles used by every map built from these names.
const std::vector<TileDef>& tile_catalogue() {
    static const std::vector<TileDef> catalogue = [] {
        std::vector<TileDef> t;
        add_terrain_tiles(t);
        add_plant_tiles(t);
        add_building_tiles(t);
        add_transition_tiles(t);
        return t;
    }();
    return catalogue;
}

// One generator is shared across all tiles, so each tile's pixels depend on every draw before it.
// Image k belongs to tile number k + 1.
std::vector<Image> draw_tiles() {
    std::vector<Image> images;
    Random rng(0x7E55E110u);
    for (const TileDef& def : tile_catalogue()) {
        Image tile(16, 16);
        def.draw(tile, rng);
        images.push_back(tile);
    }
    return images;
}

// Linear search from the catalogue start. The first tile is number 1, leaving 0 free, and a
// missing name prints an error and exits with status 2 instead of returning.
int tile_number(const std::string& name) {
    const auto& catalogue = tile_catalogue();
    for (std::size_t k = 0; k < catalogue.size(); ++k)
        if (catalogue[k].name == name) return static_cast<int>(k) + 1;
    std::fprintf(stderr, "tessellor-make-data: no tile named %s\n", name.c_str());
    std::exit(2);
}

// Slot k holds the type of tile number k + 1. Slots past the catalogue stay 0, and catalogue
// entries beyond 200 are dropped.
std::array<std::uint8_t, 200> sample_tile_types() {
    std::array<std::uint8_t, 200> types{};
    const auto& catalogue = tile_catalogue();
    for (std::size_t k = 0; k < catalogue.size() && k < types.size(); ++k) types[k] = catalogue[k].type;
    return types;
}

}  // namespace make_data

#pragma once
// The catalogue of sample tiles: name, type and how each one is drawn.
#include <functional>
#include <string>
#include <vector>

#include "art.h"

namespace make_data {

struct TileDef {
    std::string name;
    std::uint8_t type = 0;  // 0 passable, 1 water, 2 wall, 3 tree, 4 bridge, 5 door
    std::function<void(Image&, Random&)> draw;
};

// Ground textures, reused under trees, fences and transitions.
void draw_grass(Image& img, Random& rng, int variant = 0);
void draw_water(Image& img, Random& rng, bool deep = false);
void draw_sand(Image& img, Random& rng);
void draw_dirt(Image& img, Random& rng);

// The name of the path tile joining the given sides (1 north, 2 east, 4 south, 8 west).
std::string path_name(int sides);

void add_terrain_tiles(std::vector<TileDef>& tiles);
void add_transition_tiles(std::vector<TileDef>& tiles);
void add_building_tiles(std::vector<TileDef>& tiles);
void add_plant_tiles(std::vector<TileDef>& tiles);

const std::vector<TileDef>& tile_catalogue();

}  // namespace make_data

#pragma once
// The terrain file beside a tile set: NAME.TER for NAME.SPR.
#include <string>

// Takes the terrains of the tile set just loaded from `sprite_path`: its
// terrain file, found as the sprite file is (letter case ignored), or none.
// A refused file beeps, shows TERRAINS REFUSED and gives its reason on
// standard error; the tile set stays loaded, without terrains.
void load_terrains_beside(const std::string& sprite_path);

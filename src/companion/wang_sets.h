#pragma once
// Terrain sets as Tiled's Wang sets in a .tsx tile set, and back: a corner set
// is a Wang set of type "corner", an edge set one of type "edge"; colour k + 1
// is terrain k, 0 unset; tile ids count from 0.
#include <string>

#include "formats/read_result.h"
#include "formats/terrain_format.h"

namespace companion {

// The .tsx text with a <wangsets> element holding every set added at its end;
// a refusal when the text is not XML with a <tileset> root.
formats::ReadResult<std::string> with_wang_sets(const std::string& tsx, const formats::TerrainFile& terrains);

// The corner and edge Wang sets of a .tsx as a terrain file. Refuses (with the
// reason) mixed sets or a missing type, more than 15 colours, a 0 at a place
// the type uses, a tile id beyond 199, tiles other than 16 x 16, empty or
// duplicate colour names, a colour with no whole tile, old <terraintypes>,
// and whatever a terrain file may not hold.
formats::ReadResult<formats::TerrainFile> terrains_from_tsx(const std::string& tsx);

}  // namespace companion

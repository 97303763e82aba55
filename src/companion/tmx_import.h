#pragma once
// Maps from Tiled's TMX: the tile layer in CSV, base64, base64 with zlib, gzip
// or zstd, or XML tiles; tile types from the first tile set, embedded or in its
// .tsx; objects from every object layer, also inside groups, and objects made
// from templates (.tx). Whatever our map format cannot hold is refused with the
// reason.
#include <functional>
#include <string>
#include <string_view>

#include "formats/map_format.h"
#include "formats/read_result.h"

namespace companion {

// Reads a file the map refers to (a .tsx or .tx), by its path from the map's folder.
using ExternalReader = std::function<formats::ReadResult<std::string>(const std::string& source)>;

// Refuses a map that is not orthogonal, not of 16 x 16 tiles, infinite, of a
// size outside 20..320 x 10..200, with other than one tile layer, a layer or
// group with an offset, a cell of a flipped tile or of a tile beyond the first
// tile set's 200, a rotated object, more than 1000 objects, a map of the old
// layout (zmp_version 8972) that it cannot hold, and data that does not read.
// Hidden objects and the objects of hidden layers come in disabled unless their
// own "enabled" property says otherwise. With `upgrade` the map is given the
// current layout whatever its zmp_version says.
formats::ReadResult<formats::MapFile> map_from_tmx(std::string_view text, const ExternalReader& read_external,
                                                   bool upgrade = false);

}  // namespace companion

#pragma once
// Maps from Tiled's TMX: the tile layer in CSV, base64, base64 with zlib or
// gzip, or XML tiles; tile types from the first tile set, embedded or in its
// .tsx; objects from every object layer. Whatever our map format cannot hold
// is refused with the reason.
#include <functional>
#include <string>
#include <string_view>

#include "formats/map_format.h"
#include "formats/read_result.h"

namespace companion {

// Reads a file the map refers to (a .tsx), by the name the map gives.
using ExternalReader = std::function<formats::ReadResult<std::string>(const std::string& source)>;

// Refuses a map that is not orthogonal, not of 16 x 16 tiles, infinite, of a
// size outside 20..320 x 10..200, with other than one tile layer, a cell of a
// flipped tile or of a tile beyond the first tile set's 200, more than 1000
// objects, and data that does not read.
formats::ReadResult<formats::MapFile> map_from_tmx(std::string_view text,
                                                   const ExternalReader& read_external);

}  // namespace companion

#pragma once
// The program's icon for the desktop: a corner of the sample village.
#include <string>
#include <vector>

#include "make_data.h"

namespace make_data {

// Writes a 128 x 128 PNG of the map file's cells (column, row) onwards, 4 x 4
// cells with the objects on them, each pixel shown 2 x 2, framed in the
// palette's darkest colour. False when the map cannot be read or the PNG written.
bool write_icon(const std::string& path, const std::string& map_path, const std::vector<Image>& tiles,
                const std::vector<Image>& objects, const Palette& palette, int column, int row);

}  // namespace make_data

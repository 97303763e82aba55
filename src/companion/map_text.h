#pragma once
// Maps as text for engines: the grid as CSV, and the whole map as JSON.
#include <string>

#include "formats/map_format.h"

namespace companion {

// One line per row, the cell values separated by commas.
std::string map_to_csv(const formats::MapFile& map);

// {"width", "height", "version", "cells": rows of values, "tile_types": the
// types of tiles 1..200, "objects": the records in use with their "record"
// number, "image", "enabled", "x" and "y" in map pixels, signed}.
std::string map_to_json(const formats::MapFile& map);

}  // namespace companion

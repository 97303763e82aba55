// The largest inputs the project's readers take and the largest pictures its
// tool makes, named once so every reader and writer agrees on them.
#pragma once

#include <cstdint>

#include "formats/image_format.h"
#include "formats/map_format.h"
#include "formats/sprite_format.h"

namespace formats {

// A PNG picture read or written by the tool holds at most this many pixels
// (any shape: a 16 x 15360 strip of 960 tiles is well inside), so every
// contact sheet the tool writes can be read back.
constexpr std::uint64_t max_picture_pixels = std::uint64_t{1} << 24;

// The longest file of each of our formats: nothing beyond it is ever used, so
// a reader reads at most this much of any file, however large it is.
// A map of 320 x 200 cells, its types and 1000 object records.
constexpr std::uint64_t max_map_file_bytes = 6 + std::uint64_t{map_max_width} * map_max_height +
                                             tile_type_count + 2 +
                                             std::uint64_t{object_record_bytes} * object_count;
constexpr std::uint64_t max_type_file_bytes = tile_type_count;
// One image record of the largest Block.
constexpr std::uint64_t max_block_file_bytes = block_byte_limit - 1;
// The header and 1000 records of the largest image a Block holds.
constexpr std::uint64_t max_sprite_file_bytes =
    sprite_header_bytes + std::uint64_t{sprite_slot_count} * (2 + block_byte_limit - 1);
// A library holds the data file's pictures and, at most, a few sprite files.
constexpr std::uint64_t max_library_file_bytes = 4 * max_sprite_file_bytes;

// The tool's other inputs. A PNG of the largest picture in 16-bit RGBA stored
// without compression, with a filter byte a row and its chunks' framing.
constexpr std::uint64_t max_png_file_bytes = 9 * max_picture_pixels + (std::uint64_t{8} << 20);
// A TMX map of 320 x 200 cells written one XML element a cell, with 1000
// objects and their properties, indented generously.
constexpr std::uint64_t max_tmx_file_bytes = std::uint64_t{16} << 20;
// A tile set of a few thousand tiles with their properties.
constexpr std::uint64_t max_tsx_file_bytes = std::uint64_t{4} << 20;
// A terrain file is a few kilobytes of JSON; one of a megabyte is refused.
constexpr std::uint64_t max_terrain_file_bytes = std::uint64_t{1} << 20;

}  // namespace formats

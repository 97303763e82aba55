#pragma once
// The cells of a TMX tile layer as its <data> text holds them: CSV, or base64
// of little-endian 32-bit gids, plain or packed with zlib, gzip or zstd.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/read_result.h"

namespace companion {

// Exactly `count` gids, or the reason the text does not hold them.
formats::ReadResult<std::vector<std::uint32_t>> decode_tile_data(std::string_view encoding,
                                                                 std::string_view compression,
                                                                 std::string_view text, std::size_t count);

// "the tile layer's data holds 199 cells, not 200"
std::string wrong_cell_count(std::size_t found, std::size_t count);

}  // namespace companion

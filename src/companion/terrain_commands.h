#pragma once
// The tool's terrain subcommands: transitions for a map painted with whole
// terrains, and terrain files from Tiled's Wang sets.
#include <ostream>
#include <string>

namespace companion {

struct AutotileOptions {
    std::string map;       // MAP.ZMP
    std::string tiles;     // TILES.SPR; its terrain file beside it unless `terrains` is given
    std::string output;    // OUT.ZMP
    std::string terrains;  // FILE.TER, optional
};

// 0 when written, else 1 with the reason on `err`.
int autotile(const AutotileOptions& options, std::ostream& out, std::ostream& err);

// The corner and edge Wang sets of SET.tsx written as a terrain file.
int tsx2ter(const std::string& tsx, const std::string& output, std::ostream& out, std::ostream& err);

// map2tmx's tile set with the tile set's terrains (TILES.TER beside TILES.SPR)
// as Wang sets; unchanged without a terrain file, and with a warning on `err`
// when it is refused.
std::string tsx_with_terrains(const std::string& tsx, const std::string& sprite_path, std::ostream& err);

}  // namespace companion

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

}  // namespace companion

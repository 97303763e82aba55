#pragma once
// The companion tool's subcommands, one function each: they refuse an output
// that is one of their inputs or another output before reading anything, read
// their inputs bounded (regular files only, at most the longest file of each
// kind), write all their outputs through the platform's safe writer at the
// end (all or none), say what they did on `out` and, when something is wrong,
// one line naming the file and the reason on `err`. Each returns the exit
// code: 0, or 1 when an input or an output is refused.
#include <ostream>
#include <string>
#include <vector>

#include "companion/sheet_cutting.h"

namespace companion {

struct Png2SprOptions {
    std::string sheet, output;
    std::string palette_set;  // map onto this sprite file's palette; empty: a palette of its own
    SheetOptions sheet_options;
};
int png2spr(const Png2SprOptions& options, std::ostream& out, std::ostream& err);

struct Spr2PngOptions {
    std::string sprites, output;
    int columns = 20;
    bool numbers = false;
    bool objects = false;  // colour 0 transparent
};
int spr2png(const Spr2PngOptions& options, std::ostream& out, std::ostream& err);

struct Map2PngOptions {
    std::string map, tiles, output;
    std::string objects;  // empty: no objects drawn
    bool numbers = false;
    bool overview = false;
};
int map2png(const Map2PngOptions& options, std::ostream& out, std::ostream& err);

struct Map2TmxOptions {
    std::string map, tiles, output;
    std::string objects;  // empty: no object tile set
};
int map2tmx(const Map2TmxOptions& options, std::ostream& out, std::ostream& err);

struct Tmx2MapOptions {
    std::string tmx, output;
    std::string types;     // empty: no type file
    bool upgrade = false;  // write version 8973 whatever the map's zmp_version says
};
int tmx2map(const Tmx2MapOptions& options, std::ostream& out, std::ostream& err);

int map2json(const std::string& map, const std::string& output, std::ostream& out, std::ostream& err);
int map2csv(const std::string& map, const std::string& output, std::ostream& out, std::ostream& err);

// Describes every file; 1 when any is refused or cannot be read.
int info(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

}  // namespace companion

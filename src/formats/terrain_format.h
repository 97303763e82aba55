#pragma once
// Terrain files (TER, JSON beside a tile set): named sets of terrains, and for
// each tile of a set the terrain at its four corners (coasts) or on its four
// sides (paths), read from and written to text.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/read_result.h"

namespace formats {

constexpr int terrain_file_version = 1;
constexpr int terrain_max_sets = 8;
constexpr int terrain_max_terrains = 15;
constexpr int terrain_max_tile = 200;

// corner: top-left, top-right, bottom-right, bottom-left.
// edge: top, right, bottom, left.
enum class TerrainKind : std::uint8_t { corner, edge };

struct Terrain {
    std::string name;
    int tile = 0;  // a tile that shows the terrain whole
    bool operator==(const Terrain&) const = default;
};

struct TerrainTile {
    int tile = 0;
    std::array<int, 4> places{};  // terrain indexes into the set's list
    bool operator==(const TerrainTile&) const = default;
};

struct TerrainSet {
    std::string name;
    TerrainKind kind = TerrainKind::corner;
    std::vector<Terrain> terrains;  // the first is the background
    std::vector<TerrainTile> tiles;
    bool operator==(const TerrainSet&) const = default;
};

struct TerrainFile {
    std::vector<TerrainSet> sets;
    bool operator==(const TerrainFile&) const = default;
};

// Refuses text that is not JSON (with its line and column), a version other
// than 1, an unknown type, no sets or more than 8, no terrains or more than 15
// in a set, a duplicate set or terrain name, a tile outside 1..200 or listed
// twice in a set, a list without exactly four names, a name that is not one of
// the set's terrains, and a terrain whose tile is not listed with it on all four.
ReadResult<TerrainFile> read_terrains(std::span<const std::uint8_t> bytes);
// The file as text, one tile to a line; reads back as the same value.
std::string write_terrains(const TerrainFile& file);
// Checks a value built elsewhere (from another program's data) by the reader's
// rules; empty when it holds, else the reason.
std::string terrain_file_problem(const TerrainFile& file);

const char* terrain_kind_name(TerrainKind kind);
// The terrain file's name beside a sprite file: NAME.TER for NAME.SPR.
std::string terrain_name_for(const std::string& sprite_name);

}  // namespace formats

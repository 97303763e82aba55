#pragma once
// Choosing tiles by terrain: which tile a cell shows so that the coasts and
// paths around it draw their own edges. Pure code over a grid of tile numbers,
// shared by the editor's brush and fill and the tool's autotile, so both give
// the same map for the same strokes.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "formats/terrain_format.h"

namespace terrain {

// A grid of tile numbers with a row stride (the editor's cell buffer or a
// map file's cells), cells counted from 1.
struct Grid {
    std::uint8_t* cells = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
    bool inside(int column, int row) const {
        return column >= 1 && row >= 1 && column <= width && row <= height;
    }
    std::uint8_t& at(int column, int row) const {
        return cells[std::size_t(row - 1) * std::size_t(stride) + std::size_t(column - 1)];
    }
};

// A terrain file with each set's tiles found by number.
struct Terrains {
    formats::TerrainFile file;
    std::vector<std::array<std::int16_t, 256>> entries;  // per set and tile: place in its list, or -1

    bool empty() const { return file.sets.empty(); }
    const formats::TerrainTile* entry(int set, int tile) const;
    bool lists(int set, int tile) const { return entry(set, tile) != nullptr; }
};
Terrains index_terrains(formats::TerrainFile file);

// The pick among `count` equal candidates for a cell: depends only on the position.
std::size_t position_pick(int column, int row, std::size_t count);

// What a painted tile paints: a set and a terrain of it.
struct Brush {
    int set = 0;
    int terrain = 0;
};
// For a cell holding `cell_tile`: the first set listing both tiles, else the
// first listing the painted one; none when no set lists it (plain painting).
std::optional<Brush> brush_for(const Terrains& terrains, int painted_tile, int cell_tile);
// The terrain a tile shows whole in the set, else its non-background terrain
// at most places (ties to the first listed), else the background.
int terrain_of_tile(const formats::TerrainSet& set, const formats::TerrainTile& tile);

// The cells painted in one stroke and their terrain, which they count as while it lasts.
struct Stroke {
    std::map<std::pair<int, int>, Brush> cells;  // (column, row)
    bool started = false;
    int last_column = 0, last_row = 0;
};

// Paints one cell with the brush's terrain and chooses its neighbours anew.
void paint_cell(const Terrains& terrains, const Grid& grid, int column, int row, Brush brush, Stroke& stroke);
// The cells from the stroke's last painted cell to (column, row), joined by a
// 4-connected line, the last painted cell left out; just the cell at the start.
std::vector<std::pair<int, int>> stroke_cells(const Stroke& stroke, int column, int row);

// Corner sets: the 4-connected cells of the set showing the seed's terrain
// whole take the brush's terrain, and the border is chosen as the brush does.
// False when nothing was to change (the seed already shows that terrain).
bool fill_region(const Terrains& terrains, const Grid& grid, int column, int row, Brush brush);

// Every set in file order: the transitions of a map painted with whole terrains.
void autotile(const Terrains& terrains, const Grid& grid);

}  // namespace terrain

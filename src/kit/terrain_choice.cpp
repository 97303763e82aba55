// Tile choice by terrain. Corner sets keep one terrain at every corner point
// of the grid, edge sets one on every side between two cells; a cell takes a
// tile of its set whose places match what it shares with its neighbours.
#include "kit/terrain_choice.h"

#include <algorithm>
#include <functional>

namespace terrain {
namespace {

using formats::TerrainKind;
using formats::TerrainSet;
using formats::TerrainTile;
using Places = std::array<int, 4>;
using Cell = std::pair<int, int>;

// Corner k of cell (c, r) is the grid point (c + dx, r + dy); points run 0..width, 0..height.
constexpr int corner_dx[4] = {-1, 0, 0, -1};
// Corner 0 is the top-left point, 1 top-right, 2 bottom-right and 3 bottom-left, so cell (1, 1)
// has its corners at points (0, 0), (1, 0), (1, 1) and (0, 1).
constexpr int corner_dy[4] = {-1, -1, 0, 0};
// Side k of a cell faces the neighbour (c + dx, r + dy); the neighbour's side (k + 2) % 4 faces back.
constexpr int side_dx[4] = {0, 1, 0, -1};
// Sides run up, right, down, left, so side 1 of cell (2, 3) faces cell (3, 3), whose side 3 faces
// back.
constexpr int side_dy[4] = {-1, 0, 1, 0};

int count_matches(const Places& a, const Places& b) {
    int n = 0;
    for (int k = 0; k < 4; ++k) n += a[k] == b[k] ? 1 : 0;
    return n;
}

bool has_place(const TerrainTile& tile, int terrain) {
    return std::find(tile.places.begin(), tile.places.end(), terrain) != tile.places.end();
}

// The set's tiles in ascending number.
std::vector<const TerrainTile*> sorted_tiles(const TerrainSet& set) {
    // The pointers point into set.tiles and stay valid only while the set is unchanged.
    std::vector<const TerrainTile*> tiles;
    for (const TerrainTile& tile : set.tiles) tiles.push_back(&tile);
    std::sort(tiles.begin(), tiles.end(), [](auto* a, auto* b) { return a->tile < b->tile; });
    return tiles;
}

// The tile for a cell that wants `desired` at its places, holding `current` now.
// `allowed` narrows the tiles the cell may show; `kept` marks the places a
// closest tile must still match.
struct Want {
    Places desired{};
    int current = 0;
    std::function<bool(const TerrainTile&)> allowed;
    std::array<bool, 4> kept{};
};

// An exact match is taken first: the current tile when it is one, else one picked by position, so
// equal candidates give a stable choice per cell. Otherwise three passes relax the filters
// (allowed and kept, then allowed only, then any tile) and take the tile with the most matching
// places. The current tile wins ties, else the lowest tile number. With no tiles at all, the
// current tile stays.
int choose_tile(const TerrainSet& set, const Want& want, int column, int row) {
    const auto tiles = sorted_tiles(set);
    const auto allowed = [&](const TerrainTile& t) { return !want.allowed || want.allowed(t); };
    std::vector<int> exact;
    for (const TerrainTile* t : tiles)
        if (allowed(*t) && t->places == want.desired) exact.push_back(t->tile);
    if (!exact.empty()) {
        if (std::find(exact.begin(), exact.end(), want.current) != exact.end()) return want.current;
        return exact[position_pick(column, row, exact.size())];
    }
    // No tile fits: the closest, keeping the places that must stay.
    const auto keeps = [&](const TerrainTile& t) {
        for (int k = 0; k < 4; ++k)
            if (want.kept[k] && t.places[k] != want.desired[k]) return false;
        return true;
    };
    for (int pass = 0; pass < 3; ++pass) {
        int best = -1, best_tile = 0;
        bool current_best = false;
        for (const TerrainTile* t : tiles) {
            if (pass == 0 && !(allowed(*t) && keeps(*t))) continue;
            if (pass == 1 && !allowed(*t)) continue;
            const int n = count_matches(t->places, want.desired);
            // Example: with desired {1, 1, 0, 0}, tile 5 {1, 1, 1, 0} and tile 7 {1, 0, 0, 0} both
            // match three places; 5 comes first and wins unless the cell holds 7.
            if (n > best) {
                best = n;
                best_tile = t->tile;
                current_best = t->tile == want.current;
            } else if (n == best && t->tile == want.current) {
                current_best = true;
            }
        }
        // best stays -1 only when no tile passed this pass's filter, and then the next pass tries.
        if (best >= 0) return current_best ? want.current : best_tile;
    }
    return want.current;
}

// ---- corner sets ----

struct CornerGrid {
    int width = 0, height = 0;
    std::vector<std::int8_t> value;  // -1: none
    // A grid of width by height cells has (width + 1) by (height + 1) corner points, and all of
    // them start unset.
    CornerGrid(int w, int h) : width(w), height(h), value(std::size_t(w + 1) * std::size_t(h + 1), -1) {}
    std::int8_t& at(int x, int y) { return value[std::size_t(y) * std::size_t(width + 1) + std::size_t(x)]; }
};

// True for two different terrains on opposite corners, as in {2, 1, 2, 1}.
bool diagonal_pair(const Places& p) { return p[0] == p[2] && p[1] == p[3] && p[0] != p[1]; }

bool any_tile_has(const TerrainSet& set, const Places& places) {
    return std::any_of(set.tiles.begin(), set.tiles.end(),
                       [&](const TerrainTile& t) { return t.places == places; });
}

// Chooses the cells around the painted ones anew: every corner in `forced`
// holds the terrain; other corners keep what the cell's own tile has there.
void settle_corners(const Terrains& terrains, int s, const Grid& grid, CornerGrid& forced,
                    const std::vector<Cell>& painted, int terrain, const std::vector<char>& may_widen) {
    const TerrainSet& set = terrains.file.sets[std::size_t(s)];
    std::vector<char> queued(std::size_t(grid.width) * std::size_t(grid.height), 0);
    std::vector<Cell> cells;
    const auto index = [&](int c, int r) {
        return std::size_t(r - 1) * std::size_t(grid.width) + std::size_t(c - 1);
    };
    // Painted cells are queued even when the set does not list their tile; other cells are queued
    // only when listed, and each cell only once.
    const auto queue = [&](int c, int r, bool always) {
        if (!grid.inside(c, r) || queued[index(c, r)]) return;
        if (!always && !terrains.lists(s, grid.at(c, r))) return;
        queued[index(c, r)] = 1;
        cells.push_back({c, r});
    };
    // Queues the listed cells around corner point (x, y).
    const auto queue_around = [&](int x, int y) {
        // Point (x, y) is corner k of cell (x - dx[k], y - dy[k]), so this visits the up to four
        // cells that share the point.
        for (int k = 0; k < 4; ++k) queue(x - corner_dx[k], y - corner_dy[k], false);
    };
    for (const Cell& p : painted) queue(p.first, p.second, true);
    for (const Cell& p : painted)
        for (int k = 0; k < 4; ++k) queue_around(p.first + corner_dx[k], p.second + corner_dy[k]);

    const auto desired = [&](int c, int r) {
        Places places{};
        const TerrainTile* own = terrains.entry(s, grid.at(c, r));
        for (int k = 0; k < 4; ++k) {
            const int f = forced.at(c + corner_dx[k], r + corner_dy[k]);
            // A forced corner wins. Otherwise the cell's own tile in this set gives the place, and
            // a tile the set does not list gives 0.
            places[k] = f >= 0 ? f : own ? own->places[k] : 0;
        }
        return places;
    };

    // Where only two terrains meet diagonally and no tile has them, the cell's
    // other corners take the painted terrain, near the painted cells.
    for (bool widened = true; widened;) {
        widened = false;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const auto [c, r] = cells[k];
            if (!may_widen[index(c, r)]) continue;
            const Places places = desired(c, r);
            // has_place on a temporary tile checks that the painted terrain is one of the pair.
            if (!diagonal_pair(places) || any_tile_has(set, places) ||
                !has_place(TerrainTile{0, places}, terrain))
                continue;
            for (int p = 0; p < 4; ++p) {
                if (places[p] == terrain) continue;
                forced.at(c + corner_dx[p], r + corner_dy[p]) = static_cast<std::int8_t>(terrain);
                queue_around(c + corner_dx[p], r + corner_dy[p]);
            }
            widened = true;
        }
    }

    // All choices are collected before any is written, so every cell's fallback places come from
    // the tiles as they were before this paint.
    std::vector<std::pair<Cell, int>> chosen;
    for (const auto& [c, r] : cells) {
        Want want;
        want.desired = desired(c, r);
        want.current = grid.at(c, r);
        // The forced corners are the places a fallback tile must keep in choose_tile's first pass.
        for (int k = 0; k < 4; ++k) want.kept[k] = forced.at(c + corner_dx[k], r + corner_dy[k]) >= 0;
        chosen.push_back({{c, r}, choose_tile(set, want, c, r)});
    }
    for (const auto& [cell, tile] : chosen)
        grid.at(cell.first, cell.second) = static_cast<std::uint8_t>(tile);
}

// Cells within 2 columns and 2 rows of a painted cell.
std::vector<char> near_painted(const Grid& grid, const std::vector<Cell>& painted) {
    // Example: a cell painted at (5, 5) marks columns and rows 3 to 7, cut to the grid.
    std::vector<char> near(std::size_t(grid.width) * std::size_t(grid.height), 0);
    for (const auto& [pc, pr] : painted)
        for (int r = pr - 2; r <= pr + 2; ++r)
            for (int c = pc - 2; c <= pc + 2; ++c)
                if (grid.inside(c, r))
                    near[std::size_t(r - 1) * std::size_t(grid.width) + std::size_t(c - 1)] = 1;
    return near;
}

void paint_corner_cells(const Terrains& terrains, const Grid& grid, const std::vector<Cell>& painted,
                        Brush brush) {
    // Every corner of every painted cell is forced to the brush's terrain before the neighbours
    // are settled.
    CornerGrid forced(grid.width, grid.height);
    for (const auto& [c, r] : painted)
        for (int k = 0; k < 4; ++k)
            forced.at(c + corner_dx[k], r + corner_dy[k]) = static_cast<std::int8_t>(brush.terrain);
    settle_corners(terrains, brush.set, grid, forced, painted, brush.terrain, near_painted(grid, painted));
}

// ---- edge sets ----

// A cell's terrain in an edge set: the stroke's terrain for its cells, else
// its tile's; -1 when the set does not list the cell.
int edge_terrain(const Terrains& terrains, int s, const Grid& grid, const Stroke* stroke, int c, int r) {
    // A stroke entry counts only when it was painted in this same set.
    if (stroke != nullptr) {
        const auto found = stroke->cells.find({c, r});
        if (found != stroke->cells.end() && found->second.set == s) return found->second.terrain;
    }
    const TerrainTile* tile = terrains.entry(s, grid.at(c, r));
    if (tile == nullptr) return -1;
    return terrain_of_tile(terrains.file.sets[std::size_t(s)], *tile);
}

// A cell of a terrain other than the background shows at least one side of it, where the set has such a tile.
std::function<bool(const TerrainTile&)> showing(const TerrainSet& set, int terrain) {
    // An empty function places no limit in choose_tile; it is returned for terrain 0 or below and
    // for a terrain that no tile of the set shows.
    if (terrain <= 0) return {};
    const bool exists = std::any_of(set.tiles.begin(), set.tiles.end(),
                                    [&](const TerrainTile& t) { return has_place(t, terrain); });
    if (!exists) return {};
    return [terrain](const TerrainTile& t) { return has_place(t, terrain); };
}

}  // namespace

const formats::TerrainTile* Terrains::entry(int set, int tile) const {
    // A set out of range, a tile number outside 0..255 and a tile the set does not list all give
    // null.
    if (set < 0 || std::size_t(set) >= entries.size() || tile < 0 || tile > 255) return nullptr;
    const int at = entries[std::size_t(set)][std::size_t(tile)];
    return at < 0 ? nullptr : &file.sets[std::size_t(set)].tiles[std::size_t(at)];
}

Terrains index_terrains(formats::TerrainFile file) {
    Terrains terrains;
    terrains.file = std::move(file);
    for (const TerrainSet& set : terrains.file.sets) {
        std::array<std::int16_t, 256> places;
        places.fill(-1);
        for (std::size_t k = 0; k < set.tiles.size(); ++k) {
            const int tile = set.tiles[k].tile;
            // When a set lists a tile number twice, its first listing is the one found; numbers
            // outside 0..255 are never found.
            if (tile >= 0 && tile <= 255 && places[std::size_t(tile)] < 0)
                places[std::size_t(tile)] = static_cast<std::int16_t>(k);
        }
        terrains.entries.push_back(places);
    }
    return terrains;
}

std::size_t position_pick(int column, int row, std::size_t count) {
    if (count == 0) return 0;
    // The unsigned products wrap modulo 2^32, and the remainder keeps the pick below count; zero
    // candidates give 0.
    const std::uint32_t hash = (std::uint32_t(column) * 73856093u) ^ (std::uint32_t(row) * 19349663u);
    return hash % count;
}

int terrain_of_tile(const TerrainSet& set, const TerrainTile& tile) {
    const Places& p = tile.places;
    // A tile with one terrain at every place shows it whole, and this includes the background.
    if (p[0] == p[1] && p[1] == p[2] && p[2] == p[3]) return p[0];
    int best = 0, best_count = 0;
    // Terrains from 1 up are counted, and only a strictly higher count replaces the best, so {0,
    // 1, 2, 0} gives 1 and {0, 2, 2, 3} gives 2; when no terrain from 1 up appears, the result is
    // 0.
    for (int t = 1; t < int(set.terrains.size()); ++t) {
        const int n = int(std::count(p.begin(), p.end(), t));
        if (n > best_count) {
            best = t;
            best_count = n;
        }
    }
    return best;
}

std::optional<Brush> brush_for(const Terrains& terrains, int painted_tile, int cell_tile) {
    std::optional<int> chosen;
    for (int s = 0; s < int(terrains.file.sets.size()); ++s) {
        // A set that lists both tiles is taken at once; otherwise the first set that lists only
        // the painted tile is remembered.
        if (!terrains.lists(s, painted_tile)) continue;
        if (terrains.lists(s, cell_tile)) {
            chosen = s;
            break;
        }
        if (!chosen) chosen = s;
    }
    if (!chosen) return std::nullopt;
    const TerrainSet& set = terrains.file.sets[std::size_t(*chosen)];
    // entry is not null here, because the chosen set lists the painted tile.
    return Brush{*chosen, terrain_of_tile(set, *terrains.entry(*chosen, painted_tile))};
}

std::vector<std::pair<int, int>> stroke_cells(const Stroke& stroke, int column, int row) {
    // The first call of a stroke returns just the cell; later calls return nothing when the cell
    // is the last painted one.
    if (!stroke.started) return {{column, row}};
    std::vector<std::pair<int, int>> cells;
    int x = stroke.last_column, y = stroke.last_row;
    const int dx = std::abs(column - x), dy = std::abs(row - y);
    const int sx = column > x ? 1 : -1, sy = row > y ? 1 : -1;
    // One step at a time along x or y, whichever stays nearer the straight line.
    for (int ix = 0, iy = 0; ix < dx || iy < dy;) {
        // The step goes along x while the next x midpoint, (1 + 2 ix) / dx, comes before the next
        // y midpoint, (1 + 2 iy) / dy, compared by cross-multiplying in 64 bits. From (1, 1) to
        // (4, 2) this gives (2, 1), (2, 2), (3, 2), (4, 2).
        if (iy >= dy || (ix < dx && std::int64_t(1 + 2 * ix) * dy < std::int64_t(1 + 2 * iy) * dx)) {
            x += sx;
            ++ix;
        } else {
            y += sy;
            ++iy;
        }
        cells.push_back({x, y});
    }
    return cells;
}

void paint_cell(const Terrains& terrains, const Grid& grid, int column, int row, Brush brush,
                Stroke& stroke) {
    // The stroke's last cell moves even when the cell is off the grid or the brush's set is out of
    // range, so the next stroke_cells starts from here.
    stroke.started = true;
    stroke.last_column = column;
    stroke.last_row = row;
    if (!grid.inside(column, row) || brush.set < 0 || std::size_t(brush.set) >= terrains.file.sets.size())
        return;
    const TerrainSet& set = terrains.file.sets[std::size_t(brush.set)];
    // Corner sets do not use the stroke's cell map; the painted cell's corners are forced and its
    // neighbours are settled.
    if (set.kind == TerrainKind::corner) {
        paint_corner_cells(terrains, grid, {{column, row}}, brush);
        return;
    }
    const int s = brush.set;
    // Whether the painted cell had this terrain before: then its sides facing
    // cells the set does not list (a gate, a pier) stay as they were.
    const int before = edge_terrain(terrains, s, grid, &stroke, column, row);
    const bool kept_sides = before == brush.terrain && terrains.lists(s, grid.at(column, row));
    // Recording the cell before choosing lets edge_terrain give the neighbours the painted
    // terrain, although the grid still holds the old tile.
    stroke.cells[{column, row}] = brush;

    // The painted cell and its listed side neighbours are chosen anew; cells farther out keep
    // their tiles.
    std::vector<Cell> cells{{column, row}};
    for (int k = 0; k < 4; ++k) {
        const int c = column + side_dx[k], r = row + side_dy[k];
        if (grid.inside(c, r) && terrains.lists(s, grid.at(c, r))) cells.push_back({c, r});
    }
    std::vector<std::pair<Cell, int>> chosen;
    for (const auto& [c, r] : cells) {
        const bool painted = c == column && r == row;
        const int own = painted ? brush.terrain : edge_terrain(terrains, s, grid, &stroke, c, r);
        const TerrainTile* tile = terrains.entry(s, grid.at(c, r));
        Want want;
        want.current = grid.at(c, r);
        want.allowed = showing(set, own);
        for (int k = 0; k < 4; ++k) {
            const int nc = c + side_dx[k], nr = r + side_dy[k];
            const bool neighbour_listed =
                (nc == column && nr == row) || (grid.inside(nc, nr) && terrains.lists(s, grid.at(nc, nr)));
            if (!neighbour_listed) {
                // A side facing an unlisted cell keeps the tile's place, except on a freshly
                // painted cell without kept sides, where it becomes background 0.
                want.desired[k] = (painted && !kept_sides) || tile == nullptr ? 0 : tile->places[k];
                continue;
            }
            const int other = (nc == column && nr == row) ? brush.terrain
                                                          : edge_terrain(terrains, s, grid, &stroke, nc, nr);
            // A side shows a terrain only where both cells have the same non-background terrain;
            // every other shared side becomes background.
            want.desired[k] = other == own && own > 0 ? own : 0;
        }
        chosen.push_back({{c, r}, choose_tile(set, want, c, r)});
    }
    for (const auto& [cell, tile] : chosen)
        grid.at(cell.first, cell.second) = static_cast<std::uint8_t>(tile);
}

bool fill_region(const Terrains& terrains, const Grid& grid, int column, int row, Brush brush) {
    // A negative set becomes a huge size_t and fails this test as well.
    if (!grid.inside(column, row) || std::size_t(brush.set) >= terrains.file.sets.size()) return false;
    const int s = brush.set;
    const TerrainTile* seed = terrains.entry(s, grid.at(column, row));
    if (seed == nullptr) return false;
    const Places& p = seed->places;
    if (!(p[0] == p[1] && p[1] == p[2] && p[2] == p[3]) || p[0] == brush.terrain) return false;
    const int from = p[0];
    const auto whole_from = [&](int c, int r) {
        const TerrainTile* t = terrains.entry(s, grid.at(c, r));
        return t != nullptr && t->places == Places{from, from, from, from};
    };
    std::vector<char> seen(std::size_t(grid.width) * std::size_t(grid.height), 0);
    const auto index = [&](int c, int r) {
        return std::size_t(r - 1) * std::size_t(grid.width) + std::size_t(c - 1);
    };
    std::vector<Cell> region, pending{{column, row}};
    seen[index(column, row)] = 1;
    while (!pending.empty()) {
        // This is a depth-first walk with an explicit stack; seen marks each cell when it is
        // pushed, so every cell joins the region only once.
        const auto [c, r] = pending.back();
        pending.pop_back();
        region.push_back({c, r});
        for (int k = 0; k < 4; ++k) {
            const int nc = c + side_dx[k], nr = r + side_dy[k];
            if (!grid.inside(nc, nr) || seen[index(nc, nr)] || !whole_from(nc, nr)) continue;
            seen[index(nc, nr)] = 1;
            pending.push_back({nc, nr});
        }
    }
    // Sorting makes the order of painted cells, and so the order of settle_corners' queue,
    // independent of the walk's order.
    std::sort(region.begin(), region.end());
    paint_corner_cells(terrains, grid, region, brush);
    return true;
}

void autotile(const Terrains& terrains, const Grid& grid) {
    // Each set's choices are written when that set is done, so later sets read the tiles that
    // earlier sets chose.
    for (int s = 0; s < int(terrains.file.sets.size()); ++s) {
        const TerrainSet& set = terrains.file.sets[std::size_t(s)];
        const auto listed = [&](int c, int r) {
            return grid.inside(c, r) && terrains.lists(s, grid.at(c, r));
        };
        std::vector<std::pair<Cell, int>> chosen;
        if (set.kind == TerrainKind::corner) {
            // Each corner point: what every listed cell around it claims, else the claim listed last.
            CornerGrid corners(grid.width, grid.height);
            for (int y = 0; y <= grid.height; ++y)
                for (int x = 0; x <= grid.width; ++x) {
                    // A point that no listed cell touches stays -1; claims that disagree give the
                    // largest number claimed.
                    int agreed = -1, last = -1;
                    bool agree = true;
                    for (int k = 0; k < 4; ++k) {
                        const int c = x - corner_dx[k], r = y - corner_dy[k];
                        if (!listed(c, r)) continue;
                        // This point is corner k of the neighbour cell, and entry is not null
                        // because listed already checked the cell.
                        const int claim = terrains.entry(s, grid.at(c, r))->places[k];
                        if (agreed >= 0 && claim != agreed) agree = false;
                        if (agreed < 0) agreed = claim;
                        last = std::max(last, claim);
                    }
                    corners.at(x, y) = static_cast<std::int8_t>(agree ? agreed : last);
                }
            for (int r = 1; r <= grid.height; ++r)
                for (int c = 1; c <= grid.width; ++c) {
                    if (!listed(c, r)) continue;
                    Want want;
                    want.current = grid.at(c, r);
                    for (int k = 0; k < 4; ++k)
                        want.desired[k] = corners.at(c + corner_dx[k], r + corner_dy[k]);
                    chosen.push_back({{c, r}, choose_tile(set, want, c, r)});
                }
        } else {
            for (int r = 1; r <= grid.height; ++r)
                for (int c = 1; c <= grid.width; ++c) {
                    if (!listed(c, r)) continue;
                    const TerrainTile& tile = *terrains.entry(s, grid.at(c, r));
                    const int own = terrain_of_tile(set, tile);
                    Want want;
                    want.current = grid.at(c, r);
                    want.allowed = showing(set, own);
                    for (int k = 0; k < 4; ++k) {
                        const int nc = c + side_dx[k], nr = r + side_dy[k];
                        // A side facing an unlisted cell keeps its place.
                        if (!listed(nc, nr)) {
                            want.desired[k] = tile.places[k];
                            continue;
                        }
                        const TerrainTile& other_tile = *terrains.entry(s, grid.at(nc, nr));
                        // A side both cells already agree on stays.
                        if (other_tile.places[(k + 2) % 4] == tile.places[k]) {
                            want.desired[k] = tile.places[k];
                            continue;
                        }
                        const int other = terrain_of_tile(set, other_tile);
                        // Otherwise the side follows each cell's main terrain from
                        // terrain_of_tile, as paint_cell does.
                        want.desired[k] = other == own && own > 0 ? own : 0;
                    }
                    chosen.push_back({{c, r}, choose_tile(set, want, c, r)});
                }
        }
        for (const auto& [cell, tile] : chosen)
            grid.at(cell.first, cell.second) = static_cast<std::uint8_t>(tile);
    }
}

}  // namespace terrain

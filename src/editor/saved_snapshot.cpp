/*
 * Keeps one static snapshot of the map size, cells, type table and object table. mark_map_saved
 * takes the snapshot, and mark_types_saved replaces only the types. model_changed_since_saved
 * compares the live EditorState with it. Cells are packed row after row at the map's width rather
 * than the 320-byte stride, clamped to the buffer's limits.
 */
#include "editor/saved_snapshot.h"

#include <algorithm>
#include <vector>

#include "editor/editor_state.h"

namespace {

struct Snapshot {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<std::uint8_t> cells;  // width x height, top row first: what a map file holds
    TypeTable types{};
    ObjectTable objects{};
};

Snapshot& saved() {
    static Snapshot snapshot;
    return snapshot;
}

// The map's size kept within the cell buffer, as a map file would be written.
std::uint16_t width_of(const MapGrid& map) { return std::min<std::uint16_t>(map.width, map_max_width); }
std::uint16_t height_of(const MapGrid& map) { return std::min<std::uint16_t>(map.height, map_max_height); }

}  // namespace

void mark_map_saved() {
    const EditorState& e = editor();
    Snapshot& s = saved();
    s.width = e.map.width;
    s.height = e.map.height;
    s.cells.clear();
    // With no cell buffer the snapshot holds no cells at all.
    if (e.map.cells != nullptr) {
        for (int row = 1; row <= height_of(e.map); ++row)
            s.cells.insert(s.cells.end(), &e.map.cell(1, row), &e.map.cell(1, row) + width_of(e.map));
    }
    s.types = e.tile_types;
    s.objects = e.objects;
}

void mark_types_saved() { saved().types = editor().tile_types; }

bool model_changed_since_saved() {
    const EditorState& e = editor();
    const Snapshot& s = saved();
    if (e.map.width != s.width || e.map.height != s.height) return true;
    if (e.tile_types != s.types) return true;
    if (e.objects != s.objects) return true;
    // Without a cell buffer only the size and the two tables count.
    if (e.map.cells == nullptr) return false;
    const std::size_t width = width_of(e.map);
    // A snapshot taken while there was no buffer holds 0 bytes, so a 40 x 25 map (1000 cells)
    // counts as changed.
    if (s.cells.size() != width * height_of(e.map)) return true;  // kept while there was no map
    for (int row = 1; row <= height_of(e.map); ++row) {
        const auto kept = s.cells.begin() + static_cast<std::ptrdiff_t>((row - 1) * width);
        if (!std::equal(kept, kept + static_cast<std::ptrdiff_t>(width), &e.map.cell(1, row))) return true;
    }
    return false;
}

// Terrain files: what the reader accepts passes its own rules, is written and
// read back as the same value, and paints, fills and autotiles a small map of
// tiles taken from the input without reading or writing outside it.
#include <vector>

#include "formats/terrain_format.h"
#include "fuzz/fuzz_support.h"
#include "kit/terrain_choice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const auto parsed = formats::read_terrains(input);
    if (!parsed) {
        fuzz::check(!parsed.refusal.empty(), "a refusal without a reason");
        return 0;
    }
    fuzz::check(formats::terrain_file_problem(*parsed).empty(), "an accepted file breaks the rules");
    const std::string written = formats::write_terrains(*parsed);
    const auto again = formats::read_terrains(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
    fuzz::check(again && *again == *parsed, "written terrains do not read back the same");

    // A 7 x 5 map of the listed tiles and a few others, chosen by the input's bytes.
    const terrain::Terrains terrains = terrain::index_terrains(*parsed);
    std::vector<int> tiles{0, 60, 255};
    for (const auto& set : parsed->sets)
        for (const auto& tile : set.tiles) tiles.push_back(tile.tile);
    constexpr int width = 7, height = 5;
    std::vector<std::uint8_t> cells(width * height);
    for (std::size_t k = 0; k < cells.size(); ++k)
        cells[k] = static_cast<std::uint8_t>(tiles[(size > 0 ? data[(k * 7) % size] : 0) % tiles.size()]);
    const terrain::Grid grid{cells.data(), width, width, height};
    terrain::autotile(terrains, grid);
    terrain::Stroke stroke;
    for (std::size_t k = 0; k < 6; ++k) {
        const int column = 1 + int((size > k ? data[k] : k) % (width + 2)) - 1;
        const int row = 1 + int((size > k + 6 ? data[k + 6] : k) % (height + 2)) - 1;
        const int painted = tiles[(k * 13 + size) % tiles.size()];
        const int cell = grid.inside(column, row) ? grid.at(column, row) : 0;
        for (const auto& [c, r] : terrain::stroke_cells(stroke, column, row)) {
            if (const auto brush = terrain::brush_for(terrains, painted, cell)) {
                terrain::paint_cell(terrains, grid, c, r, *brush, stroke);
                terrain::fill_region(terrains, grid, c, r, *brush);
            }
        }
    }
    return 0;
}

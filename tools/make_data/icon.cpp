/*
 * Builds a 64 x 64 pixel preview of a map. It reads the map file and draws the 4 x 4 cells
 * starting at the given 1-based column and row, with tiles drawn opaque. It then lays the map's
 * objects over them with colour 0 left see-through, frames the square in the palette's darkest
 * entry and saves it with write_png. Tile and object numbers in the map are 1-based indexes into
 * the vectors passed in, and numbers outside them are not drawn. An unreadable map returns false
 * before anything is drawn.
 */
#include "icon.h"

#include <fstream>
#include <iterator>

#include "formats/map_format.h"

namespace make_data {

namespace {

constexpr int icon_cells = 4;
constexpr int icon_size = icon_cells * 16;

// The palette entry nearest to black, for the frame.
std::uint8_t darkest(const Palette& palette) {
    // The strict < means the lowest-numbered entry wins a tie.
    int best = 0, best_sum = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        const int sum = palette[i * 3] + palette[i * 3 + 1] + palette[i * 3 + 2];
        if (sum < best_sum) {
            best_sum = sum;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

void draw(Image& icon, const Image& image, int x0, int y0, bool transparent) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (!transparent || image.at(x, y) != 0) icon.set(x0 + x, y0 + y, image.at(x, y));
}

}  // namespace

bool write_icon(const std::string& path, const std::string& map_path, const std::vector<Image>& tiles,
                const std::vector<Image>& objects, const Palette& palette, int column, int row) {
    std::ifstream in(map_path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const formats::ReadResult<formats::MapFile> map = formats::read_map(bytes);
    if (!map) return false;

    Image icon(icon_size, icon_size);
    for (int r = 0; r < icon_cells; ++r)
        for (int c = 0; c < icon_cells; ++c) {
            // Cells past the map's right or bottom edge are not drawn.
            if (column + c > map->width || row + r > map->height) continue;
            const int tile = map->cell(column + c, row + r);
            if (tile >= 1 && tile <= static_cast<int>(tiles.size()))
                draw(icon, tiles[tile - 1], c * 16, r * 16, false);
        }
    // World pixel position of the icon's top-left corner; e.g. column 3 starts at x 32, so an
    // object at world x 40 is drawn at icon x 8.
    const int x0 = (column - 1) * 16, y0 = (row - 1) * 16;
    for (const formats::ObjectRecord& record : map->objects)
        if (record.image >= 1 && record.image <= objects.size())
            draw(icon, objects[record.image - 1], record.world_x - x0, record.world_y - y0, true);

    const std::uint8_t frame = darkest(palette);
    // The frame is drawn last so it covers tiles and objects along the edges.
    for (int k = 0; k < icon_size; ++k) {
        icon.set(k, 0, frame);
        icon.set(k, icon_size - 1, frame);
        icon.set(0, k, frame);
        icon.set(icon_size - 1, k, frame);
    }
    return write_png(path, icon, palette, 2);
}

}  // namespace make_data

// tessellor-make-data OUTDIR [--png]: draws VORADE.DAT, TILES.SPR,
// TILES.TER, OBJECTS.SPR, DEMO.ZMP and DEMO.TYP into OUTDIR; with --png also a PNG of
// every picture, the tile and object sets and the sample map, to look at.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "formats/map_format.h"
#include "icon.h"
#include "kit/page.h"
#include "make_data.h"
#include "platform/display.h"

namespace {

using namespace make_data;

// Lays images side by side on a grid of cells, on the given background.
Image sheet(const std::vector<Image>& images, int columns, int cell_w, int cell_h, std::uint8_t background) {
    // Rounds up, so 21 images in 20 columns give 2 rows; columns must be above zero.
    int rows = (static_cast<int>(images.size()) + columns - 1) / columns;
    Image out(columns * cell_w, rows * cell_h, background);
    for (std::size_t k = 0; k < images.size(); ++k) {
        // Each image sits one pixel in from its cell's corner, leaving a background margin; image
        // 21 of a 20-column sheet of 18-pixel cells lands at (19, 19).
        int ox = static_cast<int>(k % columns) * cell_w + 1, oy = static_cast<int>(k / columns) * cell_h + 1;
        // Colour 0 pixels are copied only on a 0 background, so on the objects sheet's 254
        // background their see-through parts show the background.
        const Image& image = images[k];
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.at(x, y) != 0 || background == 0) out.set(ox + x, oy + y, image.at(x, y));
    }
    return out;
}

// The sample map as PLOT mode would show it with the objects drawn over it.
Image map_picture(const formats::MapFile& map, const std::vector<Image>& tiles,
                  const std::vector<Image>& objects) {
    // Map cells are numbered from 1 and each covers 16 x 16 pixels, so cell (c, r) starts at pixel
    // ((c - 1) * 16, (r - 1) * 16).
    Image out(map.width * 16, map.height * 16);
    for (int r = 1; r <= map.height; ++r)
        for (int c = 1; c <= map.width; ++c) {
            int n = map.cell(c, r);
            // Cell values of 0 or past the tile set are skipped and stay colour 0.
            if (n < 1 || n > static_cast<int>(tiles.size())) continue;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    out.set((c - 1) * 16 + x, (r - 1) * 16 + y, tiles[n - 1].at(x, y));
        }
    // Objects go on after every tile, so they cover the ground; their world_x and world_y are
    // pixel positions, and set clips whatever falls outside.
    for (const formats::ObjectRecord& record : map.objects) {
        // Image numbers are 1-based; 0 or a number past the set draws nothing.
        if (record.image == 0 || record.image > objects.size()) continue;
        const Image& image = objects[record.image - 1];
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.at(x, y) != 0) out.set(record.world_x + x, record.world_y + y, image.at(x, y));
    }
    return out;
}

// Copies every pixel, colour 0 included, clipped to the destination by set.
void paste(Image& out, const Image& image, int x0, int y0) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) out.set(x0 + x, y0 + y, image.at(x, y));
}

// What the editor shows in PLOT mode over the sample map, with both bars.
Image screen_picture(const Image& top, const Image& bottom, const Image& map,
                     const std::vector<Image>& tiles) {
    Image out(320, 200);
    paste(out, top, 0, 0);
    // The view starts 18 cells across and 13 down, at pixel (288, 208); at is unchecked, so the
    // map picture must be at least 608 x 368 pixels (38 x 23 cells).
    const int view_x = 18 * 16, view_y = 13 * 16;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 320; ++x) out.set(x, 8 + y, map.at(view_x + x, view_y + y));
    paste(out, bottom, 0, 168);
    // Two tiles go into the bottom bar at x 9 and 29: tile 1, then tile 91 when the set has more
    // than 90 tiles, else tile 2, so at least two tiles are needed.
    paste(out, tiles[0], 9, 180);
    paste(out, tiles[tiles.size() > 90 ? 90 : 1], 29, 180);
    return out;
}

// Reports the failing path on stderr, so each caller only tests the result.
bool write(const std::string& path, const Bytes& bytes) {
    if (write_bytes_to(path, bytes)) return true;
    std::fprintf(stderr, "tessellor-make-data: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

// Exits 2 on bad usage, and 1 when a file cannot be written or the sample map is refused on
// reading back.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tessellor-make-data OUTDIR [--png]\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    // --png is recognised only as the second argument, spelled exactly.
    const bool png = argc > 2 && std::strcmp(argv[2], "--png") == 0;

    // No backend is installed: the platform's idle one lets no time pass.
    platform::PlatformSettings settings;
    // The platform gets a 64 MiB heap and is reset before init_kit, ahead of any drawing with the
    // kit.
    settings.heap_bytes = 64u * 1024 * 1024;
    platform::reset_platform(settings);
    init_kit();

    const Image top = draw_top_bar();
    const Image bottom = draw_bottom_bar();
    const Image title = draw_title_picture();
    const Image panel = draw_tool_panel();
    // Each picture is stored as a block file under its entry name, in this order.
    const Bytes library = library_file({{"TOPBAR.BLK", block_file(top)},
                                        {"BOTBAR.BLK", block_file(bottom)},
                                        {"TESSELOR.BLK", block_file(title)},
                                        {"EDIT.BLK", block_file(panel)}});
    const Palette palette = tile_palette();
    const std::vector<Image> tiles = draw_tiles();
    const std::vector<Image> objects = draw_objects();
    // && stops at the first failed write, so later files are not attempted.
    bool ok = write(dir + "VORADE.DAT", library) && write(dir + "TILES.SPR", sprite_file(palette, tiles)) &&
              write(dir + "OBJECTS.SPR", sprite_file(palette, objects));
    if (ok) {
        const std::string terrains = sample_terrains();
        ok = write(dir + "TILES.TER", Bytes(terrains.begin(), terrains.end()));
    }
    // The sample map is built only after the data files above were written.
    if (ok && !build_sample_map(dir + "DEMO.ZMP", dir + "DEMO.TYP")) {
        std::fprintf(stderr, "tessellor-make-data: cannot write the sample map\n");
        ok = false;
    }
    // The desktop icon: water, sand and grass of the sample island.
    if (ok && !write_icon(dir + "tessellor.png", dir + "DEMO.ZMP", tiles, objects, palette, 17, 7)) {
        std::fprintf(stderr, "tessellor-make-data: cannot write the icon\n");
        ok = false;
    }
    if (ok && png) {
        // The PNG pictures use DEMO.ZMP as read back from disk, so they show what was actually
        // written; a refusal ends the run at once with status 1.
        std::ifstream in(dir + "DEMO.ZMP", std::ios::binary);
        const Bytes map_bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const formats::ReadResult<formats::MapFile> read = formats::read_map(map_bytes);
        if (!read) {
            std::fprintf(stderr, "tessellor-make-data: the sample map reads back refused: %s\n",
                         read.refusal.c_str());
            return 1;
        }
        const formats::MapFile& sample = *read;
        const Palette ui = interface_palette();
        // The title keeps its own grey ramp; every other picture uses the interface palette, at
        // scales from 1 to 3.
        ok = write_png(dir + "topbar.png", top, ui, 3) && write_png(dir + "botbar.png", bottom, ui, 3) &&
             write_png(dir + "tesselor.png", title, title_palette(), 2) &&
             write_png(dir + "edit.png", panel, ui, 3) &&
             write_png(dir + "tiles.png", sheet(tiles, 20, 18, 18, 0), ui, 2) &&
             write_png(dir + "objects.png", sheet(objects, 8, 50, 50, 254), ui, 2) &&
             write_png(dir + "demo_map.png", map_picture(sample, tiles, objects), ui, 1) &&
             write_png(dir + "screen.png",
                       screen_picture(top, bottom, map_picture(sample, tiles, objects), tiles), ui, 2);
        if (!ok) std::fprintf(stderr, "tessellor-make-data: cannot write the PNG pictures\n");
    }
    return ok ? 0 : 1;
}

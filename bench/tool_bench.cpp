// The companion tool: map2png's drawing of a 320 x 200 map with the sample
// tiles beside libpng encoding the same indexed picture, and png2spr of a
// 256-tile sheet of more than 252 colours. Run: ./tessellor-bench --benchmark_filter=Tool
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "companion/map_picture.h"
#include "companion/png_io.h"
#include "companion/sheet_cutting.h"
#include "formats/map_format.h"
#include "formats/sprite_format.h"

namespace {

std::vector<std::uint8_t> sample_file(const char* name) {
    std::ifstream in(std::string(TESS_DATA_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sample map repeated over the largest map, with the sample objects.
struct LargestMap {
    formats::MapFile map;
    formats::SpriteFile tiles, objects;
    LargestMap() {
        const auto sample = formats::read_map(sample_file("DEMO.ZMP"));
        const auto tile_set = formats::read_sprites(sample_file("TILES.SPR"));
        const auto object_set = formats::read_sprites(sample_file("OBJECTS.SPR"));
        if (!sample || !tile_set || !object_set) return;
        tiles = *tile_set;
        objects = *object_set;
        map.width = formats::map_max_width;
        map.height = formats::map_max_height;
        map.cells.resize(std::size_t(map.width) * map.height);
        for (int row = 1; row <= map.height; ++row)
            for (int column = 1; column <= map.width; ++column)
                map.cells[std::size_t(row - 1) * map.width + column - 1] =
                    sample->cell((column - 1) % sample->width + 1, (row - 1) % sample->height + 1);
        map.objects = sample->objects;
    }
};

const LargestMap& largest() {
    static const LargestMap instance;
    return instance;
}

void BM_ToolMap2pngDraw(benchmark::State& state) {
    const LargestMap& m = largest();
    if (m.map.cells.empty()) state.SkipWithError("the sample data is missing");
    for (auto _ : state) {
        companion::IndexedImage picture = companion::draw_map(m.map, m.tiles, &m.objects, true);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * 5120 * 3200);
}
BENCHMARK(BM_ToolMap2pngDraw)->Unit(benchmark::kMillisecond);

// The same picture already drawn, encoded by libpng at the settings map2png uses.
void BM_ToolMap2pngEncode(benchmark::State& state) {
    const LargestMap& m = largest();
    if (m.map.cells.empty()) state.SkipWithError("the sample data is missing");
    const companion::IndexedImage picture = companion::draw_map(m.map, m.tiles, &m.objects, true);
    for (auto _ : state) {
        std::vector<std::uint8_t> png = companion::write_png(picture);
        benchmark::DoNotOptimize(png.data());
    }
    state.SetBytesProcessed(state.iterations() * 5120 * 3200);
}
BENCHMARK(BM_ToolMap2pngEncode)->Unit(benchmark::kMillisecond);

// A true-colour sheet of 16 x 16 tiles, 16 x 16 of them, every pixel its own
// shade: 65536 colours, the hardest case for the quantiser. Decoding the PNG
// itself is left out; it takes a few milliseconds.
void BM_ToolPng2spr256Tiles(benchmark::State& state) {
    companion::PngPicture sheet;
    sheet.width = sheet.height = 256;
    sheet.rgba.resize(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int tile = y / 16 * 16 + x / 16;
            sheet.rgba[std::size_t(y) * 256 + x] = {
                static_cast<std::uint8_t>(tile * 37 + x % 16 * 9),
                static_cast<std::uint8_t>(tile * 11 + y % 16 * 13),
                static_cast<std::uint8_t>(255 - tile * 5 - (x + y) % 16 * 7), 255};
        }
    for (auto _ : state) {
        auto conversion = companion::sprites_from_sheet(sheet, {});
        if (!conversion) {
            state.SkipWithError(conversion.refusal.c_str());
            break;
        }
        std::vector<std::uint8_t> bytes = formats::write_sprites(conversion->sprites);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ToolPng2spr256Tiles)->Unit(benchmark::kMillisecond);

}  // namespace

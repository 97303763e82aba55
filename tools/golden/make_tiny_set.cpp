// tessellor-make-tiny-set DIR: writes the tiny tile set, object set and map the
// golden screenshots run on (TINYTILE.SPR, TINYOBJ.SPR, TINY.ZMP). Their bytes
// are committed under tests/golden/screens/data; this is how they were made.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "formats/image_format.h"
#include "formats/map_format.h"
#include "formats/sprite_format.h"

namespace {

using formats::Image;

// A few plain colours; every other entry stays black.
enum Colour : std::uint8_t {
    // The enumerators are numbered 0 to 15 in order, and each one names the same row of rgb in
    // palette().
    black = 0,
    dark_green,
    green,
    light_green,
    dark_blue,
    blue,
    light_blue,
    sand,
    dark_sand,
    grey,
    dark_grey,
    brown,
    dark_brown,
    red,
    white,
    yellow
};

formats::PaletteBytes palette() {
    // Every component stays within 0 to 63.
    constexpr std::uint8_t rgb[16][3] = {
        {0, 0, 0},    {5, 25, 5},   {10, 40, 10}, {25, 55, 20}, {3, 8, 30},   {10, 20, 50},
        {30, 45, 63}, {55, 50, 30}, {45, 38, 20}, {40, 40, 40}, {22, 22, 22}, {35, 22, 10},
        {22, 12, 5},  {55, 10, 8},  {60, 60, 60}, {63, 58, 10},
    };
    // The array is value-initialised, so every entry from 16 on is zero.
    formats::PaletteBytes bytes{};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) bytes[i * 3 + c] = rgb[i][c];
    return bytes;
}

// Pixels are row-major, width * height of them, all set to colour.
Image filled(int width, int height, std::uint8_t colour) {
    Image image;
    image.width = static_cast<std::uint16_t>(width);
    image.height = static_cast<std::uint16_t>(height);
    image.pixels.assign(static_cast<std::size_t>(width) * height, colour);
    return image;
}

// Points outside the image are ignored, so shapes may run off the edge.
void set(Image& image, int x, int y, std::uint8_t colour) {
    if (x >= 0 && y >= 0 && x < image.width && y < image.height)
        image.pixels[static_cast<std::size_t>(y) * image.width + x] = colour;
}

// Both corners are inclusive: box(img, 0, 0, 15, 0, c) paints one row of 16 pixels.
void box(Image& image, int x1, int y1, int x2, int y2, std::uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) set(image, x, y, colour);
}

// Every picture is lopsided on purpose, so a flipped or shifted copy shows.
std::vector<Image> tiles() {
    // Tiles are pushed in the order their numbers are used in map(): 1 grass, 2 water, 3 sand, 4
    // wall, 5 tree, 6 path, 7 flowers, 8 door.
    std::vector<Image> out;

    Image grass = filled(16, 16, green);
    // Sixteen speckles on a stepping pattern, alternating light and dark: k = 0 lands at (0, 3)
    // and k = 1 at (7, 8).
    for (int k = 0; k < 16; ++k) set(grass, (k * 7) % 16, (k * 5 + 3) % 16, k % 2 ? light_green : dark_green);
    out.push_back(grass);

    Image water = filled(16, 16, blue);
    for (int row : {3, 9, 14})
        for (int x = 0; x < 16; ++x) set(water, x, row + (x / 4) % 2, light_blue);
    out.push_back(water);

    Image sand_tile = filled(16, 16, sand);
    for (int k = 0; k < 12; ++k) set(sand_tile, (k * 5 + 1) % 16, (k * 11) % 16, dark_sand);
    out.push_back(sand_tile);

    Image wall = filled(16, 16, grey);
    // Mortar runs along every fourth row. The vertical joints every 8 pixels start at x 4 on
    // alternate courses, which staggers the bricks.
    for (int row = 0; row < 16; row += 4) {
        box(wall, 0, row, 15, row, dark_grey);
        const int shift = (row / 4) % 2 ? 4 : 0;
        for (int x = shift; x < 16; x += 8) box(wall, x, row, x, row + 3, dark_grey);
    }
    out.push_back(wall);

    // Built on a copy of the grass tile so the trunk and crown sit on the same background; grass
    // itself was already pushed and is not changed.
    Image tree = grass;
    box(tree, 7, 11, 8, 15, dark_brown);
    for (int y = 1; y <= 11; ++y)
        for (int x = 2; x <= 13; ++x)
            if ((x - 7) * (x - 7) + (y - 6) * (y - 6) <= 26)
                set(tree, x, y, (x + y) % 5 ? dark_green : light_green);
    out.push_back(tree);

    Image path = filled(16, 16, brown);
    box(path, 0, 0, 2, 15, green);
    for (int k = 0; k < 8; ++k) set(path, 4 + (k * 3) % 11, (k * 7) % 16, dark_brown);
    out.push_back(path);

    Image flowers = grass;
    for (int k = 0; k < 5; ++k) {
        const int x = 2 + (k * 5) % 12, y = 2 + (k * 7) % 12;
        set(flowers, x, y, k % 2 ? red : yellow);
        set(flowers, x + 1, y, white);
    }
    out.push_back(flowers);

    // Starts from the finished wall so the door sits in the brickwork; the wall must be drawn
    // first.
    Image door = wall;
    box(door, 4, 5, 11, 15, dark_brown);
    box(door, 5, 6, 10, 15, brown);
    set(door, 9, 11, yellow);
    out.push_back(door);
    return out;
}

// Colour 0 is transparent in an object set.
std::vector<Image> objects() {
    std::vector<Image> out;

    // Black is colour 0, so the filled background is see-through.
    Image barrel = filled(16, 16, black);
    box(barrel, 3, 1, 12, 14, brown);
    for (int row : {3, 8, 12}) box(barrel, 3, row, 12, row, dark_grey);
    box(barrel, 4, 1, 5, 14, dark_brown);
    out.push_back(barrel);

    Image tower = filled(16, 32, black);
    box(tower, 2, 8, 13, 31, grey);
    for (int x = 2; x <= 13; x += 3) box(tower, x, 5, x + 1, 7, grey);
    // The window is painted black, which leaves a see-through hole in the tower.
    box(tower, 6, 12, 8, 16, black);
    box(tower, 5, 24, 9, 31, dark_brown);
    box(tower, 13, 0, 13, 7, dark_grey);
    box(tower, 9, 0, 12, 2, red);
    out.push_back(tower);
    return out;
}

// An island of 40 x 24 cells in water: sand shores, grass, a path, trees, a walled hut.
formats::MapFile map() {
    formats::MapFile m;
    m.width = 40;
    m.height = 24;
    // Every cell starts as tile 2, water. put takes a 1-based column and row.
    m.cells.assign(static_cast<std::size_t>(m.width) * m.height, 2);
    auto put = [&](int column, int row, std::uint8_t tile) {
        m.cells[static_cast<std::size_t>(row - 1) * m.width + (column - 1)] = tile;
    };
    for (int r = 3; r <= 21; ++r)
        for (int c = 4; c <= 35; ++c) {
            const bool shore = r == 3 || r == 21 || c == 4 || c == 35;
            // The outer ring of the island is sand. Inside it, cells where 3c + r is a multiple of
            // 9 get flowers and the rest get grass.
            put(c, r, shore ? 3 : ((c * 3 + r) % 9 == 0 ? 7 : 1));
        }
    for (int c = 5; c <= 34; ++c) put(c, 12, 6);
    for (int r = 4; r <= 20; ++r) put(18, r, 6);
    for (int c : {7, 9, 11, 26, 30, 33})
        for (int r : {6, 16}) put(c, r, 5);
    // The hut is drawn after the trees, so the tree at (26, 6) is covered by wall.
    for (int r = 5; r <= 8; ++r)
        for (int c = 22; c <= 27; ++c) put(c, r, 4);
    // The door replaces one wall cell in the bottom row of the hut.
    put(24, 8, 8);
    // Default types cycle t % 6 over all tile numbers; e.g. tile 6 gets 0 and tile 7 gets 1. The
    // next two lines then set tiles 2 and 4 explicitly.
    for (int t = 1; t <= formats::tile_type_count; ++t) m.types[t - 1] = static_cast<std::uint8_t>(t % 6);
    m.types[1] = 1;  // water
    m.types[3] = 2;  // wall
    m.objects = {
        {1, 40, 56, 1},
        {1, 100, 120, 2},
        {1, 250, 200, 1},
    };
    return m;
}

// The stream state after the write reports both a failed open and a failed write.
bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

formats::SpriteFile sprite_file(const std::vector<Image>& images) {
    formats::SpriteFile file;
    // Both sets share the same palette.
    file.version = 1;
    file.palette = palette();
    for (const Image& image : images) file.slots.emplace_back(image);
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessellor-make-tiny-set DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // The && chain stops at the first write that fails, so later files are not attempted.
    const bool ok = write(dir + "/TINYTILE.SPR", formats::write_sprites(sprite_file(tiles()))) &&
                    write(dir + "/TINYOBJ.SPR", formats::write_sprites(sprite_file(objects()))) &&
                    write(dir + "/TINY.ZMP", formats::write_map(map()));
    if (!ok) {
        std::fprintf(stderr, "tessellor-make-tiny-set: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}

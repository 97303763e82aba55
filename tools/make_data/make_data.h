#pragma once
// Our generator of VORADE.DAT (the interface pictures) and the sample data:
// every picture and every tile is drawn here, by our own code.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/palette.h"

namespace make_data {

using Bytes = std::vector<std::uint8_t>;

// A picture as the kit's block files hold it: width, height, row-major pixels.
struct Image {
    int width = 0;
    int height = 0;
    Bytes pixels;
    Image() = default;
    Image(int w, int h, std::uint8_t fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void set(int x, int y, std::uint8_t colour) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[static_cast<std::size_t>(y) * width + x] = colour;
    }
};

// A deterministic generator of our own (xorshift), never seeded from the clock.
struct Random {
    std::uint32_t state;
    explicit Random(std::uint32_t seed) : state(seed ? seed : 1u) {}
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
};

// Library file: the packed data file of named entries.
struct LibraryEntry {
    std::string name;  // at most 12 characters
    Bytes data;
};
constexpr std::int32_t library_seed = 19890417;
constexpr char library_password[] = "TESSELLOR      ";  // 15 characters
Bytes library_file(const std::vector<LibraryEntry>& entries);

// Block file: width, height, pixels.
Bytes block_file(const Image& image);
// Sprite file: version word, signature, palette, slot records 1..N.
Bytes sprite_file(const Palette& palette, const std::vector<Image>& images);

// The interface pictures, drawn with the kit onto an off-screen page.
Image draw_top_bar();
Image draw_bottom_bar();
Image draw_title_picture();
Image draw_tool_panel();
// The display colours the pictures are shown with (title ramp or interface greys).
Palette interface_palette();
Palette title_palette();

// The sample tile set: its palette (entries 0..251) and tiles 1..N.
Palette tile_palette();
std::vector<Image> draw_tiles();
// The tile and object numbers (1-based, as in the sets) of the catalogue names.
int tile_number(const std::string& name);
int object_number(const std::string& name);
// The sample type table: 0 passable, 1 water, 2 wall, 3 tree, 4 bridge, 5 door.
std::array<std::uint8_t, 200> sample_tile_types();
// The sample tile set's terrain file (TILES.TER) as text.
std::string sample_terrains();
// The sample object set (colour 0 transparent), drawn with the tile palette.
std::vector<Image> draw_objects();

// The sample map written into the editor's model; returns false on failure.
bool build_sample_map(const std::string& map_path, const std::string& type_path);

// PNG for looking at a picture through a palette; false when it cannot be written.
bool write_png(const std::string& path, const Image& image, const Palette& palette, int scale = 1);

bool write_bytes_to(const std::string& path, const Bytes& bytes);

}  // namespace make_data

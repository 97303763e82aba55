#include <algorithm>
#include <array>
#include <string>

#include "editor/editor_state.h"
#include "kit/block.h"
#include "kit/mouse.h"
#include "kit/shapes.h"
#include "kit/text.h"
#include "modes/map_mode.h"
#include "platform/timer.h"

namespace {

constexpr int last_analysed_tile = 500;
constexpr int sampled_size = 16;
constexpr std::uint16_t pause_per_tile_ms = 50;

// The most frequent colour of the tile's top-left 16 x 16 pixels (only those
// the tile has); among equal counts the highest colour wins. A tile without
// pixels is black.
std::uint8_t dominant_colour(BlockRef tile) {
    const int width = block_width(tile);
    const int columns = std::min(width, sampled_size);
    const int rows = std::min<int>(block_height(tile), sampled_size);
    if (columns == 0 || rows == 0) return 0;

    std::array<int, 256> counts{};
    const std::uint8_t* pixels = block_pixels(tile);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) ++counts[pixels[y * width + x]];

    int best = 0;
    int best_count = 0;
    for (int colour = 0; colour < 256; ++colour) {
        if (counts[colour] >= best_count) {
            best = colour;
            best_count = counts[colour];
        }
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace

void analyse_tile_colours() {
    EditorState& e = editor();
    mouse_hide();
    e.tile_colours.fill(0);

    BlockRef under = nullptr;
    get_block(90, 65, 230, 105, under);
    draw_window(90, 65, 230, 105, 253, 254, 255);
    draw_text(120, 70, "Performing");
    draw_text(104, 80, "Color Analysis");

    for (int t = 1; t <= last_analysed_tile; ++t) {
        if (!e.tile_sprites.filled(t)) continue;
        draw_text(107, 90, "Storing #" + std::to_string(t));
        const std::uint8_t colour = dominant_colour(e.tile_sprites.slot(t));
        // No cell can hold a number above 255: such tiles are shown working but kept nowhere.
        if (t < static_cast<int>(e.tile_colours.size())) e.tile_colours[t] = colour;
        platform::pause_ms(pause_per_tile_ms);
    }

    put_block(90, 65, under, 0);
    free_block(under);
    mouse_show();
}

#include <algorithm>
#include <array>
#include <string>

#include "editor/editor_state.h"
#include "editor/screen_areas.h"
#include "kit/block.h"
#include "kit/kept_area.h"
#include "kit/dominant_colour.h"
#include "kit/mouse.h"
#include "kit/shapes.h"
#include "kit/text.h"
#include "modes/map_mode.h"
#include "platform/timer.h"

namespace {

constexpr int last_analysed_tile = 500;
constexpr std::uint16_t pause_per_tile_ms = 50;

}  // namespace

void analyse_tile_colours() {
    EditorState& e = editor();
    mouse_hide();
    e.tile_colours.fill(0);

    // On a heap too full to keep the screen under the window, the analysis runs unseen.
    KeptArea under(90, 65, 230, 105, KeptArea::if_room);
    const bool shown = under.block() != nullptr;
    if (shown) {
        draw_window(90, 65, 230, 105, ui_light_grey, ui_mid_grey, ui_dark_grey);
        draw_text(120, 70, "Performing");
        draw_text(104, 80, "Color Analysis");
    }

    for (int t = 1; t <= last_analysed_tile; ++t) {
        if (!e.tile_sprites.filled(t)) continue;
        if (shown) draw_text(107, 90, "Storing #" + std::to_string(t));
        const BlockView tile = e.tile_sprites.slot(t);
        const std::uint8_t colour = dominant_colour(block_width(tile), block_height(tile),
                                                    {block_pixels(tile), block_bytes(tile) - 4});
        // No cell can hold a number above 255: such tiles are shown working but kept nowhere.
        if (t < static_cast<int>(e.tile_colours.size())) e.tile_colours[t] = colour;
        platform::deliberate_pause_ms(pause_per_tile_ms);
    }

    under.restore();
    mouse_show();
}

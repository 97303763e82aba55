// The interface pictures, the title sequence and the fixed interface colours.
#include "app/interface.h"

#include "editor/editor_state.h"
#include "editor/screen_areas.h"
#include "kit/block.h"
#include "kit/library.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/palette.h"
#include "kit/shapes.h"
#include "kit/text.h"
#include "modes/mode_switch.h"
#include "platform/timer.h"

namespace {

constexpr std::uint8_t opaque = 0;

// Grey levels of entries 1..15 while the title is shown.
constexpr std::uint8_t title_ramp[15] = {5, 10, 15, 20, 25, 30, 35, 39, 43, 47, 51, 54, 57, 60, 63};

// The title window: its box while it is drawn, and the row it slides out of.
constexpr std::int16_t window_x1 = 90, window_y1 = 10, window_x2 = 230, window_y2 = 50;
constexpr std::int16_t slide_first_y = 15, slide_last_y = 65;

// The fades of the title, or the colours at once when the waits are skipped.
void title_fade_in(std::int16_t first, std::int16_t last, const Palette& palette, std::uint8_t delay) {
    if (platform::deliberate_waits()) {
        fade_in(first, last, palette, delay);
    } else {
        set_palette_range(static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last), palette);
    }
}

void title_fade_out(std::int16_t first, std::int16_t last, const Palette& palette, std::uint8_t delay) {
    if (platform::deliberate_waits()) {
        fade_out(first, last, palette, delay);
    } else {
        set_palette_range(static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last), Palette{});
    }
}

void title_text_colours() {
    set_text_mode(2);
    set_text_background(8);
    set_text_colour(15);
}

}  // namespace

void start_interface() {
    EditorState& s = editor();

    // The three pictures come out of the packed data file.
    Block top_bar = nullptr;
    Block bottom_bar = nullptr;
    Block title = nullptr;
    set_library(s.data_file_path);
    load_block_file("TOPBAR.BLK", top_bar);
    load_block_file("BOTBAR.BLK", bottom_bar);
    load_block_file("TESSELOR.BLK", title);
    set_library("");

    // Everything black, so the title can fade in.
    for (int entry = 0; entry <= 255; ++entry) {
        set_rgb(static_cast<std::uint8_t>(entry), 0, 0, 0, s.palette);
    }
    set_palette_range(1, 251, s.palette);

    // The name window is drawn once and cut out again to slide it in later.
    draw_window(window_x1, window_y1, window_x2, window_y2, 11, 8, 6);
    title_text_colours();
    draw_text(108, 14, "ZUL Tessellor");
    get_block(window_x1, window_y1, window_x2, window_y2, s.scratch_block);

    put_block(0, 0, title, opaque);
    free_block(title);

    // The title's grey ramp fades in.
    for (int entry = 1; entry <= 15; ++entry) {
        const std::uint8_t grey = title_ramp[entry - 1];
        set_rgb(static_cast<std::uint8_t>(entry), grey, grey, grey, s.palette);
    }
    set_palette_range(ui_text_colour, ui_dark_grey, s.palette);
    title_fade_in(0, 15, s.palette, 10);

    // Nothing above row 65 is drawn, so the window emerges downward from behind it.
    set_clip(0, slide_last_y, 319, 199);
    for (std::int16_t y = slide_first_y; y <= slide_last_y; ++y) {
        put_block(window_x1, y, s.scratch_block, opaque);
    }
    free_block(s.scratch_block);
    set_clip_to(whole_screen);

    // The version line under the name, between two long pauses.
    platform::deliberate_pause_ms(2000);
    draw_text(93, 68, "   Version " TESS_VERSION "   ");
    platform::deliberate_pause_ms(2000);

    // The bars are drawn while every colour is black.
    title_fade_out(0, 15, s.palette, 10);
    clear_page(0);
    put_block(0, 0, top_bar, opaque);
    put_block(0, 168, bottom_bar, opaque);
    free_block(top_bar);
    free_block(bottom_bar);

    // The work area is the clip rectangle from here on.
    set_colour(0);
    set_clip_to(work_area);
    set_mode(mode_pick);

    // Interface colours, then the fade that shows it all.
    set_text_background(ui_mid_grey);
    set_text_colour(ui_text_colour);
    s.quit_requested = 0;
    set_ui_greys();
    set_rgb(15, 63, 63, 63, s.palette);
    set_palette_range(15, 15, s.palette);
    title_fade_in(ui_text_colour, ui_dark_grey, s.palette, 15);

    set_text_mode(2);
    mouse_show();
}

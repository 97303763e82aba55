#include "editor/message_window.h"

#include <array>
#include <cstring>

#include "editor/beep.h"
#include "editor/editor_state.h"
#include "editor/mouse_wait.h"
#include "editor/screen_areas.h"
#include "kit/block.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/shapes.h"
#include "kit/text.h"
#include "platform/keyboard.h"
#include "platform/timer.h"

namespace {

constexpr ScreenRect window{105, 95, 215, 113};
constexpr int window_width = window.x2 - window.x1 + 1;
constexpr int window_height = window.y2 - window.y1 + 1;
constexpr std::int16_t text_y = 101;

// The screen under the window, kept as a Block record outside the heap.
std::array<std::uint8_t, 4 + window_width * window_height> under{};

void keep_screen_under_window() {
    under[0] = window_width & 0xFF;
    under[1] = window_width >> 8;
    under[2] = window_height & 0xFF;
    under[3] = window_height >> 8;
    const Page screen = screen_page();
    for (int row = 0; row < window_height; ++row)
        std::memcpy(under.data() + 4 + row * window_width,
                    screen + (window.y1 + row) * page_width + window.x1, window_width);
}

void wait_for_click_or_key() {
    EditorState& e = editor();
    for (;;) {
        mouse_read(e.mouse);
        platform::pause_ms(e.pause());
        if (platform::key_pressed()) {
            if (platform::read_key() == 0) platform::read_key();
            break;
        }
        if (e.mouse.buttons > 0) break;
    }
    wait_for_release(e.mouse, true);
}

}  // namespace

void show_message_window(std::string_view text) {
    KitSettings& kit = kit_settings();
    const Page page = kit.current_page;
    const ClipRect clip = kit.clip;
    const std::uint8_t colour = kit.colour;
    set_page(screen_page());
    set_clip_to(whole_screen);

    beep();
    mouse_hide();
    keep_screen_under_window();
    draw_window(window.x1, window.y1, window.x2, window.y2, ui_light_grey, ui_mid_grey, ui_dark_grey);
    set_text_mode(0);
    draw_text(static_cast<std::int16_t>(160 - 4 * static_cast<int>(text.size())), text_y, text);
    set_text_mode(2);
    mouse_show();
    wait_for_click_or_key();
    mouse_hide();
    put_block(window.x1, window.y1, under.data(), 0);
    mouse_show();

    set_page(page);
    kit.clip = clip;
    set_colour(colour);
}

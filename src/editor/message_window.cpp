/*
 * Shows a short text in a grey window centred on the screen and waits for a click, a key or a
 * close request. The screen under the window is copied into a static array laid out as a Block
 * record and put back afterwards, so no heap memory is used. The kit's page, clip and colour are
 * saved on entry and restored on exit.
 */
#include "editor/message_window.h"

#include <algorithm>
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
#include "platform/close_request.h"
#include "platform/keyboard.h"
#include "platform/timer.h"

namespace {

// The window of a short text; a longer one widens it to keep 8 pixels beside the text.
constexpr ScreenRect narrowest{105, 95, 215, 113};
// At 36 characters the window spans x 8..311, still inside the 320-pixel screen.
constexpr std::size_t longest_text = 36;
constexpr std::int16_t text_y = 101;

ScreenRect window_for(std::size_t length) {
    // Each character is 8 pixels wide and the text is centred on x 160. For example, 20 characters
    // give half 88 and x 72..247, while 5 give half 28 and keep the narrowest 105..215.
    const auto half = static_cast<std::int16_t>(4 * length + 8);
    return {std::min<std::int16_t>(narrowest.x1, static_cast<std::int16_t>(160 - half)), narrowest.y1,
            std::max<std::int16_t>(narrowest.x2, static_cast<std::int16_t>(159 + half)), narrowest.y2};
}

// The screen under the window, kept as a Block record outside the heap.
std::array<std::uint8_t, 4 + page_width*(narrowest.y2 - narrowest.y1 + 1)> under{};

// Writes width and height as little-endian 16-bit values in the first four bytes, then packs the
// rows at the window's own width.
void keep_screen_under(const ScreenRect& window) {
    const int width = window.x2 - window.x1 + 1;
    const int height = window.y2 - window.y1 + 1;
    under[0] = static_cast<std::uint8_t>(width & 0xFF);
    under[1] = static_cast<std::uint8_t>(width >> 8);
    under[2] = static_cast<std::uint8_t>(height & 0xFF);
    under[3] = static_cast<std::uint8_t>(height >> 8);
    const Page screen = screen_page();
    for (int row = 0; row < height; ++row)
        std::memcpy(under.data() + 4 + row * width, screen + (window.y1 + row) * page_width + window.x1,
                    static_cast<std::size_t>(width));
}

void wait_for_click_or_key() {
    EditorState& e = editor();
    for (;;) {
        mouse_read(e.mouse);
        platform::pause_ms(e.pause());
        if (platform::key_pressed()) {
            // A zero first code is followed by a second code, which is read too so it is not left
            // for the next key read.
            if (platform::read_key() == 0) platform::read_key();
            break;
        }
        if (e.mouse.buttons > 0 || platform::close_requested()) break;
    }
    // The wait ends only when every button is up, so the closing click is not still down when the
    // caller resumes.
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

    text = text.substr(0, longest_text);
    const ScreenRect window = window_for(text.size());
    beep();
    // The pointer is hidden before the copy, so it is not kept in the saved screen.
    mouse_hide();
    keep_screen_under(window);
    draw_window(window.x1, window.y1, window.x2, window.y2, ui_light_grey, ui_mid_grey, ui_dark_grey);
    set_text_mode(0);
    draw_text(static_cast<std::int16_t>(160 - 4 * static_cast<int>(text.size())), text_y, text);
    set_text_mode(2);
    mouse_show();
    wait_for_click_or_key();
    mouse_hide();
    put_block(window.x1, window.y1, BlockView(under.data()), 0);
    mouse_show();

    set_page(page);
    kit.clip = clip;
    set_colour(colour);
}

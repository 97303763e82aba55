// The frame shared by the status and help windows.
#include "tools/info_window.h"

#include "editor/editor_state.h"
#include "editor/screen_areas.h"
#include "kit/mouse.h"
#include "kit/palette.h"
#include "kit/shapes.h"
#include "platform/close_request.h"
#include "platform/keyboard.h"
#include "platform/timer.h"

namespace info_window {

namespace {
constexpr std::uint8_t text_entry = ui_text_colour;
constexpr std::uint8_t light = ui_light_grey, face = ui_mid_grey, shadow = ui_dark_grey;
}  // namespace

void open(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    EditorState& e = editor();
    // Stops the glow of object mode while the window is up.
    set_rgb(text_entry, 63, 63, 63, e.palette);
    set_palette_range(text_entry, text_entry, e.palette);
    draw_window(x1, y1, x2, y2, light, face, shadow);
}

bool wait_for_close() {
    EditorState& e = editor();
    // A reading of its own, so object mode's last pointer position stays as it was.
    MouseState mouse;
    for (;;) {
        mouse_read(mouse);
        platform::pause_ms(e.pause());
        if (platform::key_pressed()) {
            e.last_key = platform::read_key();
            return true;
        }
        // A close leaves as a click does.
        if (mouse.buttons > 0 || platform::close_requested()) {
            break;
        }
    }
    while (mouse.buttons != 0 && !platform::close_requested()) {
        mouse_read(mouse);
        platform::pause_ms(e.pause());
    }
    return false;
}

}  // namespace info_window

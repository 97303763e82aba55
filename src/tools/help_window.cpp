// The help window: one line per key, drawn over the window face.
#include "tools/help_window.h"

#include "editor/editor_state.h"
#include "kit/kept_area.h"
#include "kit/mouse.h"
#include "kit/text.h"
#include "platform/keyboard.h"
#include "tools/info_window.h"

namespace {

constexpr std::int16_t x1 = 10, y1 = 10, x2 = 280, y2 = 135;

struct HelpLine {
    std::int16_t x, y;
    const char* text;
};

// Each key padded to 8 characters, then what it does; the lines 9 pixels apart.
constexpr HelpLine help_lines[] = {
    {73, 13, "HELP WINDOW"},
    {15, 25, "F1      Display this summary"},
    {15, 34, "ESC     Abort file selection"},
    {15, 43, "F5      Enter PICK mode"},
    {15, 52, "F6      Enter PLOT mode"},
    {15, 61, "F7      Enter MAP mode"},
    {15, 70, "F10     Quit program"},
    {15, 79, "S       Status Window"},
    {15, 88, "O       Object Menu"},
    {15, 97, "Cursor  Move cursor (file select)"},
    {15, 106, "+ and - Change object"},
    {15, 115, "N       Toggles numerical display"},
    {15, 124, "G       Toggles grid lock"},
};

}  // namespace

void help_window() {
    mouse_hide();
    KeptArea kept(x1, y1, x2, y2);
    info_window::open(x1, y1, x2, y2);
    // Glyph pixels only: the window face shows between the letters.
    set_text_mode(0);
    for (const HelpLine& line : help_lines) {
        draw_text(line.x, line.y, line.text);
    }
    set_text_mode(2);
    const bool closed_by_key = info_window::wait_for_close();
    // The loop does not act on the closing key, so the scan code of an extended
    // key goes with its leading 0; left waiting it would pass for a plain
    // character (Delete's 83 is "S") at the next look.
    if (closed_by_key && editor().last_key == 0 && platform::key_pressed()) {
        platform::read_key();
    }
    kept.restore();
    mouse_show();
}

/*
 * Applies the fixed screen rectangles to the kit's clip and the mouse limits, and writes the
 * interface greys into the palette array. The mouse_areas table is indexed by MouseArea, so its
 * order must match the enum's.
 */
#include "editor/screen_areas.h"

#include <iterator>

#include "editor/editor_state.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/palette.h"

namespace {

constexpr ScreenRect mouse_areas[] = {whole_screen, top_bar_area, work_area, bottom_bar_area};

}  // namespace

void set_clip_to(const ScreenRect& area) { set_clip(area.x1, area.y1, area.x2, area.y2); }

void set_mouse_area(MouseArea area) {
    if (area >= std::size(mouse_areas)) {
        return;
    }
    const ScreenRect& a = mouse_areas[area];
    mouse_set_limits(a.x1, a.y1, a.x2, a.y2);
}

void set_ui_greys() {
    Palette& palette = editor().palette;
    // Entry 0 is set to black.
    set_rgb(0, 0, 0, 0, palette);
    set_rgb(ui_text_colour, 63, 63, 63, palette);
    set_rgb(ui_light_grey, 50, 50, 50, palette);
    set_rgb(ui_mid_grey, 40, 40, 40, palette);
    set_rgb(ui_dark_grey, 30, 30, 30, palette);
}

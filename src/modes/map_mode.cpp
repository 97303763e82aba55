/*
 * One pass of MAP mode: a 20 x 10 rectangle at the pointer, drawn over a kept copy of the screen,
 * marks the cells a PLOT view would show. It comes off once the pointer moves, a button goes down
 * or a close is asked, and a click makes that corner the PLOT view's top-left cell.
 */
#include "modes/map_mode.h"

#include "editor/editor_state.h"
#include "kit/kept_area.h"
#include "kit/mouse.h"
#include "kit/shapes.h"
#include "modes/mode_switch.h"
#include "modes/view_geometry.h"
#include "platform/close_request.h"
#include "platform/timer.h"

// The rectangle cursor marks the 20 x 10 cells PLOT mode would show from the
// pointer; a click jumps there.
void map_step() {
    EditorState& e = editor();
    const std::int16_t x = e.mouse.x;
    const std::int16_t y = e.mouse.y;
    const auto right = static_cast<std::int16_t>(x + 19);
    const auto bottom = static_cast<std::int16_t>(y + 9);

    KeptArea under(x, y, right, bottom);
    draw_rectangle(x, y, right, bottom);

    std::int16_t new_x = x;
    std::int16_t new_y = y;
    do {
        mouse_read(new_x, new_y, e.mouse.buttons);
        platform::pause_ms(e.pause());
    } while (new_x == x && new_y == y && e.mouse.buttons == 0 && !platform::close_requested());

    under.restore();

    if (e.mouse.buttons > 0) {
        // The position from before the wait is used; overview_x is the screen column of map column
        // 1, so x equal to overview_x gives column 1.
        e.view_column = view::clamp_view_column(x + 1 - e.overview_x);
        e.view_row = view::clamp_view_row(y + 1 - e.overview_y);
        set_mode(mode_plot);
    }
}

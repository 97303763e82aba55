#include "app/undo_command.h"

#include <string>

#include "editor/beep.h"
#include "editor/editor_state.h"
#include "editor/undo_history.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/text.h"
#include "modes/mode_switch.h"
#include "modes/view_geometry.h"
#include "objects/object_mode.h"

namespace {

constexpr std::int16_t type_readout_x = 130, left_type_y = 171, right_type_y = 179;

int type_of(int tile) {
    const EditorState& e = editor();
    return tile >= 1 && tile <= tile_type_count ? e.tile_types[tile - 1] : 0;
}

// The bottom bar's type numbers of the two chosen tiles, as a type edit leaves them.
void show_types() {
    const EditorState& e = editor();
    set_page(screen_page());
    set_clip_to(whole_screen);
    mouse_hide();
    draw_text(type_readout_x, left_type_y, std::to_string(type_of(e.left_tile)) + "  ");
    draw_text(type_readout_x, right_type_y, std::to_string(type_of(e.right_tile)) + "  ");
    mouse_show();
    view::set_work_clip();
}

// The view is drawn again the way the editor draws it after an edit.
void show(const UndoOutcome& outcome) {
    EditorState& e = editor();
    if (outcome.size) {
        e.view_column = view::clamp_view_column(e.view_column);
        e.view_row = view::clamp_view_row(e.view_row);
    }
    if (e.object_mode == 1) {
        if (outcome.types) show_types();
        redraw_object_view();
        return;
    }
    switch (e.mode) {
    case mode_plot:
        if (outcome.types) show_types();
        e.mode = mode_none;
        set_mode(mode_plot);
        break;
    case mode_map:
        // The overview is taken off and drawn afresh, at the map's size as it now is.
        set_mode(mode_none);
        if (outcome.types) show_types();
        set_mode(mode_map);
        break;
    default:
        // The palette does not show the map; only the type numbers can have changed.
        if (outcome.types) show_types();
        break;
    }
}

void take_back(const UndoOutcome& outcome) {
    if (!outcome.applied) {
        beep();
        return;
    }
    show(outcome);
}

}  // namespace

void undo_last_step() { take_back(undo_step(undo_history(), editor())); }

void redo_last_step() { take_back(redo_step(undo_history(), editor())); }

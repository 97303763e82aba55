// One pass of the main loop and its two dispatch tables: the bar buttons
// under a pressed mouse button, and the keys.
#include "app/main_loop.h"

#include "app/undo_command.h"
#include "editor/window_title.h"
#include "editor/editor_state.h"
#include "editor/screen_areas.h"
#include "files/load_save.h"
#include "kit/mouse.h"
#include "modes/map_mode.h"
#include "modes/map_size_dialog.h"
#include "modes/mode_switch.h"
#include "modes/pick_mode.h"
#include "modes/plot_mode.h"
#include "modes/terrain_brush.h"
#include "objects/object_menu.h"
#include "objects/object_mode.h"
#include "platform/close_request.h"
#include "platform/keyboard.h"
#include "platform/timer.h"
#include "tools/drawing_editor.h"
#include "tools/help_window.h"
#include "tools/status_window.h"
#include "tools/tile_types.h"

namespace {

using Action = void (*)();
using Condition = bool (*)();

EditorState& s() { return editor(); }

bool always() { return true; }
bool in_plot_mode() { return s().mode == mode_plot; }
bool below_map_mode() { return s().mode < mode_map; }
bool objects_available() { return s().mode < mode_map && s().object_sprite_count > 0; }
bool outside_object_mode() { return s().object_mode == 0; }
bool drawing_editor_available() { return s().object_mode == 0 && s().xms_present != 0; }
bool in_object_mode() { return s().object_mode == 1; }
bool in_pick_mode() { return s().mode == mode_pick; }
bool terrain_key_allowed() { return s().mode == mode_plot && s().object_mode == 0; }
bool not_in_map_mode() { return s().mode != mode_map; }
bool view_keys_allowed() { return s().object_mode == 0 && s().mode != mode_map; }

void select_pick() { set_mode(mode_pick); }
void select_plot() { set_mode(mode_plot); }
void select_map() { set_mode(mode_map); }
void request_quit() { s().quit_requested = 1; }

// The objects button switches object mode on and off.
void toggle_object_mode() {
    if (s().object_mode == 0) {
        enter_object_mode();
    } else {
        leave_object_mode();
    }
}

void run(Action action) {
    if (action != nullptr) {
        action();
    }
}

struct BarButton {
    std::int16_t x1, x2, y1, y2;
    Condition condition;
    Action action;
    bool drops_pick_highlight;  // LOAD and SAVE drop the PICK outline before their command
};

// Bottom bar, tested in this order; the first that matches runs.
constexpr BarButton bottom_bar_buttons[] = {
    {290, 316, 171, 197, in_plot_mode, scroll_pad, false},
    {101, 149, 168, 187, below_map_mode, edit_tile_type, false},
    {96, 158, 171, 197, objects_available, toggle_object_mode, false},
};

// Tested only when no bottom-bar button above matched.
constexpr BarButton file_buttons[] = {
    {50, 90, 178, 188, outside_object_mode, load_command, true},
    {50, 90, 189, 199, outside_object_mode, save_command, true},
};

// Top bar, tested in this order after the PICK outline has been dropped.
constexpr BarButton top_bar_buttons[] = {
    {0, 41, 0, 7, outside_object_mode, map_size_dialog, false},
    {162, 203, 0, 7, drawing_editor_available, map_drawing_editor, false},
    {204, 244, 0, 7, outside_object_mode, select_pick, false},
    {245, 281, 0, 7, outside_object_mode, select_plot, false},
    {282, 316, 0, 7, outside_object_mode, select_map, false},
};

bool under_mouse(const BarButton& button) {
    const MouseState& m = s().mouse;
    return ScreenRect{button.x1, button.y1, button.x2, button.y2}.contains(m.x, m.y);
}

// Runs the first button under the mouse whose condition holds; true when one did.
template <std::size_t N>
bool press_first_match(const BarButton (&buttons)[N]) {
    for (const BarButton& button : buttons) {
        if (under_mouse(button) && button.condition()) {
            if (button.drops_pick_highlight) {
                drop_pick_highlight();
            }
            run(button.action);
            return true;
        }
    }
    return false;
}

void bar_clicks() {
    const MouseState& m = s().mouse;
    if (m.buttons == 0 || (m.y >= work_area.y1 && m.y <= work_area.y2)) {
        return;
    }
    if (m.y >= bottom_bar_area.y1) {
        if (!press_first_match(bottom_bar_buttons) && s().object_mode == 0) {
            press_first_match(file_buttons);
        }
    } else if (m.y <= top_bar_area.y2 && s().object_mode == 0) {
        drop_pick_highlight();
        press_first_match(top_bar_buttons);
    }
}

void mode_handler() {
    if (s().object_mode == 1) {
        run(object_mode_step);
        return;
    }
    switch (s().mode) {
    case mode_pick: pick_step(); break;
    case mode_plot: plot_step(); break;
    case mode_map: map_step(); break;
    default: break;
    }
}

// Character keys, one test per row in this order; each row looks at the
// current last_key, which a window may have replaced by the key that closed it.
struct CharacterKey {
    std::uint8_t key, other_key;
    Condition condition;
    bool drops_pick_highlight_in_pick_mode;
    Action action;
};

constexpr std::uint8_t ctrl_z = 26, ctrl_y = 25, ctrl_s = 19;

constexpr CharacterKey character_keys[] = {
    {'+', '-', in_object_mode, false, change_object_image},
    {'G', 'g', in_object_mode, false, toggle_grid_lock},
    {'N', 'n', in_object_mode, false, toggle_numbers},
    {'S', 's', always, true, status_window},
    {'O', 'o', in_object_mode, false, object_menu},
    {'T', 't', terrain_key_allowed, false, toggle_terrain_painting},
    {ctrl_z, ctrl_z, always, false, undo_last_step},
    {ctrl_y, ctrl_y, always, false, redo_last_step},
    {ctrl_s, ctrl_s, always, false, quick_save},
};

// Extended keys (after a 0 character), tested in this order; code 0 matches every key.
struct ExtendedKey {
    std::uint8_t code;
    Condition condition;
    Action action;
};

constexpr std::uint8_t every_extended_key = 0;

constexpr ExtendedKey extended_keys[] = {
    {platform::scan::f10, always, request_quit},
    {every_extended_key, in_pick_mode, drop_pick_highlight},
    {platform::scan::f5, view_keys_allowed, select_pick},
    {platform::scan::f6, view_keys_allowed, select_plot},
    {platform::scan::f7, view_keys_allowed, select_map},
    {platform::scan::f1, not_in_map_mode, help_window},
};

void take_key() {
    if (!platform::key_pressed()) {
        return;
    }
    EditorState& state = s();
    state.last_key = platform::read_key();
    for (const CharacterKey& binding : character_keys) {
        if ((state.last_key == binding.key || state.last_key == binding.other_key) && binding.condition()) {
            if (binding.drops_pick_highlight_in_pick_mode && in_pick_mode()) {
                drop_pick_highlight();
            }
            run(binding.action);
        }
    }
    if (state.last_key != 0) {
        return;
    }
    state.last_key = platform::read_key();
    for (const ExtendedKey& binding : extended_keys) {
        if ((binding.code == every_extended_key || binding.code == state.last_key) && binding.condition()) {
            run(binding.action);
        }
    }
}

}  // namespace

void loop_step() {
    EditorState& state = s();
    if (state.object_mode == 0) {
        mouse_read(state.mouse);
    }
    platform::pause_ms(state.pause());
    bar_clicks();
    mode_handler();
    take_key();
    // The close button quits as F10 does, whatever the step was busy with.
    if (platform::close_requested()) state.quit_requested = 1;
    show_window_title();
}

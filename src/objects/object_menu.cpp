/*
 * A modal editor for object records, drawn on the screen page inside a KeptArea that gives the
 * picture back on exit. object_menu polls the mouse and hands each press to act_on_press, which
 * edits a field row through edit_field and store, or deletes, steps or searches for an empty
 * record, each path refreshing the figures through show_object_values. The whole session, up to
 * EXIT or a close request, is one undo step between begin_step and commit_step. On leaving it
 * rebuilds PLOT mode, copies the screen to the backdrop page and retakes the cursor sprite's
 * background from it.
 */
#include "objects/object_menu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "editor/beep.h"
#include "editor/editor_state.h"
#include "editor/screen_areas.h"
#include "editor/undo_history.h"
#include "kit/block.h"
#include "kit/kept_area.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/palette.h"
#include "kit/shapes.h"
#include "kit/text.h"
#include "kit/text_input.h"
#include "modes/mode_switch.h"
#include "objects/object_mode.h"
#include "objects/sprite_overlay.h"
#include "platform/close_request.h"
#include "platform/keyboard.h"
#include "platform/timer.h"

namespace {

constexpr std::uint8_t light = ui_light_grey, face = ui_mid_grey, shadow = ui_dark_grey;
constexpr std::uint8_t field_colour = ui_mid_grey, cursor_colour = ui_light_grey;
constexpr std::int16_t menu_x1 = 10, menu_y1 = 10, menu_x2 = 200, menu_y2 = 100;
constexpr std::int16_t values_x = 153;
constexpr std::uint16_t step_pause_ms = 250;

struct Button {
    ScreenRect window;
    std::int16_t text_x, text_y;
    const char* text;
};

// FIND is drawn twice: the left one searches backwards and the right one forwards, chosen by the
// press's x in find_empty_record. Presses are matched against the separate areas below, not these
// windows.
constexpr Button buttons[] = {
    {{29, 66, 65, 78}, 32, 69, "FIND"},    {{69, 66, 105, 78}, 72, 69, "PREV"},
    {{109, 66, 145, 78}, 112, 69, "NEXT"}, {{149, 66, 185, 78}, 152, 69, "FIND"},
    {{20, 83, 80, 94}, 27, 85, "DELETE"},  {{145, 83, 190, 94}, 152, 85, "EXIT"},
};

constexpr ScreenRect delete_area{20, 83, 80, 95};
constexpr ScreenRect prev_area{69, 66, 105, 78};
constexpr ScreenRect next_area{110, 66, 145, 78};
constexpr ScreenRect find_back_area{30, 66, 65, 78};
constexpr ScreenRect find_forward_area{150, 66, 185, 78};
constexpr ScreenRect exit_area{145, 83, 190, 95};

// The enumerators follow the order of the rows in fields and of the values in show_object_values.
enum class Field { number, enabled, world_x, world_y, image };

// One editable field per band of nine rows, from row 20 down.
struct FieldLayout {
    Field field;
    ScreenRect bar;  // cleared in the field colour before typing
    const char* mask;
    long lowest, highest;
    const char* label;
};

// A typed value outside lowest..highest is dropped. Row n starts at y 20 + 9n: the number at 20,
// On/Off 29, World X 38, World Y 47, Image 56.
constexpr FieldLayout fields[] = {
    {Field::number, {153, 20, 185, 28}, "####", 1, object_count, "Object number: "},
    {Field::enabled, {177, 29, 185, 37}, "#", 0, 1, "On/Off       : "},
    {Field::world_x, {153, 38, 185, 44}, "####", 0, 5120, "World X      : "},
    {Field::world_y, {153, 47, 185, 55}, "####", 0, 3200, "World Y      : "},
    {Field::image, {161, 56, 185, 65}, "####", 1, 1000, "Image Number : "},
};
constexpr std::int16_t first_field_row = 20, field_rows = 9;
constexpr std::int16_t label_x = 25;

std::int16_t row_of(int n) { return static_cast<std::int16_t>(first_field_row + field_rows * n); }

void set_glow_white() {
    EditorState& e = editor();
    // The text colour entry is held at full white here, since object mode's glow cycles the same
    // entry and the menu loop does not.
    set_rgb(ui_text_colour, 63, 63, 63, e.palette);
    set_palette_range(ui_text_colour, ui_text_colour, e.palette);
}

void read_and_pause() {
    EditorState& e = editor();
    mouse_read(e.mouse);
    platform::pause_ms(e.pause());
}

void draw_menu() {
    draw_window(menu_x1, menu_y1, menu_x2, menu_y2, light, face, shadow);
    draw_text(58, 13, "OBJECT MENU");
    for (int n = 0; n < static_cast<int>(std::size(fields)); ++n)
        draw_text(label_x, row_of(n), fields[n].label);
    for (const Button& b : buttons) {
        draw_window(b.window.x1, b.window.y1, b.window.x2, b.window.y2, light, face, shadow);
        draw_text(b.text_x, b.text_y, b.text);
    }
}

void store(Field field, long value) {
    EditorState& e = editor();
    // The record is taken before the switch, so a new object number changes only which record
    // later edits and displays use.
    ObjectRecord& r = e.object(e.current_object);
    // Every range in fields fits in 16 bits, so the narrowing keeps the stored value.
    const auto v = static_cast<std::uint16_t>(value);
    switch (field) {
    case Field::number: e.current_object = v; break;
    case Field::enabled: r.enabled = static_cast<std::uint8_t>(v); break;
    case Field::world_x: r.world_x = v; break;
    case Field::world_y: r.world_y = v; break;
    case Field::image: r.image = v; break;
    }
}

void edit_field(const FieldLayout& f) {
    mouse_hide();
    set_text_mode(2);
    set_colour(field_colour);
    fill_bar(f.bar.x1, f.bar.y1, f.bar.x2, f.bar.y2);
    set_colour(cursor_colour);
    std::string typed;
    input_text(f.bar.x1, f.bar.y1, f.mask, typed);
    // The typed field may reach past the values drawn next (the image number's
    // starts 8 pixels to their right), so all of it goes back to the face first.
    set_colour(field_colour);
    // The cleared width is 8 pixels per mask position: the image field from x 161 is cleared to
    // 192, past its bar's right edge at 185.
    fill_bar(f.bar.x1, f.bar.y1, static_cast<std::int16_t>(f.bar.x1 + 8 * std::strlen(f.mask) - 1),
             static_cast<std::int16_t>(f.bar.y1 + 7));
    set_colour(cursor_colour);
    long value = field_number(typed);
    // A typed 0 is then stored only in fields whose lowest is 0: On/Off, World X and World Y.
    if (value < 0) value = 0;  // not a number reads as 0
    if (value >= f.lowest && value <= f.highest) store(f.field, value);
    show_object_values();
    mouse_show();
}

bool record_empty(const ObjectRecord& r) {
    return r.enabled == 0 && r.world_x == 0 && r.world_y == 0 && r.image == 0;
}

void find_empty_record() {
    EditorState& e = editor();
    wait_for_mouse_release();
    // The left FIND lies at x 30..65 and searches backwards; the right one at 150..185 searches
    // forwards.
    const int direction = e.mouse.x < 100 ? -1 : 1;
    int k = e.current_object;
    // The search wraps past either end and takes object_count steps, so the current record is
    // tested last; a beep means no record is empty.
    for (int tries = 0; tries < object_count; ++tries) {
        k += direction;
        if (k > object_count) k = 1;
        if (k < 1) k = object_count;
        if (record_empty(e.object(k))) {
            e.current_object = static_cast<std::uint16_t>(k);
            show_object_values();
            return;
        }
    }
    beep();
}

void step_back() {
    EditorState& e = editor();
    --e.current_object;
    // The right button moves five records in all, and only while above 4, so the number stays at 1
    // or more: 10 becomes 5. The left button's pause slows the repeat while it is held.
    if (e.mouse.buttons == 2 && e.current_object > 4) e.current_object -= 4;
    if (e.mouse.buttons == 1) platform::pause_ms(step_pause_ms);
    show_object_values();
}

void step_forward() {
    EditorState& e = editor();
    ++e.current_object;
    // Four more are added only below 997, so a right-button jump ends at 1000 at most.
    if (e.mouse.buttons == 2 && e.current_object < 997) e.current_object += 4;
    show_object_values();
    if (e.mouse.buttons == 1) platform::pause_ms(step_pause_ms);
}

// One press: a field row, or the first of DELETE, PREV, NEXT, FIND that matches.
void act_on_press() {
    EditorState& e = editor();
    const MouseState& m = e.mouse;
    // Rows span y 20..64, so (y - 20) / 9 picks the field: y 40 gives 2, World X. Buttons start at
    // y 66, so a press either edits a field or hits a button, never both.
    if (m.y >= first_field_row && m.y < first_field_row + field_rows * static_cast<int>(std::size(fields)))
        edit_field(fields[(m.y - first_field_row) / field_rows]);
    if (delete_area.contains(m.x, m.y)) {
        // The record goes back to a default ObjectRecord; waiting for release keeps the held press
        // out of the next poll.
        e.object(e.current_object) = ObjectRecord{};
        wait_for_mouse_release();
        show_object_values();
    } else if (prev_area.contains(m.x, m.y) && e.current_object > 1) {
        step_back();
    } else if (next_area.contains(m.x, m.y) && e.current_object < object_count) {
        step_forward();
    } else if (find_back_area.contains(m.x, m.y) || find_forward_area.contains(m.x, m.y)) {
        find_empty_record();
    }
}

}  // namespace

void show_object_values() {
    EditorState& e = editor();
    const ObjectRecord& r = e.object(e.current_object);
    // The same order as the rows in fields, so value n is drawn on row n.
    const unsigned values[] = {e.current_object, r.enabled, r.world_x, r.world_y, r.image};
    for (int n = 0; n < 5; ++n) {
        char text[8];
        // Four right-aligned positions fit the largest range, 5120, and the buffer of 8 holds them
        // with the terminator.
        std::snprintf(text, sizeof text, "%4u", values[n]);
        draw_text(values_x, row_of(n), text);
    }
}

void object_menu() {
    EditorState& e = editor();
    // A record number from outside the table is brought into it before anything is shown.
    if (e.current_object < 1) e.current_object = 1;
    if (e.current_object > object_count) e.current_object = object_count;
    set_page(screen_page());
    // With the pointer inside the work area it is already hidden behind the sprite cursor, so it
    // is hidden here only when showing.
    if (e.pointer_outside == 1) mouse_hide();
    set_glow_white();
    begin_step(undo_history(), e);
    // Keeps the picture under the window; restore puts it back after the loop.
    KeptArea kept(menu_x1, menu_y1, menu_x2, menu_y2);
    draw_menu();
    show_object_values();
    mouse_show();

    // A close leaves as EXIT does.
    while (!platform::close_requested()) {
        read_and_pause();
        if (e.mouse.buttons == 0) continue;
        act_on_press();
        // EXIT is not among act_on_press's areas; it is tested only after the press was handled.
        if (e.mouse.buttons > 0 && exit_area.contains(e.mouse.x, e.mouse.y)) break;
    }
    // The step is committed whether the loop ended by EXIT or by a close request.
    commit_step(undo_history(), e);

    // A waiting key goes to the main loop; otherwise the loop waits for release, so the EXIT press
    // does not reach the PLOT view.
    if (platform::key_pressed())
        e.last_key = platform::read_key();
    else
        wait_for_mouse_release();
    mouse_hide();
    kept.restore();
    if (e.pointer_outside == 1) mouse_show();
    e.mode = mode_none;
    set_mode(mode_plot);
    if (e.pointer_outside == 1) mouse_hide();
    // The backdrop page is made to match the rebuilt screen, since the sprite engine restores
    // backgrounds and composes there.
    copy_region(0, 0, 319, 199, screen_page(), 0, 0, e.backdrop_page);
    if (e.pointer_outside == 1) {
        mouse_show();
    } else {
        // The picture under the cursor is taken afresh, so an edit under it is not undone by the next pass.
        SpriteSlot& cursor = sprite_slot(1);
        // Only a shown cursor has a background to retake; sprite_on saves it again from the
        // backdrop page.
        if (cursor.state == sprite_shown) {
            set_page(e.backdrop_page);
            sprite_on(1, cursor.x, cursor.y, cursor.image);
            set_page(screen_page());
        }
    }
}

/*
 * Runs a modal dialog that changes only the map's two sizes. The dialog is composed on the work
 * page, copied off and slid down onto the screen. A loop of mouse reads then steps the shown width
 * and height through stepped and redraws the numbers, until Use or ABORT is released or a close is
 * asked. The screen under the dialog is kept in a Block and put back at the end, and the whole
 * visit, Use or not, is one undo step.
 */
#include "modes/map_size_dialog.h"

#include <string>

#include "editor/editor_state.h"
#include "editor/screen_areas.h"
#include "editor/undo_history.h"
#include "kit/block.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/shapes.h"
#include "kit/text.h"
#include "modes/mode_switch.h"
#include "modes/view_geometry.h"
#include "platform/close_request.h"
#include "platform/timer.h"

namespace {

constexpr std::uint8_t light = ui_light_grey, face = ui_mid_grey, dark = ui_dark_grey;
constexpr std::int16_t dialog_x1 = 0, dialog_y1 = 8, dialog_x2 = 128, dialog_y2 = 58;
// The slide puts the dialog at every row from here down to dialog_y1, one pixel per put: 59 puts.
constexpr std::int16_t slide_start_y = -50;
constexpr std::int16_t number_x = 85, width_text_y = 20, height_text_y = 30;
// A held left button steps once per this pause plus e.pause(); a held right button steps on every
// pass.
constexpr std::uint16_t held_left_step_ms = 90;

struct Button {
    ScreenRect window;
    std::int16_t text_x, text_y;
    const char* text;
};

// Entries 4 and 5 must stay Use and ABORT, read below by index, and every window must match the
// hit-test constants below.
constexpr Button buttons[] = {
    {{70, 19, 78, 27}, 71, 20, "-"},  {{112, 19, 120, 27}, 113, 20, "+"},
    {{70, 29, 78, 37}, 71, 30, "-"},  {{112, 29, 120, 37}, 113, 30, "+"},
    {{5, 43, 37, 54}, 10, 45, "Use"}, {{72, 43, 119, 54}, 77, 45, "ABORT"},
};

constexpr ScreenRect use_button = buttons[4].window;
constexpr ScreenRect abort_button = buttons[5].window;
constexpr std::int16_t plus_x1 = 112, plus_x2 = 120, minus_x1 = 70, minus_x2 = 78;
constexpr std::int16_t width_row_y1 = 19, width_row_y2 = 27, height_row_y1 = 29, step_rows_y2 = 37;
constexpr std::int16_t choice_row_y1 = 43, choice_row_y2 = 54;

// A number in decimal, padded with spaces to 3 characters, so a shorter one wipes a longer.
std::string padded(std::uint16_t value) {
    // With 7 the text is "7  ", so in text mode 2, where the background is drawn too, it covers
    // all three digits of an earlier 120.
    std::string text = std::to_string(value);
    if (text.size() < 3) text.append(3 - text.size(), ' ');
    return text;
}

void draw_dialog(std::uint16_t width, std::uint16_t height) {
    draw_window(dialog_x1, dialog_y1, dialog_x2, dialog_y2, light, face, dark);
    // The pointer stays inside the dialog until set_mouse_area gives back the whole screen at the
    // end.
    mouse_set_limits(dialog_x1, dialog_y1, dialog_x2, dialog_y2);
    // Mode 0 draws only glyph pixels, so the labels sit on the window face.
    set_text_mode(0);
    draw_text(5, width_text_y, "Width  :  " + std::to_string(width));
    draw_text(5, height_text_y, "Height :  " + std::to_string(height));
    for (const Button& b : buttons) {
        draw_window(b.window.x1, b.window.y1, b.window.x2, b.window.y2, light, face, dark);
        draw_text(b.text_x, b.text_y, b.text);
    }
}

// Composes the dialog off-screen and slides it down out of the top edge of the work area.
void slide_in(std::uint16_t width, std::uint16_t height, Block& under) {
    EditorState& e = editor();
    // Taken from the page current on entry, before the switch to the work page; the end of
    // map_size_dialog puts it back.
    get_block(dialog_x1, dialog_y1, dialog_x2, dialog_y2, under);
    set_page(e.work_page);
    draw_dialog(width, height);
    Block dialog = nullptr;
    get_block(dialog_x1, dialog_y1, dialog_x2, dialog_y2, dialog);
    put_block(dialog_x1, dialog_y1, under, 0);
    set_page(screen_page());
    // MAP mode keeps the whole screen as clip; the slide must still stay off the top bar.
    const ClipRect kept = kit_settings().clip;
    view::set_work_clip();
    for (int y = slide_start_y; y <= dialog_y1; ++y)
        put_block(dialog_x1, static_cast<std::int16_t>(y), dialog, 0);
    set_clip(static_cast<std::int16_t>(kept.x1), static_cast<std::int16_t>(kept.y1),
             static_cast<std::int16_t>(kept.x2), static_cast<std::int16_t>(kept.y2));
    free_block(dialog);
}

struct Sizes {
    std::uint16_t width, height;
};

// The sizes after one pass with the buttons held at (x, y).
Sizes stepped(Sizes shown, int x, int y) {
    // height_row has no upper bound: the caller passes y only up to step_rows_y2, so it covers
    // rows 29 to 37, and y 28 is in neither row.
    Sizes next = shown;
    const bool width_row = y >= width_row_y1 && y <= width_row_y2;
    const bool height_row = y >= height_row_y1;
    // Width is checked against its maximum before the step; height is clamped after it. For a
    // height at map_max_height, + gives max + 1, which is cut back, so nothing changes and nothing
    // is redrawn.
    if (x >= plus_x1 && x <= plus_x2) {
        if (width_row && shown.width < map_max_width)
            next.width = static_cast<std::uint16_t>(shown.width + 1);
        if (height_row) next.height = static_cast<std::uint16_t>(shown.height + 1);
    } else if (x >= minus_x1 && x <= minus_x2) {
        if (width_row) next.width = static_cast<std::uint16_t>(shown.width - 1);
        if (height_row) next.height = static_cast<std::uint16_t>(shown.height - 1);
    }
    if (next.width < map_min_width) next.width = map_min_width;
    if (next.height < map_min_height) next.height = map_min_height;
    if (next.height > map_max_height) next.height = map_max_height;
    return next;
}

}  // namespace

void map_size_dialog() {
    EditorState& e = editor();
    begin_step(undo_history(), e);
    mouse_hide();
    Sizes shown{e.map.width, e.map.height};

    // The area under the dialog goes to scratch_block, unless MAP mode keeps its
    // own saved area there (no extended memory); then it goes to a block of its own.
    Block own_block = nullptr;
    Block& under = e.scratch_block == nullptr ? e.scratch_block : own_block;
    slide_in(shown.width, shown.height, under);
    mouse_show();
    // Mode 2 draws the background behind each glyph, so padded numbers overwrite the old ones in
    // place.
    set_text_mode(2);

    bool use = false;
    // A close leaves as ABORT does.
    while (!platform::close_requested()) {
        mouse_read(e.mouse);
        platform::pause_ms(e.pause());
        const MouseState m = e.mouse;
        if (m.buttons > 0 && m.y <= step_rows_y2) {
            const Sizes next = stepped(shown, m.x, m.y);
            if (next.width != shown.width || next.height != shown.height) {
                mouse_hide();
                draw_text(number_x, width_text_y, padded(next.width));
                draw_text(number_x, height_text_y, padded(next.height));
                shown = next;
                mouse_show();
                if (m.buttons == 1) platform::pause_ms(held_left_step_ms);
            }
        } else if (m.buttons == 1 && m.y >= choice_row_y1 && m.y <= choice_row_y2) {
            // The choice is made on release, wherever that happens.
            MouseState release = m;
            // Waits for every button to come up; `release` is a copy, so e.mouse keeps the press
            // until it is cleared below.
            do {
                mouse_read(release);
            } while (release.buttons > 0 && !platform::close_requested());
            e.mouse.buttons = 0;
            // Both tests use the press position, not the release; a close during the wait cancels
            // Use, and a press between the buttons keeps the loop running.
            if (use_button.contains(m.x, m.y) && !platform::close_requested()) {
                use = true;
                break;
            }
            if (abort_button.contains(m.x, m.y)) break;
        }
    }

    mouse_hide();
    put_block(dialog_x1, dialog_y1, under, 0);
    free_block(under);
    set_mouse_area(mouse_area_whole);
    mouse_show();
    if (use) {
        e.map.width = shown.width;
        e.map.height = shown.height;
        set_mode(mode_map);
    }
    commit_step(undo_history(), e);
}

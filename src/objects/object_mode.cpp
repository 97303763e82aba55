/*
 * Runs object mode over PLOT: each pass pulses the text colour, moves an object cursor through the
 * sprite overlay and places the chosen image into the current record on a press. Sprites are
 * composed on the backdrop page: erase_sprites puts saved backgrounds back there, images are drawn
 * there, and draw_sprites copies the touched rectangles to the screen page, so the backdrop must
 * be brought in line with the screen whenever the picture changes beside the sprites.
 * pointer_outside tells which cursor is live: the system pointer outside the work area, or the
 * sprite cursor inside it with the pointer hidden.
 */
#include "objects/object_mode.h"

#include <string>

#include "editor/mouse_wait.h"
#include "editor/beep.h"
#include "editor/editor_state.h"
#include "editor/undo_history.h"
#include "kit/block.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/palette.h"
#include "kit/text.h"
#include "modes/mode_switch.h"
#include "modes/view_geometry.h"
#include "objects/sprite_overlay.h"
#include "platform/timer.h"

namespace {

constexpr int cursor_slot = 1;
constexpr std::uint8_t glow_colour = ui_text_colour;
// The glow starts at 35, rises by one each pass to 63 and then starts again from 42.
constexpr std::uint8_t glow_start = 35;
constexpr std::uint8_t glow_restart = 42;
constexpr std::uint8_t glow_top = 63;
constexpr std::int16_t grid_label_x = 175, numbers_label_x = 220, label_y = 190;

void full_clip() { set_clip_to(whole_screen); }

bool in_work_area(std::int16_t y) { return y >= work_area.y1 && y <= work_area.y2; }

void read_mouse_and_pause() {
    EditorState& e = editor();
    mouse_read(e.mouse);
    platform::pause_ms(e.pause());
}

// Snaps the mouse position to the 16-pixel grid, in unsigned 16-bit arithmetic,
// so a position above the work area stays above it when read as signed.
void snap_mouse() {
    MouseState& m = editor().mouse;
    const auto x = static_cast<std::uint16_t>(m.x);
    // Example: y 30 becomes 22, then 8 + 16 = 24; y 5 wraps to 65533, giving 65528, which reads as
    // -8 and stays above the work area. x 37 becomes 32.
    const auto y = static_cast<std::uint16_t>(static_cast<std::uint16_t>(m.y) - 8);
    m.x = static_cast<std::int16_t>(x - x % 16);
    m.y = static_cast<std::int16_t>(static_cast<std::uint16_t>(8 + (y / 16) * 16));
}

void set_glow(std::uint8_t level) {
    EditorState& e = editor();
    set_rgb(glow_colour, level, level, level, e.palette);
    set_palette_range(glow_colour, glow_colour, e.palette);
}

void draw_label(std::int16_t x, const char* text) {
    full_clip();
    set_text_mode(2);
    set_page(screen_page());
    draw_text(x, label_y, text);
}

// The object and its number on the current page.
void draw_placed(std::int16_t x, std::int16_t y) {
    EditorState& e = editor();
    if (e.object_sprites.filled(e.current_object_image))
        put_block(x, y, e.object_sprites.slot(e.current_object_image), 1);
    if (e.numbers_shown == 1) draw_text(x, y, std::to_string(e.current_object));
}

void place_object() {
    EditorState& e = editor();
    if (e.current_object < 1 || e.current_object > object_count) return;
    ObjectRecord& record = e.object(e.current_object);
    // Only a record without an image is filled; a taken one beeps and nothing changes.
    if (record.image != 0) {
        beep();
        return;
    }
    begin_step(undo_history(), e);
    erase_sprites();  // the composition page is current and clean
    const std::int16_t x = e.mouse.x, y = e.mouse.y;
    record.enabled = 1;
    // Example: view_column 3 and x 48 give world_x 80; y 24 with view_row 1 gives world_y 16,
    // since the grid starts at pixel row 8.
    record.world_x = static_cast<std::uint16_t>(x + (e.view_column - 1) * 16);
    record.world_y = static_cast<std::uint16_t>(y - 8 + (e.view_row - 1) * 16);
    record.image = e.current_object_image;
    // Drawn on both the composition page and the screen page, so the next erase or copy keeps the
    // object.
    draw_placed(x, y);
    set_page(screen_page());
    draw_placed(x, y);
    // One press places one object; the record number then moves on unless it is the last.
    wait_for_mouse_release();
    if (e.current_object < object_count) ++e.current_object;
    commit_step(undo_history(), e);
    // The backgrounds are saved again and now hold the placed object.
    draw_sprites();
}

}  // namespace

void wait_for_mouse_release() { wait_for_release(editor().mouse, true); }

void enter_object_mode() {
    EditorState& e = editor();
    e.object_mode = 1;
    e.grid_lock = 1;
    // Entering always turns the grid lock and numbers on and starts from image 1.
    e.numbers_shown = 1;
    e.current_object_image = 1;
    e.mode = mode_none;
    set_mode(mode_plot);
    mouse_hide();
    full_clip();
    // init_sprites copies the screen to the composition page after PLOT is drawn.
    init_sprites();
    set_text_mode(2);
    draw_text(grid_label_x, label_y, "GRID");
    draw_text(numbers_label_x, label_y, "NUMBERS");
    e.glow_level = glow_start;
    // A pointer over a bar stays the system pointer; inside the work area the sprite cursor takes
    // over.
    if (!in_work_area(e.mouse.y)) {
        mouse_show();
        e.pointer_outside = 1;
    } else {
        e.pointer_outside = 0;
        sprite_on(cursor_slot, e.mouse.x, e.mouse.y, e.current_object_image);
    }
    view::set_work_clip();
    // The press on the objects button must not switch object mode off again in the next step.
    wait_for_mouse_release();
}

void object_mode_step() {
    EditorState& e = editor();
    ++e.glow_level;
    if (e.glow_level > glow_top) e.glow_level = glow_restart;
    set_glow(e.glow_level);

    SpriteSlot& cursor = sprite_slot(cursor_slot);
    if (e.pointer_outside == 0) {
        // Backgrounds go back before the mouse is read, so the cursor never moves while its image
        // is on the page.
        erase_sprites();
        read_mouse_and_pause();
        if (e.grid_lock == 1) snap_mouse();
        cursor.x = e.mouse.x;
        cursor.y = e.mouse.y;
        if (!in_work_area(e.mouse.y)) {
            // The slot is left to draw_sprites, which copies its rectangle, now holding the clean
            // picture, to the screen and then marks it hidden.
            sprite_off(cursor_slot);
            e.pointer_outside = 1;
            draw_sprites();  // the cleaned rectangle reaches the display
            copy_region(0, 0, 319, 199, screen_page(), 0, 0, e.backdrop_page);
            mouse_show();
        } else {
            draw_sprites();
        }
    } else {
        read_mouse_and_pause();
        if (in_work_area(e.mouse.y)) {
            e.pointer_outside = 0;
            mouse_hide();
            // The pointer is hidden first, then the screen, with anything drawn while the pointer
            // was outside such as the labels, is copied to the backdrop before backgrounds are
            // saved from it.
            copy_region(0, 0, 319, 199, screen_page(), 0, 0, e.backdrop_page);
            if (e.grid_lock == 1) snap_mouse();
            sprite_on(cursor_slot, e.mouse.x, e.mouse.y, e.current_object_image);
            draw_sprites();
        }
    }

    // A press counts only inside the work area, so bar presses never place an object.
    if (e.mouse.buttons > 0 && in_work_area(e.mouse.y)) place_object();
    set_page(screen_page());
}

void leave_object_mode() {
    EditorState& e = editor();
    if (e.pointer_outside == 1) mouse_hide();
    sprite_off(cursor_slot);
    e.object_mode = 0;
    // Thirteen 8-pixel spaces from x 175 reach x 278, past the end of NUMBERS at x 275.
    draw_label(grid_label_x, "             ");  // wipes both labels
    view::set_work_clip();
    // Leaves the shared text colour at full brightness.
    set_glow(glow_top);
    e.mode = mode_none;
    set_mode(mode_plot);
    mouse_show();
    // The press on the objects button must not switch object mode on again in the next step.
    wait_for_mouse_release();
}

void change_object_image() {
    EditorState& e = editor();
    // '-' steps back; any other key steps forward.
    const int step = e.last_key == '-' ? -1 : 1;
    erase_sprites();
    int image = e.current_object_image;
    // Without any loaded image the search gives up after one round and keeps the image.
    for (int tries = 0; tries < sprite_image_count; ++tries) {
        image += step;
        if (image > sprite_image_count) image = 1;
        if (image < 1) image = sprite_image_count;
        if (e.object_sprites.filled(image)) {
            e.current_object_image = static_cast<std::uint16_t>(image);
            break;
        }
    }
    // The slot's image is set even while the pointer is outside, so the cursor reappears with it.
    sprite_slot(cursor_slot).image = e.current_object_image;
    draw_sprites();
    set_page(screen_page());
}

void toggle_grid_lock() {
    EditorState& e = editor();
    e.grid_lock = e.grid_lock == 0 ? 1 : 0;
    mouse_hide();
    draw_label(grid_label_x, e.grid_lock == 1 ? "GRID" : "    ");
    mouse_show();
    view::set_work_clip();
}

namespace {

// The view with its objects is rebuilt on the composition page and copied over
// in one piece; the sprites were taken off and the pointer hidden before.
void rebuild_object_view() {
    EditorState& e = editor();
    // PLOT is drawn with the backdrop page current; only work-area rows 8..167, the ten grid rows,
    // then go to the screen.
    set_page(e.backdrop_page);
    view::set_work_clip();
    e.mode = mode_none;
    set_mode(mode_plot);
    copy_region(0, 8, 319, 167, e.backdrop_page, 0, 8, screen_page());
    mouse_show();
    // draw_sprites saves the cursor's background from the new picture before drawing it.
    draw_sprites();
    set_page(screen_page());
}

}  // namespace

void toggle_numbers() {
    EditorState& e = editor();
    erase_sprites();
    mouse_hide();
    // Hidden sprites and pointer first, so neither is left in the rebuilt picture.
    e.numbers_shown = e.numbers_shown == 0 ? 1 : 0;
    draw_label(numbers_label_x, e.numbers_shown == 1 ? "NUMBERS" : "       ");
    rebuild_object_view();
}

void redraw_object_view() {
    // Same order as toggle_numbers, without changing any setting.
    erase_sprites();
    mouse_hide();
    rebuild_object_view();
}

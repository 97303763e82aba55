#include "tools/drawing_editor.h"

#include "editor/mouse_wait.h"
#include "editor/editor_state.h"
#include "editor/message_window.h"
#include "editor/screen_areas.h"
#include "editor/undo_history.h"
#include "kit/library.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/shapes.h"
#include "modes/mode_switch.h"
#include "platform/close_request.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/timer.h"
#include "tools/drawing_tools.h"
#include "xms/screen_buffers.h"

namespace {

using drawing::Session;
using drawing::session;

constexpr int before_editor_block = 1;  // the display as it was when the editor opened
constexpr int under_panel_block = 2;    // the display under the tool panel
constexpr std::uint8_t enter_key = 13;
constexpr std::uint8_t marker_colour = ui_light_grey;
constexpr std::uint8_t panel_face = ui_mid_grey;

// The panel and where its clicks answer.
constexpr std::int16_t panel_x1 = 265, panel_x2 = 319;
constexpr std::int16_t picture_x = 270;
constexpr std::int16_t icon_x1 = 285, icon_x2 = 299;
constexpr std::int16_t tools_y1 = 10, tools_y2 = 125;
constexpr std::int16_t quit_y1 = 130, quit_y2 = 145;
constexpr std::int16_t left_marker_x = 277, right_marker_x = 307, marker_radius = 3;

std::int16_t marker_row(std::uint16_t tool) { return static_cast<std::int16_t>(20 * (tool - 1) + 17); }

void draw_markers(std::uint16_t tool, std::uint8_t colour) {
    set_colour(colour);
    fill_circle(left_marker_x, marker_row(tool), marker_radius);
    fill_circle(right_marker_x, marker_row(tool), marker_radius);
}

bool pasting() {
    const Session& d = session();
    return d.tool == drawing::paste && d.clip_colours != nullptr;
}

// Both pictures of the map: tile colours on the display, tile numbers on work_page.
void draw_overview() {
    EditorState& e = editor();
    const Session& d = session();
    const Page screen = screen_page();
    for (int r = 1; r <= e.map.height; ++r)
        for (int c = 1; c <= e.map.width; ++c) {
            const int at = (d.y0 + r - 1) * page_width + (d.x0 + c - 1);
            const std::uint8_t value = e.map.cell(c, r);
            e.work_page[at] = value;
            screen[at] = e.tile_colours[value];
        }
}

void start_editor() {
    EditorState& e = editor();
    Session& d = session();
    d = Session{};
    d.opened_in_map_mode = e.mode == mode_map;

    mouse_hide();
    save_screen_to_xms(before_editor_block);
    if (d.opened_in_map_mode) {
        // Keep the picture behind MAP mode, which the panel's screen copy is about to overwrite.
        restore_screen_from_xms(under_panel_block);
        save_screen_to_page(editor().backdrop_page);
        mouse_show();  // MAP mode hides the pointer; the editor shows it
    }

    set_library(e.data_file_path);
    load_block_file("EDIT.BLK", d.panel_picture);
    set_library("");

    d.button_tiles[1] = e.left_tile;
    d.button_tiles[2] = e.right_tile;

    d.x0 = static_cast<std::int16_t>(160 - e.map.width / 2);
    d.y0 = static_cast<std::int16_t>(100 - e.map.height / 2);
    d.x1 = static_cast<std::int16_t>(d.x0 + e.map.width - 1);
    d.y1 = static_cast<std::int16_t>(d.y0 + e.map.height - 1);
    e.overview_x = static_cast<std::uint16_t>(d.x0);
    e.overview_y = static_cast<std::uint16_t>(d.y0);

    mouse_set_position(static_cast<std::int16_t>(d.x0 + e.view_column - 1),
                       static_cast<std::int16_t>(d.y0 + e.view_row - 1));
    set_page(screen_page());
    set_clip_to(whole_screen);
    clear_page(0);
    set_colour(marker_colour);
    draw_rectangle(static_cast<std::int16_t>(d.x0 - 1), static_cast<std::int16_t>(d.y0 - 1),
                   static_cast<std::int16_t>(d.x1 + 1), static_cast<std::int16_t>(d.y1 + 1));
    draw_overview();
    get_block(d.x0, d.y0, d.x1, d.y1, d.saved_overview);

    d.quit = 0;
    d.tool = drawing::cell;
    d.marked_tool = drawing::cell;
    open_tool_panel();
    mouse_show();
    // The click that opened the editor must not land on the panel it opens.
    wait_for_release(editor().mouse, false);
}

void take_key() {
    EditorState& e = editor();
    Session& d = session();
    if (!platform::key_pressed()) return;
    e.last_key = platform::read_key();
    if (e.last_key != enter_key) return;
    if (d.panel_open == 0) {
        open_tool_panel();
        return;
    }
    close_tool_panel();
    drawing::confine_pointer_to_map();
    // The pointer usually lands where the last preview stood; draw it afresh.
    d.last_x = drawing::no_position;
    d.last_y = drawing::no_position;
    mouse_read(e.mouse);
}

void click_panel() {
    const MouseState& m = editor().mouse;
    Session& d = session();
    if (d.panel_open == 0 || m.buttons == 0 || m.x < icon_x1 || m.x > icon_x2) return;
    if (m.y >= tools_y1 && m.y <= tools_y2) {
        d.tool = static_cast<std::uint16_t>((m.y + 11) / 20);
    } else if (m.y >= quit_y1 && m.y <= quit_y2) {
        d.quit = 1;
    }
}

void move_markers() {
    Session& d = session();
    if (d.tool == d.marked_tool) return;
    if (d.panel_open != 0) {
        mouse_hide();
        draw_markers(d.marked_tool, panel_face);
        draw_markers(d.tool, marker_colour);
        mouse_show();
    }
    d.marked_tool = d.tool;
}

void draw_with_buttons() {
    EditorState& e = editor();
    const Session& d = session();
    while (d.panel_open == 0 && (e.mouse.buttons == 1 || e.mouse.buttons == 2) &&
           !platform::close_requested()) {
        set_page(screen_page());
        drawing::apply_tool(e.mouse.x, e.mouse.y, static_cast<std::uint8_t>(d.button_tiles[e.mouse.buttons]));
        set_page(screen_page());
        mouse_read(e.mouse);
    }
    session().terrain_filled = false;
}

void show_paste_preview() {
    const MouseState& m = editor().mouse;
    Session& d = session();
    if (d.panel_open != 0 || !pasting() || (m.x == d.last_x && m.y == d.last_y)) return;
    put_block(d.x0, d.y0, d.saved_overview, 0);
    d.last_x = m.x;
    d.last_y = m.y;
    put_block(m.x, m.y, d.clip_colours, 0);
}

void leave_editor() {
    EditorState& e = editor();
    Session& d = session();
    mouse_hide();
    if (d.opened_in_map_mode) {
        restore_screen_from_page(editor().backdrop_page);  // the picture behind MAP mode
    } else {
        restore_screen_from_xms(before_editor_block);
    }
    free_block(d.saved_overview);
    free_block(d.clip_colours);
    free_block(d.clip_tiles);
    for (int r = 1; r <= e.map.height; ++r)
        for (int c = 1; c <= e.map.width; ++c)
            e.map.cell(c, r) = e.work_page[(d.y0 + r - 1) * page_width + (d.x0 + c - 1)];
    set_mouse_area(mouse_area_whole);
    set_clip_to(work_area);
    free_block(d.panel_picture);
    mouse_show();
    if (d.opened_in_map_mode) {
        // MAP mode is entered afresh over the picture it hid, showing the edited map.
        e.mode = mode_none;
    }
    set_mode(mode_map);
}

// The bytes the tool panel picture takes once loaded (0 when there is none).
std::uint32_t panel_picture_bytes() {
    set_library(editor().data_file_path);
    LoadSource source = open_load_source("EDIT.BLK");
    std::uint8_t size[4] = {};
    const bool read = source.found && read_source(source, size, sizeof size) == sizeof size;
    close_source(source);
    set_library("");
    if (!read) return 0;
    return 4 + std::uint32_t(size[0] | size[1] << 8) * std::uint32_t(size[2] | size[3] << 8);
}

// The editor keeps the overview as shown and the panel picture; a heap that
// cannot hold both refuses the editor before anything changes.
bool room_for_editor() {
    const EditorState& e = editor();
    const std::uint32_t overview = 4 + std::uint32_t{e.map.width} * e.map.height;
    return std::uint64_t{overview} + panel_picture_bytes() <= platform::free_memory();
}

}  // namespace

void open_tool_panel() {
    Session& d = session();
    if (!pasting()) mouse_hide();
    if (d.tool == drawing::paste) put_block(d.x0, d.y0, d.saved_overview, 0);
    save_screen_to_xms(under_panel_block);
    draw_window(panel_x1, 0, panel_x2, 199, ui_light_grey, ui_mid_grey, ui_dark_grey);
    put_block(picture_x, 0, d.panel_picture, 0);
    mouse_set_limits(picture_x, 0, 319, 199);
    draw_markers(d.marked_tool, marker_colour);
    mouse_show();
    d.panel_open = 1;
}

void close_tool_panel() {
    Session& d = session();
    mouse_hide();
    restore_screen_from_xms(under_panel_block);
    mouse_show();
    d.panel_open = 0;
    if (pasting()) mouse_hide();  // the preview acts as the pointer
}

void map_drawing_editor() {
    EditorState& e = editor();
    // Without the screen buffers the display could not be given back.
    if (e.xms_present == 0 || e.work_page == nullptr || e.map.cells == nullptr) return;
    if (!room_for_editor()) {
        show_message_window("NOT ENOUGH MEMORY");
        return;
    }
    begin_step(undo_history(), e);
    start_editor();
    Session& d = session();
    // A close leaves as the quit button does: the picture goes back into the map.
    while (d.quit == 0 && !platform::close_requested()) {
        mouse_read(e.mouse);
        platform::pause_ms(e.pause());
        take_key();
        click_panel();
        move_markers();
        draw_with_buttons();
        show_paste_preview();
    }
    leave_editor();
    commit_step(undo_history(), e);
}

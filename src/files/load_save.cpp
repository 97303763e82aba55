// LOAD and SAVE: a kind menu, the file selector, the file formats and sprite
// loader, then the names recorded and the screen brought up to date.
#include "files/load_save.h"

#include <string>
#include <utility>

#include "editor/mouse_wait.h"
#include "editor/beep.h"
#include "editor/editor_state.h"
#include "editor/screen_areas.h"
#include "editor/undo_history.h"
#include "editor/saved_snapshot.h"
#include "editor/memory_reserve.h"
#include "editor/message_window.h"
#include "files/file_selector.h"
#include "files/map_file.h"
#include "files/terrain_file.h"
#include "kit/block.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/palette.h"
#include "kit/shapes.h"
#include "kit/sprite_file.h"
#include "kit/text.h"
#include "modes/map_mode.h"
#include "modes/mode_switch.h"
#include "modes/pick_mode.h"
#include "modes/terrain_brush.h"
#include "platform/close_request.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/timer.h"

namespace {

constexpr std::uint8_t key_escape = 27;
constexpr char load_help[] = "ESC aborts   F1 Enter filename   F2 Extension";
constexpr char save_help[] = "Esc Aborts   F1 Enter filename   F2 Extension";

struct MenuButton {
    int value;
    std::int16_t y1, y2;
    std::uint8_t colour;
    const char* label;
    std::int16_t label_x, label_y;
    bool (*shown)();
};

constexpr std::int16_t menu_x1 = 115, menu_y1 = 65, menu_x2 = 205, menu_y2 = 145;
constexpr std::int16_t button_x1 = 130, button_x2 = 190;

bool always() { return true; }
bool tiles_loaded() { return editor().tile_file_name != "none"; }
bool types_named() { return editor().type_file_name != "none"; }

constexpr MenuButton load_buttons[] = {
    {load_none, 82, 95, ui_dark_grey, " NONE ", 138, 85, always},
    {load_tiles, 97, 107, ui_mid_grey, "TILES", 140, 99, always},
    {load_map, 109, 119, ui_mid_grey, " MAP  ", 140, 111, tiles_loaded},
    {load_objects, 121, 131, ui_mid_grey, "OBJECTS", 133, 123, tiles_loaded},
    {load_types, 133, 143, ui_mid_grey, "TYPES", 140, 135, always},
};

constexpr MenuButton save_buttons[] = {
    {save_none, 82, 95, ui_dark_grey, " NONE ", 138, 85, always},
    {save_map, 109, 119, ui_mid_grey, " MAP  ", 140, 111, always},
    {save_types, 121, 131, ui_mid_grey, "TYPES", 140, 123, types_named},
};

EditorState& s() { return editor(); }

template <std::size_t N>
int run_menu(std::string_view title, const MenuButton (&buttons)[N]) {
    EditorState& e = s();
    // A Block still held in scratch_block (the screen under a MAP overview
    // without extended memory) is kept aside, never dropped.
    Block held = std::move(e.scratch_block);

    mouse_hide();
    get_block(menu_x1, menu_y1, menu_x2, menu_y2, e.scratch_block);
    draw_window(menu_x1, menu_y1, menu_x2, menu_y2, ui_light_grey, ui_mid_grey, ui_dark_grey);
    mouse_set_limits(menu_x1, menu_y1, menu_x2, menu_y2);
    for (const MenuButton& b : buttons)
        if (b.shown()) draw_window(button_x1, b.y1, button_x2, b.y2, b.colour, b.colour, b.colour);
    set_text_mode(0);
    draw_text(125, 69, title);
    for (const MenuButton& b : buttons)
        if (b.shown()) draw_text(b.label_x, b.label_y, b.label);
    set_text_mode(2);
    mouse_show();
    wait_for_release(s().mouse, true);

    int choice = -1;
    std::uint8_t last_key = 0;
    // A close leaves as Esc does.
    while (choice < 0 && last_key != key_escape && !platform::close_requested()) {
        mouse_read(e.mouse);
        platform::pause_ms(e.pause());
        if (platform::key_pressed()) last_key = platform::read_key();
        const MouseState& m = e.mouse;
        if (m.buttons == 0 || m.x < button_x1 || m.x > button_x2) continue;
        for (const MenuButton& b : buttons)
            if (b.shown() && m.y >= b.y1 && m.y <= b.y2) choice = b.value;
    }

    mouse_hide();
    put_block(menu_x1, menu_y1, e.scratch_block, 0);
    free_block(e.scratch_block);
    e.scratch_block = std::move(held);
    mouse_set_limits(0, 0, 319, 199);
    mouse_show();
    return last_key == key_escape || platform::close_requested() ? 0 : choice;
}

// Where a file read or written lies, kept whole so that a later quick save
// finds it wherever the selector has moved the current folder since.
std::string whole_path(const FileChoice& f) { return platform::expand_name(f.name); }

bool can_open(const std::string& path) {
    platform::FileHandle file = platform::open_file(path);
    if (!file) return false;
    platform::close_file(file);
    return true;
}

void show_map_name() {
    std::string shown = s().map_file_name;
    if (shown.size() < file_name_limit) shown.append(file_name_limit - shown.size(), ' ');
    set_clip_to(whole_screen);
    mouse_hide();
    draw_text(55, 0, shown);
    mouse_show();
    set_clip_to(work_area);
}

// Stores mode 0 so that switching back to the view redraws it.
void redraw_in(std::uint8_t view) {
    s().mode = mode_none;
    set_clip_to(work_area);
    set_mode(view);
}

void load_map_file() { load_map_from(choose_file(s().map_mask, load_help, "Select MAP to LOAD")); }

// Chooses a sprite file and loads it into `table`, its palette into 0..251 of the
// display; false (with a beep when it cannot be opened) when nothing changed.
// A refused file or one too large for the memory empties the set and says so.
bool load_sprite_set(const FileChoice& f, SpriteTable& table, std::string& file_name) {
    EditorState& e = s();
    if (f.aborted()) return false;
    const std::string& path = f.name;
    if (!can_open(path)) {
        beep();
        return false;
    }
    free_sprite_table(table);
    const Palette colours = e.palette;
    SpriteLoad loaded = load_sprite_file(path, table, e.palette);
    if (loaded == SpriteLoad::loaded && platform::free_memory() < interface_reserve) {
        // A set that fits but leaves the interface too little is refused as one that does not fit.
        free_sprite_table(table);
        e.palette = colours;
        loaded = SpriteLoad::not_enough_memory;
    }
    set_palette_range(0, 251, e.palette);
    // A file that was not read leaves the set empty and its name unrecorded.
    if (loaded == SpriteLoad::loaded)
        file_name = f.short_name;
    else
        show_message_window(loaded == SpriteLoad::not_enough_memory ? "NOT ENOUGH MEMORY" : "LOAD FAILED");
    clear_history(undo_history());
    return true;
}

void load_tile_set() { load_tiles_from(choose_file(s().tile_mask, load_help, "Select TILE FILE to LOAD")); }

void load_object_set() {
    load_objects_from(choose_file(s().object_mask, load_help, "Select OBJECT FILE to LOAD"));
}

void load_type_file() { load_types_from(choose_file(s().type_mask, load_help, "Select TYPE FILE to LOAD")); }

void save_map_file() {
    EditorState& e = s();
    const FileChoice f = choose_file(e.map_mask, save_help, "Select MAP FILE to SAVE");
    if (f.aborted()) return;
    // The name is recorded only once the file is safely written.
    if (!write_map_file(f.name)) {
        show_message_window("SAVE FAILED");
        return;
    }
    mark_map_saved();
    e.map_file_path = whole_path(f);
    e.map_file_name = f.short_name;
    e.map_file_name.append(file_name_limit - std::min(file_name_limit, e.map_file_name.size()), ' ');
    show_map_name();
}

void save_type_file() {
    EditorState& e = s();
    const FileChoice f = choose_file(e.type_mask, save_help, "Select TYPE FILE to SAVE");
    if (f.aborted()) return;
    if (!write_type_file(f.name)) {
        show_message_window("SAVE FAILED");
        return;
    }
    mark_types_saved();
    e.type_file_path = whole_path(f);
    e.type_file_name = f.short_name;
}

// A command started over the MAP overview (a large map covers the buttons)
// first puts back the view under it, and shows the overview again at the end,
// drawn from the data as the command left it.
bool leave_overview() {
    if (s().mode != mode_map) return false;
    set_mode(mode_none);
    return true;
}

void return_to_overview(bool was_over_map) {
    if (was_over_map && s().mode != mode_map) set_mode(mode_map);
}

}  // namespace

int choose_load_kind(std::string_view title) { return run_menu(title, load_buttons); }
int choose_save_kind(std::string_view title) { return run_menu(title, save_buttons); }

void load_command() {
    const bool over_map = leave_overview();
    switch (choose_load_kind("LOAD FILE")) {
    case load_map: load_map_file(); break;
    case load_tiles: load_tile_set(); break;
    case load_objects: load_object_set(); break;
    case load_types: load_type_file(); break;
    default: break;
    }
    return_to_overview(over_map);
    wait_for_release(s().mouse, true);
}

void save_command() {
    const bool over_map = leave_overview();
    switch (choose_save_kind("SAVE FILE")) {
    case save_map: save_map_file(); break;
    case save_types: save_type_file(); break;
    default: break;
    }
    return_to_overview(over_map);
    wait_for_release(s().mouse, true);
}

void quick_save() {
    EditorState& e = s();
    if (e.map_file_path.empty()) {
        // The selector needs the screen that object mode composes on.
        if (e.object_mode != 0) {
            beep();
            return;
        }
        drop_pick_highlight();
        const bool over_map = leave_overview();
        save_map_file();
        return_to_overview(over_map);
        wait_for_release(e.mouse, true);
        return;
    }
    if (!write_map_file(e.map_file_path)) {
        show_message_window("SAVE FAILED");
        return;
    }
    mark_map_saved();
    // Types of a file of their own go there too; never over the map, which holds them already.
    if (e.type_file_path.empty() || e.type_file_path == e.map_file_path) return;
    if (!write_type_file(e.type_file_path)) show_message_window("SAVE FAILED");
}

void load_map_from(const FileChoice& f) {
    if (f.aborted() || !read_map_file(f.name)) return;
    clear_history(undo_history());
    mark_map_saved();
    s().map_file_name = f.short_name;
    s().type_file_name = f.short_name;
    // The types came inside the map: they have no file of their own now.
    s().map_file_path = whole_path(f);
    s().type_file_path.clear();
    show_map_name();
    set_mode(mode_map);
}

void load_tiles_from(const FileChoice& f) {
    EditorState& e = s();
    if (!load_sprite_set(f, e.tile_sprites, e.tile_file_name)) return;
    // The brush belongs to the set it was switched on for.
    stop_terrain_painting();
    e.terrains = {};
    if (e.tile_file_name == f.short_name) load_terrains_beside(whole_path(f));
    const std::uint8_t view = e.mode;
    e.mode = mode_none;
    show_chosen_tile(TileSide::left);
    show_chosen_tile(TileSide::right);
    // The colours come first so that an overview drawn next shows the new tiles.
    analyse_tile_colours();
    redraw_in(view);
}

void load_objects_from(const FileChoice& f) {
    EditorState& e = s();
    if (!load_sprite_set(f, e.object_sprites, e.object_file_name)) return;
    std::uint16_t count = 0;
    for (int slot = 1; slot <= sprite_slots; ++slot)
        if (e.object_sprites.filled(slot)) ++count;
    e.object_sprite_count = count;
    e.current_object = 1;
    redraw_in(e.mode);
}

void load_types_from(const FileChoice& f) {
    EditorState& e = s();
    if (f.aborted()) return;
    if (!read_type_file(f.name)) {
        beep();
        return;
    }
    clear_history(undo_history());
    mark_types_saved();
    e.type_file_path = whole_path(f);  // type_file_name stays as it was
    const auto type_of = [&e](int tile) {
        return tile >= 1 && tile <= tile_type_count ? e.tile_types[tile - 1] : 0;
    };
    set_clip_to(whole_screen);
    mouse_hide();
    draw_text(130, 171, std::to_string(type_of(e.left_tile)) + "  ");
    draw_text(130, 179, std::to_string(type_of(e.right_tile)) + "  ");
    mouse_show();
    set_clip_to(work_area);
}

FileChoice named_file(std::string_view path) {
    const std::string name(path);
    const std::size_t slash = name.rfind('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    std::string shown = base.substr(0, file_name_limit);
    // The selector's listing gives long host names their short form.
    if (base.find_first_of("*?") == std::string::npos) {
        if (const auto found = platform::find_first(name, platform::attribute_any)) shown = found->short_name;
    }
    return FileChoice{name, shown, true};
}

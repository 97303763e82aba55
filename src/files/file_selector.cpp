// The file selector on the text screen: the list, its keys and mouse, the
// filename and extension prompts on row 25, and the way back to graphics.
#include "files/file_selector.h"

#include <cctype>
#include <vector>

#include "editor/mouse_wait.h"
#include "editor/beep.h"
#include "editor/editor_state.h"
#include "editor/screen_areas.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/palette.h"
#include "platform/close_request.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "platform/timer.h"
#include "xms/screen_buffers.h"

namespace {

// The standard text colours used here.
constexpr int blue = 1, cyan = 3, red = 4, light_grey = 7, yellow = 14, white = 15;

// This is the block index handed to save_screen_to_xms and restore_screen_from_xms, so both calls
// in choose_file must use the same value.
constexpr int selector_screen_block = 1;  // the extended-memory copy of the graphics screen
constexpr int header_row = 1, first_list_row = 2, help_row = 24, prompt_row = 25;
constexpr int prompt_width = 40;
constexpr int map_name_field = 12, directory_field = 55;
// It turns mouse x into a 1-based field: x = 120 gives 120 / 52 + 1 = 3.
constexpr int group_width = 52;  // pixels of one 13-column field (the driver's x halved)
constexpr std::uint8_t key_escape = 27, key_enter = 13;

// This is the state of one selector run. run_input loops while result.name is empty, and rebuild
// asks it for a fresh listing after the mask changed.
struct Selector {
    std::string mask;
    std::string help;
    std::string title;
    std::vector<FileEntry> entries;
    int current = 0;  // 0: none
    FileChoice result;
    bool rebuild = false;
};

// Each character is cast to unsigned char before toupper, so bytes above 127 stay within its
// defined input range.
std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Entry n (from 1) sits in field (n - 1) mod 6 of row (n - 1) div 6 + 2.
void draw_entry(const Selector& s, int n, bool highlighted) {
    // For any n outside 1..size, including the current value 0 of an empty list, nothing is drawn.
    if (n < 1 || n > static_cast<int>(s.entries.size())) return;
    const FileEntry& entry = s.entries[static_cast<std::size_t>(n - 1)];
    // Directories stay yellow whether highlighted or not, so only their background shows the
    // highlight.
    const int foreground = entry.directory ? yellow : (highlighted ? white : light_grey);
    platform::set_text_colours(foreground, false, highlighted ? light_grey : blue);
    // For n = 8 the column is (7 % 6) * 13 + 1 = 14 and the row is 7 / 6 + 2 = 3.
    platform::place_text_cursor((n - 1) % selector_entries_per_row * selector_field_width + 1,
                                (n - 1) / selector_entries_per_row + first_list_row);
    platform::write_text(entry.short_name, selector_field_width);
}

// "." is one character and ".." is excepted, so both stay listed, while a name like ".cache" is
// hidden.
bool is_hidden(const std::string& name) { return name.size() > 1 && name[0] == '.' && name != ".."; }

// The entry limit counts both passes together, so files fill only what the directories left.
// Entries of the first pass are marked as directories by the flag passed in.
void add_found(Selector& s, std::string_view mask, std::uint8_t attributes, bool directories_only) {
    for (auto found = platform::find_first(mask, attributes);
         found && s.entries.size() < static_cast<std::size_t>(selector_max_entries);
         found = platform::find_next()) {
        const bool directory = (found->attribute & platform::attribute_directory) != 0;
        if (directories_only && !directory) continue;
        // The folder pass asks for folders that are not hidden, and a leading dot hides one.
        if (directories_only && is_hidden(found->name)) continue;
        s.entries.push_back(FileEntry{found->name, found->short_name, directories_only});
    }
}

void draw_frame(const Selector& s) {
    const EditorState& e = editor();
    platform::set_text_colours(red, false, cyan);
    platform::place_text_cursor(1, header_row);
    platform::write_text("Current MAP: ");
    platform::write_text(e.map_file_name, map_name_field);
    // A long directory runs on into the list, but never as far as the bottom line.
    std::string listing = "Directory listing of " + platform::get_directory() + "\\" + s.mask;
    // With 80 columns, room is 23 * 80 - 25 = 1815 characters, which is enough to wrap over the
    // list rows but stops before the help row.
    const std::size_t room = static_cast<std::size_t>((help_row - 1) * platform::text_columns - 25);
    if (listing.size() > room) listing.resize(room);
    platform::set_text_colours(white, false, cyan);
    platform::write_text(listing, directory_field);

    // Clearing rows 24 and 25 goes through a temporary window, and the full-screen window is
    // restored at once because later cursor positions are whole-screen coordinates.
    platform::set_text_window(1, help_row, platform::text_columns, prompt_row);
    platform::clear_text();
    platform::set_text_window(1, 1, platform::text_columns, platform::text_rows);
    std::string help = s.help.substr(0, platform::text_columns);
    platform::place_text_cursor(1, help_row);
    platform::write_text(help);
    const std::string title = s.title.substr(0, platform::text_columns);
    platform::set_text_colours(white, true, cyan);
    // The title is right-aligned: a 10-character title on 80 columns starts at column 71.
    platform::place_text_cursor(platform::text_columns + 1 - static_cast<int>(title.size()), help_row);
    platform::write_text(title);
}

// Lists the directories, then the files of the mask, on a fresh text screen.
void build_list(Selector& s) {
    // The flag is cleared first, so a rebuild requested during this listing is not lost.
    s.rebuild = false;
    mouse_hide();
    platform::set_text_screen();
    hide_text_cursor();
    platform::set_text_colours(light_grey, false, blue);
    platform::clear_text();
    draw_frame(s);

    s.entries.clear();
    add_found(s, "*.*", platform::attribute_directory, true);
    add_found(s, s.mask, platform::attribute_any, false);
    for (int n = 1; n <= static_cast<int>(s.entries.size()); ++n) draw_entry(s, n, false);

    mouse_set_position(160, 100);
    mouse_show();
    // An empty list leaves current at 0, which makes the highlight call below and choose_current
    // do nothing.
    s.current = s.entries.empty() ? 0 : 1;
    draw_entry(s, s.current, true);
}

void move_highlight(Selector& s, int request) {
    // A move off the list is ignored and the highlight stays. For example, up from entry 3 asks
    // for -3.
    if (request < 1 || request > static_cast<int>(s.entries.size()) || request == s.current) return;
    mouse_hide();
    draw_entry(s, s.current, false);
    draw_entry(s, request, true);
    s.current = request;
    mouse_show();
}

void open_prompt(std::string_view text) {
    // The window is columns 1 to 40 of row 25, so the cursor at (1, 1) is the start of that row.
    // The label is drawn white on red and the typed answer white on cyan.
    platform::set_text_window(1, prompt_row, prompt_width, prompt_row);
    platform::set_text_colours(white, false, red);
    platform::place_text_cursor(1, 1);
    show_text_cursor();
    platform::write_text(text);
    platform::set_text_colours(white, false, cyan);
}

void close_prompt() {
    platform::set_text_window(1, 1, platform::text_columns, platform::text_rows);
    hide_text_cursor();
}

void prompt_extension(Selector& s) {
    // It shows the current extension: mask "*.MAP" gives "MAP" through substr(2, 3).
    open_prompt("Extension (" + (s.mask.size() > 2 ? s.mask.substr(2, 3) : std::string()) + "): ");
    const std::string answer = platform::read_text_line();
    close_prompt();
    const std::string mask = extension_mask(answer);
    // An empty answer keeps the current mask and listing.
    if (mask.empty()) return;
    s.mask = mask;
    // The mask is also stored in the editor state, so the next selector of the same kind starts
    // with it.
    if (std::string* remembered = remembered_mask(s.title)) *remembered = mask;
    // The listing is rebuilt by run_input after the key is handled, not here.
    s.rebuild = true;
}

// The selector's own wait reads into a record of its own, leaving the editor's untouched.
void wait_for_release_locally() {
    MouseState released;
    wait_for_release(released, true);
}

// Enter or the right button: a file ends the selector, a directory is entered.
void choose_current(Selector& s, bool by_right_button) {
    if (s.current < 1) return;  // an empty list offers nothing to choose
    const FileEntry& entry = s.entries[static_cast<std::size_t>(s.current - 1)];
    if (!entry.directory) {
        s.result = FileChoice{entry.name, entry.short_name, true};
        return;
    }
    // A directory that cannot be entered beeps and leaves the list as it was.
    if (!platform::change_directory(entry.name)) {
        beep();
        return;
    }
    // A held right button would otherwise choose again in the new list at once.
    if (by_right_button) wait_for_release_locally();
    build_list(s);
}

// Each pass polls the mouse and keyboard, pausing between reads, until a button, a key or a close
// request arrives. The loop ends when result.name is set by a file, F1, Esc or a close.
void run_input(Selector& s) {
    const std::uint16_t pause = editor().pause();
    while (s.result.name.empty()) {
        MouseState m;
        int column_group = 0, row_index = 0;
        bool key_waiting = false;
        do {
            mouse_read(m);
            column_group = m.x / group_width + 1;
            // A pixel row y / 8 is text row y / 8 + 1, and the list begins on row 2. So y = 30
            // gives row_index 2, and with column_group 3 the request is 2 * 6 + 3 = 15.
            row_index = m.y / 8 - 1;
            platform::pause_ms(pause);
            key_waiting = platform::key_pressed();
        } while (m.buttons == 0 && !key_waiting && !platform::close_requested());
        // The key is read here and so consumed, whatever it turns out to be.
        const int key = key_waiting ? platform::read_key() : -1;  // -1: no key

        // A close leaves as Esc does.
        if (key == key_escape || platform::close_requested()) {
            s.result = FileChoice{aborted_result, aborted_result, false};
            break;
        }
        // A key of 0 means an extended key whose scan code follows, and -1 means only the mouse
        // acted.
        if (key == -1 || key == 0) {
            int request = 0;
            // The second code is always taken, so it never reads as a key of its own.
            const int code = key == 0 ? platform::read_key() : -1;
            // Cursor and function keys are ignored while a button is held.
            if (code != -1 && m.buttons == 0) {
                switch (code) {
                // Up and down move by a whole row of six entries.
                case platform::scan::up: request = s.current - 6; break;
                case platform::scan::down: request = s.current + 6; break;
                case platform::scan::left: request = s.current - 1; break;
                case platform::scan::right: request = s.current + 1; break;
                case platform::scan::f1: {
                    const std::string typed = prompt_filename();
                    // A typed name ends the selector, and its listed form is cut to 12 characters.
                    // An empty line keeps the selector open.
                    if (!typed.empty()) s.result = FileChoice{typed, typed.substr(0, file_name_limit), false};
                    break;
                }
                case platform::scan::f2: prompt_extension(s); break;
                default: break;
                }
            }
            // After F2 the old positions no longer fit the new list, so the mouse highlight is
            // skipped for this pass.
            if (s.rebuild) {
                build_list(s);
                continue;
            }
            // A left button overrides any cursor-key request of the same pass.
            if (m.buttons == 1) request = row_index * selector_entries_per_row + column_group;
            move_highlight(s, request);
        }
        // The wait for the button's release applies only when the right button alone chose the
        // entry.
        if (key == key_enter || m.buttons == 2) choose_current(s, m.buttons == 2 && key != key_enter);
    }
}

}  // namespace

// The mask is cut to mask_limit characters, five, as in "*.MAP". The graphics screen is saved
// before the text screen replaces it, then restored after the mode and palette are set again.
FileChoice choose_file(std::string_view mask, std::string_view help, std::string_view title) {
    EditorState& e = editor();
    Selector s;
    s.mask = std::string(mask.substr(0, mask_limit));
    s.help = std::string(help);
    s.title = std::string(title);

    mouse_hide();
    if (e.xms_present == 1)
        save_screen_to_xms(selector_screen_block);
    else
        save_screen_to_page(editor().backdrop_page);
    mouse_show();

    build_list(s);
    run_input(s);

    mouse_hide();
    set_vga_mode();
    set_ui_greys();
    // The editor's palette is loaded once the mode is set again, so the restored screen shows in
    // the editor's colours.
    set_palette_range(0, 255, e.palette);
    set_clip_to(whole_screen);
    if (e.xms_present == 1)
        restore_screen_from_xms(selector_screen_block);
    else
        restore_screen_from_page(editor().backdrop_page);
    // The clip is widened to the whole screen only while the saved screen is put back.
    set_clip_to(work_area);
    mouse_show();
    show_text_cursor();
    return s.result;
}

std::string select_file(std::string_view mask, std::string_view help, std::string_view title) {
    return choose_file(mask, help, title).name;
}

std::string prompt_filename() {
    open_prompt("Filename: ");
    const std::string line = upper(platform::read_text_line());
    close_prompt();
    return line;
}

std::string extension_mask(std::string_view answer) {
    if (answer.empty()) return {};
    // An answer of "tiles" gives "*.TIL", and "map" gives "*.MAP".
    return upper("*." + std::string(answer.substr(0, 3)));
}

// The first word found decides, in the order TILE, then SAVE or MAP, then OBJECT. A title with
// none of them gives nullptr, and the new mask then lasts only for this run.
std::string* remembered_mask(std::string_view title) {
    EditorState& e = editor();
    const auto has = [title](std::string_view word) { return title.find(word) != std::string_view::npos; };
    if (has("TILE")) return &e.tile_mask;
    if (has("SAVE") || has("MAP")) return &e.map_mask;
    if (has("OBJECT")) return &e.object_mask;
    return nullptr;
}

void hide_text_cursor() { platform::set_text_cursor_shape(0x20, 0); }
void show_text_cursor() { platform::set_text_cursor_shape(6, 7); }

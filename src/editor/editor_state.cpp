// The one EditorState and its start-up values.
#include "editor/editor_state.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "editor/undo_history.h"

EditorState& editor() {
    static EditorState state;
    return state;
}

void init_editor_state() {
    EditorState& s = editor();
    release_cell_buffer();
    clear_history(undo_history());  // a fresh map has nothing to take back

    // The start-up values are the member initialisers; only what start-up
    // found out before the state was made is carried over.
    EditorState fresh;
    fresh.xms_present = s.xms_present;
    fresh.mouse_present = s.mouse_present;
    fresh.loop_delay = s.loop_delay;
    fresh.start_directory = std::move(s.start_directory);
    fresh.data_file_path = std::move(s.data_file_path);
    constexpr int black_entries = 14;  // 0..13 start black
    std::copy(s.palette.begin() + 3 * black_entries, s.palette.end(),
              fresh.palette.begin() + 3 * black_entries);
    s = std::move(fresh);

    s.cell_buffer = platform::allocate(map_cell_bytes);
    s.map.cells = s.cell_buffer.get();
    std::memset(s.map.cells, untouched_cell, map_cell_bytes);
}

void release_cell_buffer() {
    EditorState& s = editor();
    if (s.map.cells == s.cell_buffer.get()) s.map.cells = nullptr;
    s.cell_buffer.reset();
}

#pragma once
// The undo history: what each editing step changed in the map, its size, the
// tile types, the object records and current_object, kept in host memory
// (never in the editor's conventional-memory budget) so it cannot starve it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "editor/editor_state.h"

// Changed cells as runs: `length` cells from byte `offset` of the cell buffer.
struct CellRun {
    std::uint16_t offset = 0;
    std::uint16_t length = 0;
};

struct TypeChange {
    std::uint8_t index = 0;  // tile number - 1
    std::uint8_t before = 0, after = 0;
};

struct ObjectChange {
    std::uint16_t index = 0;  // record number - 1
    ObjectRecord before, after;
};

// One step: only what it changed, with the values before and after.
struct UndoStep {
    std::vector<CellRun> runs;
    std::vector<std::uint8_t> cell_bytes;  // for each run in order: its cells before, then after
    std::uint16_t width_before = 0, height_before = 0;
    std::uint16_t width_after = 0, height_after = 0;
    std::vector<TypeChange> types;
    std::vector<ObjectChange> objects;
    std::uint16_t current_object_before = 0, current_object_after = 0;
    std::size_t memory = 0;  // host bytes this step holds
};

struct UndoLimits {
    std::size_t steps = 256;
    std::size_t bytes = std::size_t{64} << 20;
};

// What an undo or redo changed, so the caller knows what to draw again.
struct UndoOutcome {
    bool applied = false;  // false: nothing to undo or redo
    bool cells = false;
    bool size = false;
    bool types = false;
    bool objects = false;
    bool current_object = false;
};

struct UndoHistory {
    std::deque<UndoStep> done;     // oldest first; the last is undone first
    std::vector<UndoStep> undone;  // the last is redone first
    std::size_t memory = 0;        // host bytes held by the steps of both lists
    UndoLimits limits;

    // The state as it was when the open step began.
    bool open = false;
    std::vector<std::uint8_t> cells_before;
    std::uint16_t width_before = 0, height_before = 0;
    TypeTable types_before{};
    ObjectTable objects_before{};
    std::uint16_t current_object_before = 0;
    std::vector<CellRun> run_scratch;  // reused while a step is measured
};

// The editor's one history.
UndoHistory& undo_history();

// Notes the state a step may change; a step still open is committed first.
void begin_step(UndoHistory& history, const EditorState& state);
// Closes the open step and keeps it if it changed cells, size, types or records
// (current_object alone is no step); a kept step drops the redo steps. True when kept.
bool commit_step(UndoHistory& history, const EditorState& state);
bool step_open(const UndoHistory& history);
// Puts the state back as it was before the last step (an open step is committed first).
UndoOutcome undo_step(UndoHistory& history, EditorState& state);
// Applies the last undone step again.
UndoOutcome redo_step(UndoHistory& history, EditorState& state);
// Forgets every step, the open one included.
void clear_history(UndoHistory& history);

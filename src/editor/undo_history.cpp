/*
 * Records edits as undo steps. begin_step copies the whole cell buffer, the map size, both tables
 * and the current object into the history. commit_step compares the state with those copies and
 * keeps only the changed cell runs, with their before and after bytes side by side, and the
 * changed table entries. Undo writes the newest done step's before values and moves it to the
 * undone list; redo does the reverse. A new committed step empties the undone list, and the oldest
 * steps are dropped when the step count or the estimated bytes pass the limits.
 */
#include "editor/undo_history.h"

#include <cstring>

namespace {

// Changed cells closer than this are kept as one run: a run costs more than a few equal cells.
constexpr std::size_t run_merge_gap = 8;

// memcpy reads eight bytes from any address without an alignment or aliasing requirement.
std::uint64_t word_at(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The runs where `before` and `after` differ, equal stretches skipped a word at a time.
void find_runs(const std::uint8_t* before, const std::uint8_t* after, std::size_t count,
               std::vector<CellRun>& runs) {
    runs.clear();
    std::size_t i = 0;
    while (i < count) {
        while (i + 8 <= count && word_at(before + i) == word_at(after + i)) i += 8;
        while (i < count && before[i] == after[i]) ++i;
        // The equal-skipping loops can reach the end, in which case no run follows.
        if (i >= count) break;
        // A run keeps growing while another difference lies fewer than 8 bytes past its end.
        // Example: differences at 10, 15 and 30 give run {10,6}, because 15 is 4 past end 11. Byte
        // 30 is not reached before the gap hits 8 at 24, so it becomes run {30,1}.
        const std::size_t start = i;
        std::size_t end = i + 1;
        for (std::size_t j = end; j < count && j - end < run_merge_gap; ++j) {
            if (before[j] != after[j]) end = j + 1;
        }
        // Offsets and lengths fit 16 bits because the buffer is 64000 bytes.
        runs.push_back({static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(end - start)});
        i = end;
    }
}

// The estimate uses the vectors' capacities, so it counts reserved storage as well as the bytes in
// use.
std::size_t memory_of(const UndoStep& step) {
    return sizeof step + step.runs.capacity() * sizeof(CellRun) + step.cell_bytes.capacity() +
           step.types.capacity() * sizeof(TypeChange) + step.objects.capacity() * sizeof(ObjectChange);
}

// If there is no buffer now, or there was none when the step began, the step carries no cell runs.
void record_cells(UndoHistory& h, const EditorState& state, UndoStep& step) {
    if (state.map.cells == nullptr || h.cells_before.size() != static_cast<std::size_t>(map_cell_bytes))
        return;
    find_runs(h.cells_before.data(), state.map.cells, map_cell_bytes, h.run_scratch);
    // run_scratch is reused from commit to commit, and the step gets a copy of just the runs
    // found.
    step.runs.assign(h.run_scratch.begin(), h.run_scratch.end());
    std::size_t total = 0;
    for (const CellRun& run : step.runs) total += run.length;
    // For each run the before bytes come first and the after bytes follow, so the runs together
    // need twice their total length.
    step.cell_bytes.resize(2 * total);
    std::uint8_t* out = step.cell_bytes.data();
    for (const CellRun& run : step.runs) {
        std::memcpy(out, h.cells_before.data() + run.offset, run.length);
        std::memcpy(out + run.length, state.map.cells + run.offset, run.length);
        out += 2 * run.length;
    }
}

// Keeps only the entries that differ, each with its index and both values. shrink_to_fit trims the
// spare capacity that memory_of would otherwise count.
void record_tables(const UndoHistory& h, const EditorState& state, UndoStep& step) {
    for (std::size_t t = 0; t < state.tile_types.size(); ++t)
        if (h.types_before[t] != state.tile_types[t])
            step.types.push_back({static_cast<std::uint8_t>(t), h.types_before[t], state.tile_types[t]});
    for (std::size_t n = 0; n < state.objects.size(); ++n)
        if (h.objects_before[n] != state.objects[n])
            step.objects.push_back({static_cast<std::uint16_t>(n), h.objects_before[n], state.objects[n]});
    step.types.shrink_to_fit();
    step.objects.shrink_to_fit();
}

bool size_changed(const UndoStep& step) {
    return step.width_before != step.width_after || step.height_before != step.height_after;
}

// Writes the values of one side of the step (before for undo, after for redo) into the state.
UndoOutcome apply(const UndoStep& step, EditorState& state, bool before) {
    UndoOutcome outcome;
    outcome.applied = true;
    // Without a cell buffer the runs are skipped and the outcome reports no cell change.
    if (state.map.cells != nullptr) {
        const std::uint8_t* bytes = step.cell_bytes.data();
        for (const CellRun& run : step.runs) {
            // Undo takes the first half of each pair and redo takes the second.
            std::memcpy(state.map.cells + run.offset, before ? bytes : bytes + run.length, run.length);
            bytes += 2 * run.length;
        }
        outcome.cells = !step.runs.empty();
    }
    if (size_changed(step)) {
        state.map.width = before ? step.width_before : step.width_after;
        state.map.height = before ? step.height_before : step.height_after;
        outcome.size = true;
    }
    for (const TypeChange& change : step.types)
        state.tile_types[change.index] = before ? change.before : change.after;
    outcome.types = !step.types.empty();
    for (const ObjectChange& change : step.objects)
        state.objects[change.index] = before ? change.before : change.after;
    outcome.objects = !step.objects.empty();
    // The current object is written back only when the step recorded a change to it.
    if (step.current_object_before != step.current_object_after) {
        state.current_object = before ? step.current_object_before : step.current_object_after;
        outcome.current_object = true;
    }
    return outcome;
}

// The memory of the dropped redo steps is subtracted so the history total stays right.
void drop_redo_steps(UndoHistory& h) {
    for (const UndoStep& step : h.undone) h.memory -= step.memory;
    h.undone.clear();
}

// The oldest steps go first; the newest step is always kept.
void keep_within_limits(UndoHistory& h) {
    // The step count and byte total are checked after every push, and at least one step is always
    // left.
    while (h.done.size() > 1 && (h.done.size() > h.limits.steps || h.memory > h.limits.bytes)) {
        h.memory -= h.done.front().memory;
        h.done.pop_front();
    }
}

}  // namespace

UndoHistory& undo_history() {
    static UndoHistory history;
    return history;
}

// An open step is committed first, so steps never nest. A missing buffer leaves cells_before
// empty, and record_cells then skips the cells.
void begin_step(UndoHistory& h, const EditorState& state) {
    if (h.open) commit_step(h, state);
    h.open = true;
    if (state.map.cells != nullptr) {
        h.cells_before.resize(map_cell_bytes);
        std::memcpy(h.cells_before.data(), state.map.cells, map_cell_bytes);
    } else {
        h.cells_before.clear();
    }
    h.width_before = state.map.width;
    h.height_before = state.map.height;
    h.types_before = state.tile_types;
    h.objects_before = state.objects;
    h.current_object_before = state.current_object;
}

// Returns false when no step is open or nothing changed, and true once a step is pushed.
bool commit_step(UndoHistory& h, const EditorState& state) {
    if (!h.open) return false;
    h.open = false;
    UndoStep step;
    record_cells(h, state, step);
    step.width_before = h.width_before;
    step.height_before = h.height_before;
    step.width_after = state.map.width;
    step.height_after = state.map.height;
    record_tables(h, state, step);
    step.current_object_before = h.current_object_before;
    step.current_object_after = state.current_object;
    // A change of the current object alone does not make a step.
    if (step.runs.empty() && !size_changed(step) && step.types.empty() && step.objects.empty()) return false;

    // Redo steps are dropped only for a real change, so an empty commit leaves redo available.
    drop_redo_steps(h);
    step.memory = memory_of(step);
    h.memory += step.memory;
    h.done.push_back(std::move(step));
    keep_within_limits(h);
    return true;
}

bool step_open(const UndoHistory& h) { return h.open; }

// Any open step is committed first, so pending edits are what gets undone. With nothing done, a
// default outcome is returned.
UndoOutcome undo_step(UndoHistory& h, EditorState& state) {
    if (h.open) commit_step(h, state);
    if (h.done.empty()) return {};
    UndoStep step = std::move(h.done.back());
    h.done.pop_back();
    const UndoOutcome outcome = apply(step, state, true);
    h.undone.push_back(std::move(step));
    return outcome;
}

// Any open step is committed first; as that commit drops the redo list when something changed,
// redo then finds nothing.
UndoOutcome redo_step(UndoHistory& h, EditorState& state) {
    if (h.open) commit_step(h, state);
    if (h.undone.empty()) return {};
    UndoStep step = std::move(h.undone.back());
    h.undone.pop_back();
    const UndoOutcome outcome = apply(step, state, false);
    h.done.push_back(std::move(step));
    return outcome;
}

// Drops both lists, the memory total and any open step; the limits and the scratch buffers are
// left as they are.
void clear_history(UndoHistory& h) {
    h.done.clear();
    h.undone.clear();
    h.memory = 0;
    h.open = false;
}

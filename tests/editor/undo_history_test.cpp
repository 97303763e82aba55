// The undo history over a state of its own: steps as changes, undo and redo in
// order, the redo steps dropped by a new step, the oldest dropped at the limits.
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editor_state.h"
#include "editor/undo_history.h"

namespace {

// A map of untouched cells, no types, no records, in memory of the test's own.
struct Scene {
    // The scene owns its cells in a vector declared before state, so the buffer outlives state and
    // no platform memory is used.
    std::vector<std::uint8_t> cells = std::vector<std::uint8_t>(map_cell_bytes, untouched_cell);
    EditorState state;
    UndoHistory history;

    Scene() {
        state.map.cells = cells.data();
        // The map takes the largest size, 320 x 200, which later tests expect back after an undo.
        state.map.width = map_max_width;
        state.map.height = map_max_height;
        // current_object starts at 1, the value an undone object placement returns to.
        state.current_object = 1;
    }

    // One step that paints `tile` into the cells of row `row`, columns first..last.
    void stroke(int row, int first, int last, std::uint8_t tile) {
        // begin_step records the state before the change and commit_step compares against it, so
        // the painting must happen between the two calls.
        begin_step(history, state);
        for (int c = first; c <= last; ++c) state.map.cell(c, row) = tile;
        commit_step(history, state);
    }
};

// Mixing in Scene lets each test use history, state and stroke directly; WhatMakesAStep still
// builds its own Scene for each case.
struct UndoFixture : ::testing::Test, Scene {};

// The fields a step may change, compared as a whole.
struct Document {
    std::vector<std::uint8_t> cells;
    std::uint16_t width, height;
    TypeTable types;
    // The four fields of every record are laid end to end, so a single vector comparison covers
    // all of them.
    std::vector<std::uint16_t> records;  // every field of every record
    std::uint16_t current_object;

    explicit Document(const EditorState& s)
        : cells(s.map.cells, s.map.cells + map_cell_bytes),
          width(s.map.width),
          height(s.map.height),
          types(s.tile_types),
          current_object(s.current_object) {
        for (const ObjectRecord& r : s.objects)
            records.insert(records.end(), {r.enabled, r.world_x, r.world_y, r.image});
    }
    bool operator==(const Document&) const = default;
};

// Trace: two undos take back the row-2 stroke and then the 5..15 stroke, leaving only 5 in columns
// 1..10. One redo repaints 6 over columns 5..15 and keeps column 4 at 5, while row 2 stays
// untouched.
TEST_F(UndoFixture, ThreeStrokesTwoUndosOneRedo) {
    stroke(1, 1, 10, 5);
    stroke(1, 5, 15, 6);  // over part of the first
    stroke(2, 1, 320, 7);
    ASSERT_EQ(history.done.size(), 3u);

    // The outcome reports which parts changed; the first undo restores cells.
    EXPECT_TRUE(undo_step(history, state).cells);
    EXPECT_TRUE(undo_step(history, state).applied);
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(state.map.cell(c, 1), 5) << c;
    for (int c = 11; c <= 320; ++c) EXPECT_EQ(state.map.cell(c, 1), untouched_cell) << c;
    for (int c = 1; c <= 320; ++c) EXPECT_EQ(state.map.cell(c, 2), untouched_cell) << c;

    EXPECT_TRUE(redo_step(history, state).applied);
    EXPECT_EQ(state.map.cell(5, 1), 6);
    EXPECT_EQ(state.map.cell(15, 1), 6);
    EXPECT_EQ(state.map.cell(4, 1), 5);
    EXPECT_EQ(state.map.cell(1, 2), untouched_cell);

    // A new step drops what was left to redo.
    stroke(3, 1, 1, 8);
    // The new stroke dropped the row-2 step that was waiting to be redone, so row 2 stays
    // untouched.
    EXPECT_FALSE(redo_step(history, state).applied);
    EXPECT_EQ(state.map.cell(1, 2), untouched_cell);
}

TEST_F(UndoFixture, NothingToUndoOrRedo) {
    EXPECT_FALSE(undo_step(history, state).applied);
    EXPECT_FALSE(redo_step(history, state).applied);
    stroke(1, 1, 1, 3);
    EXPECT_FALSE(redo_step(history, state).applied);
    EXPECT_TRUE(undo_step(history, state).applied);
    EXPECT_FALSE(undo_step(history, state).applied);
}

// commit_step returns whether a step was kept. Writing a value a cell already holds, or changing
// current_object alone, keeps nothing, but a cell outside the current width does count, because
// the whole buffer is compared.
TEST_F(UndoFixture, WhatMakesAStep) {
    struct Case {
        const char* what;
        void (*change)(EditorState&);
        bool kept;
    };
    const Case cases[] = {
        {"nothing", [](EditorState&) {}, false},
        {"a cell painted with what it holds", [](EditorState& s) { s.map.cell(3, 3) = untouched_cell; },
         false},
        {"current_object alone", [](EditorState& s) { s.current_object = 9; }, false},
        {"a cell", [](EditorState& s) { s.map.cell(320, 200) = 1; }, true},
        {"a cell outside the map's size",
         [](EditorState& s) { s.map.width = 20, s.map.cell(300, 1) = 1, s.map.width = 320; }, true},
        {"the width", [](EditorState& s) { s.map.width = 20; }, true},
        {"the height", [](EditorState& s) { s.map.height = 10; }, true},
        {"a tile type", [](EditorState& s) { s.tile_types[199] = 4; }, true},
        {"a record's enabled only", [](EditorState& s) { s.objects[999].enabled = 1; }, true},
        {"a record",
         [](EditorState& s) {
             s.objects[0] = {1, 32, 16, 3};
         },
         true},
    };
    for (const Case& c : cases) {
        // A fresh Scene for each case keeps one case's kept step out of the next case's history.
        Scene f;
        const Document before(f.state);
        begin_step(f.history, f.state);
        c.change(f.state);
        EXPECT_EQ(commit_step(f.history, f.state), c.kept) << c.what;
        // A commit closes the step whether or not it was kept.
        EXPECT_FALSE(step_open(f.history)) << c.what;
        if (!c.kept) continue;
        const Document after(f.state);
        EXPECT_TRUE(undo_step(f.history, f.state).applied) << c.what;
        // An undo must restore the state from before the change, every field of it, and the redo
        // must restore the state after.
        EXPECT_TRUE(Document(f.state) == before) << c.what;
        EXPECT_TRUE(redo_step(f.history, f.state).applied) << c.what;
        EXPECT_TRUE(Document(f.state) == after) << c.what;
    }
}

TEST_F(UndoFixture, ObjectPlacedAndTakenBackWithItsRecordNumber) {
    begin_step(history, state);
    state.objects[0] = {1, 32, 16, 1};
    state.current_object = 2;
    commit_step(history, state);

    // Undoing the placement restores the record and current_object together, and reports no cell
    // change.
    const UndoOutcome undone = undo_step(history, state);
    EXPECT_TRUE(undone.objects);
    EXPECT_TRUE(undone.current_object);
    EXPECT_FALSE(undone.cells);
    EXPECT_EQ(state.objects[0].image, 0);
    EXPECT_EQ(state.objects[0].enabled, 0);
    EXPECT_EQ(state.current_object, 1);

    redo_step(history, state);
    EXPECT_EQ(state.objects[0].world_x, 32);
    EXPECT_EQ(state.current_object, 2);
}

// current_object was changed outside any step, so undoing the stroke leaves it at 7 and does not
// report it.
TEST_F(UndoFixture, AStepLeavesCurrentObjectAloneWhenItDidNotChangeIt) {
    stroke(1, 1, 4, 9);
    state.current_object = 7;  // chosen in the object menu without changing a record
    const UndoOutcome outcome = undo_step(history, state);
    EXPECT_FALSE(outcome.current_object);
    EXPECT_EQ(state.current_object, 7);
}

// The cell at (300, 150) lies outside 100 x 50. Shrinking and undoing change only the size, so the
// cell keeps its 42 throughout and no cell change is reported.
TEST_F(UndoFixture, SizeUndoneWithTheCellsBeyondItKept) {
    state.map.cell(300, 150) = 42;
    begin_step(history, state);
    state.map.width = 100;
    state.map.height = 50;
    commit_step(history, state);
    const UndoOutcome outcome = undo_step(history, state);
    EXPECT_TRUE(outcome.size);
    EXPECT_FALSE(outcome.cells);
    EXPECT_EQ(state.map.width, 320);
    EXPECT_EQ(state.map.height, 200);
    EXPECT_EQ(state.map.cell(300, 150), 42);
}

// Changed cells are kept as runs rather than as a copy of the map, and cells close together share
// one run.
TEST_F(UndoFixture, ChangedCellsAreKeptAsRunsNotCopies) {
    begin_step(history, state);
    for (int c = 10; c <= 19; ++c) state.map.cell(c, 5) = 1;
    state.map.cell(22, 5) = 1;  // a gap of two: one run
    state.map.cell(100, 5) = 1;
    state.map.cell(1, 200) = 1;
    commit_step(history, state);
    const UndoStep& step = history.done.back();
    ASSERT_EQ(step.runs.size(), 3u);
    // Columns 10..22 of row 5 become one run, because the gap at 20 and 21 is only two cells wide.
    // Its offset is row 4 times map_stride plus column 9 (counted from 0), and its length is 13;
    // column 100 and cell (1, 200) make the other two runs.
    EXPECT_EQ(step.runs[0].offset, 4 * map_stride + 9);
    EXPECT_EQ(step.runs[0].length, 13);
    EXPECT_EQ(step.runs[2].offset, 199 * map_stride);
    // Each cell in a run keeps two bytes, its value before and its value after: 2 x (13 + 1 + 1) =
    // 30.
    EXPECT_EQ(step.cell_bytes.size(), 2u * (13 + 1 + 1));
    // Under 1024 bytes, far below the 64000 a full copy of the cells would take.
    EXPECT_LT(step.memory, 1024u);
}

// A second begin_step commits the open step first. The undo then commits the second step and takes
// it back, so the cell at (2, 1) is untouched again, (1, 1) keeps 1, and one step remains.
TEST_F(UndoFixture, AnOpenStepIsCommittedBeforeTheNextBeginsOrAnUndo) {
    begin_step(history, state);
    state.map.cell(1, 1) = 1;
    begin_step(history, state);  // the first is kept as a step of its own
    state.map.cell(2, 1) = 2;
    EXPECT_TRUE(step_open(history));
    EXPECT_TRUE(undo_step(history, state).applied);
    EXPECT_FALSE(step_open(history));
    EXPECT_EQ(state.map.cell(2, 1), untouched_cell);
    EXPECT_EQ(state.map.cell(1, 1), 1);
    EXPECT_EQ(history.done.size(), 1u);
}

// Clearing drops the steps done, the steps to redo and the open step, and it sets memory to 0, but
// it does not roll back the state: the cell at (9, 9) keeps its 9.
TEST_F(UndoFixture, ClearForgetsEveryStepAndTheOpenOne) {
    stroke(1, 1, 3, 4);
    stroke(1, 1, 3, 5);
    undo_step(history, state);
    begin_step(history, state);
    state.map.cell(9, 9) = 9;
    clear_history(history);
    EXPECT_FALSE(step_open(history));
    EXPECT_FALSE(commit_step(history, state));
    EXPECT_FALSE(undo_step(history, state).applied);
    EXPECT_FALSE(redo_step(history, state).applied);
    EXPECT_EQ(history.memory, 0u);
    EXPECT_EQ(state.map.cell(9, 9), 9);
}

// 300 one-cell strokes against a limit of 256 steps: the oldest 44 steps are dropped. Their cells
// stay painted, so after all 256 undos column 44 holds 1 and column 45 is untouched.
TEST_F(UndoFixture, TheOldestStepsGoAtTheStepLimit) {
    EXPECT_GE(history.limits.steps, 256u);
    EXPECT_GE(history.limits.bytes, std::size_t{64} << 20);
    for (int n = 1; n <= 300; ++n) stroke(1, n, n, 1);
    EXPECT_EQ(history.done.size(), history.limits.steps);
    int undone = 0;
    while (undo_step(history, state).applied) ++undone;
    EXPECT_EQ(undone, 256);
    // The first 44 strokes stay: their steps were dropped.
    EXPECT_EQ(state.map.cell(44, 1), 1);
    EXPECT_EQ(state.map.cell(45, 1), untouched_cell);
    EXPECT_EQ(state.map.cell(300, 1), untouched_cell);
}

// With a limit of 4000 bytes, ten full-row strokes cannot all be kept. memory must stay within the
// limit and equal the sum of the memory of each step kept.
TEST_F(UndoFixture, TheOldestStepsGoAtTheMemoryLimit) {
    history.limits.bytes = 4000;
    for (int n = 1; n <= 10; ++n) stroke(n, 1, 320, static_cast<std::uint8_t>(n));  // about 700 bytes each
    EXPECT_LT(history.done.size(), 10u);
    EXPECT_LE(history.memory, history.limits.bytes);
    std::size_t total = 0;
    for (const UndoStep& step : history.done) total += step.memory;
    EXPECT_EQ(total, history.memory);
    while (undo_step(history, state).applied) {
    }
    // Row 1's step was dropped, so it stays painted after everything left has been undone.
    EXPECT_EQ(state.map.cell(1, 1), 1);  // the oldest stays done
    EXPECT_EQ(state.map.cell(1, 10), untouched_cell);
}

// Many steps of every kind, undone to the start and redone to the end.
TEST_F(UndoFixture, EveryStepUndoneAndRedoneGivesBackEachStateExactly) {
    // A fixed seed makes the same 120 steps on every run. That is fewer than the 256-step limit,
    // and even full-buffer steps of about 128000 bytes stay far below the byte limit, so no step
    // is dropped and the walk reaches states[0].
    std::mt19937 random(11);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<Document> states{Document(state)};
    for (int n = 0; n < 120; ++n) {
        begin_step(history, state);
        switch (pick(0, 4)) {
        case 0:
            for (int k = pick(1, 400); k > 0; --k)
                state.map.cell(pick(1, 320), pick(1, 200)) = static_cast<std::uint8_t>(pick(0, 255));
            break;
        case 1:
            state.map.width = static_cast<std::uint16_t>(pick(20, 320));
            state.map.height = static_cast<std::uint16_t>(pick(10, 200));
            break;
        case 2: state.tile_types[pick(0, 199)] = static_cast<std::uint8_t>(pick(0, 200)); break;
        case 3:
            state.objects[pick(0, 999)] = {
                static_cast<std::uint8_t>(pick(0, 1)), static_cast<std::uint16_t>(pick(0, 5120)),
                static_cast<std::uint16_t>(pick(0, 3200)), static_cast<std::uint16_t>(pick(1, 1000))};
            state.current_object = static_cast<std::uint16_t>(pick(1, 1000));
            break;
        // Fills the whole cell buffer, cells beyond the map size included, with one value.
        default: std::memset(state.map.cells, pick(0, 255), map_cell_bytes); break;
        }
        // A step that changed nothing is not kept, so only the states of kept steps are recorded,
        // one for each undo.
        if (commit_step(history, state)) states.push_back(Document(state));
    }
    // Undo walks back through every recorded state to the first; the redo loop below then walks
    // forward to the last.
    for (std::size_t n = states.size() - 1; n > 0; --n) {
        ASSERT_TRUE(undo_step(history, state).applied);
        ASSERT_TRUE(Document(state) == states[n - 1]) << n;
    }
    EXPECT_FALSE(undo_step(history, state).applied);
    for (std::size_t n = 1; n < states.size(); ++n) {
        ASSERT_TRUE(redo_step(history, state).applied);
        ASSERT_TRUE(Document(state) == states[n]) << n;
    }
}

}  // namespace

// The model against what was last loaded or saved: any change of size, cell,
// type or object counts, and putting the value back counts as no change.
#include "editor/saved_snapshot.h"

#include <gtest/gtest.h>

#include <functional>

#include "editor/editor_state.h"
#include "support/platform_fixture.h"

namespace {

// Each test starts from a fresh EditorState whose 64 x 40 map is marked as saved, so the model
// begins unchanged; TearDown gives back the cell buffer that init_editor_state took before the
// platform fixture ends.
class SavedSnapshot : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        editor() = EditorState{};
        init_editor_state();
        EditorState& e = editor();
        e.map.width = 64;
        e.map.height = 40;
        // The map is marked saved only after the size is set, so 64 x 40 is the baseline that
        // every later change is measured against.
        mark_map_saved();
    }
    void TearDown() override {
        release_cell_buffer();
        PlatformTest::TearDown();
    }
};

// An edit pairs a change with the exact change that reverses it, and its name labels the failure.
struct Edit {
    const char* name;
    std::function<void(EditorState&)> change;
    std::function<void(EditorState&)> undo;
};

TEST_F(SavedSnapshot, EveryPartOfTheFileCountsAndAnUndoneEditDoesNot) {
    // Each edit sits at an edge of what is compared: cell (64, 40) is the last cell inside a 64 x
    // 40 map, 65 is one column too wide, and 199 and 1000 are high indices of their tables.
    const Edit edits[] = {
        {"cell", [](EditorState& e) { e.map.cell(64, 40) = 7; },
         [](EditorState& e) { e.map.cell(64, 40) = untouched_cell; }},
        {"width", [](EditorState& e) { e.map.width = 65; }, [](EditorState& e) { e.map.width = 64; }},
        {"height", [](EditorState& e) { e.map.height = 10; }, [](EditorState& e) { e.map.height = 40; }},
        {"type", [](EditorState& e) { e.tile_types[199] = 3; },
         [](EditorState& e) { e.tile_types[199] = 0; }},
        {"object", [](EditorState& e) { e.object(1000).world_y = 5; },
         [](EditorState& e) { e.object(1000).world_y = 0; }},
    };
    EditorState& e = editor();
    EXPECT_FALSE(model_changed_since_saved());
    for (const Edit& edit : edits) {
        edit.change(e);
        EXPECT_TRUE(model_changed_since_saved()) << edit.name;
        edit.undo(e);
        EXPECT_FALSE(model_changed_since_saved()) << edit.name;
    }
    // A cell outside the map is in no file.
    e.map.cell(65, 1) = 9;
    // Column 65 lies one past the width of 64, so the write is not compared.
    EXPECT_FALSE(model_changed_since_saved());
}

TEST_F(SavedSnapshot, SavingTypesKeepsTheMapChangesAndSavingTheMapKeepsAll) {
    EditorState& e = editor();
    e.map.cell(1, 1) = 5;
    e.tile_types[0] = 2;
    // Marking the types saved leaves the cell change still pending, because the cell only reaches
    // a file when the map is saved.
    mark_types_saved();
    EXPECT_TRUE(model_changed_since_saved()) << "the cell is in no file yet";
    // Saving the map clears every pending change, the types' included.
    mark_map_saved();
    EXPECT_FALSE(model_changed_since_saved());
    e.tile_types[0] = 4;
    EXPECT_TRUE(model_changed_since_saved());
    mark_types_saved();
    EXPECT_FALSE(model_changed_since_saved());
}

}  // namespace

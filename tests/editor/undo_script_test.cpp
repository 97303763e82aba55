// Undo and redo through the real editor: the runner scripts kept beside this test.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/headless_run.h"

namespace {

std::string bytes_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<std::vector<std::string>> with_and_without_xms = {{}, {"--no-xms"}};

TEST(UndoScript, StrokesAndATypeEditUndoneAndRedoneAndTheHistoryGoneAfterALoad) {
    const std::string text = read_source_script("tests/editor/undo_strokes_script.txt");
    ASSERT_FALSE(text.empty());
    for (const auto& options : with_and_without_xms) {
        HeadlessFolder folder;
        folder.copy_data();
        const HeadlessResult result = folder.run(text, options);
        EXPECT_EQ(result.exit_code, 0) << result.err;
    }
}

// A map saved after the run must be the sample map it started from, byte for byte.
void expect_sample_map_saved(const HeadlessFolder& folder) {
    const std::string saved = bytes_of(folder.path() / "UNDONE.ZMP");
    EXPECT_FALSE(saved.empty());
    EXPECT_TRUE(saved == bytes_of(folder.path() / "DEMO.ZMP")) << "UNDONE.ZMP differs from DEMO.ZMP";
}

// The drawing editor needs extended memory.
TEST(UndoScript, AFloodFillUndoneInMapModeGivesBackEveryCell) {
    const std::string text = read_source_script("tests/editor/undo_fill_script.txt");
    ASSERT_FALSE(text.empty());
    HeadlessFolder folder;
    folder.copy_data();
    const HeadlessResult result = folder.run(text);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    expect_sample_map_saved(folder);
}

TEST(UndoScript, ASizeChangeUndoneGivesBackWidthHeightAndOverview) {
    const std::string text = read_source_script("tests/editor/undo_size_script.txt");
    ASSERT_FALSE(text.empty());
    for (const auto& options : with_and_without_xms) {
        HeadlessFolder folder;
        folder.copy_data();
        const HeadlessResult result = folder.run(text, options);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        expect_sample_map_saved(folder);
    }
}

TEST(UndoScript, APlacedObjectAndAUseOfTheMenuUndoneAndRedone) {
    const std::string text = read_source_script("tests/editor/undo_objects_script.txt");
    ASSERT_FALSE(text.empty());
    for (const auto& options : with_and_without_xms) {
        HeadlessFolder folder;
        folder.copy_data();
        const HeadlessResult result = folder.run(text, options);
        EXPECT_EQ(result.exit_code, 0) << result.err;
    }
}

}  // namespace

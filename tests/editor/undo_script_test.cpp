// Undo and redo through the real editor: the runner scripts kept beside this test.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/headless_run.h"

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, which is
// why the test checks that UNDONE.ZMP is not empty before comparing it.
std::string bytes_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One script to run. also_without_xms adds a second run with --no-xms. saves_the_sample makes the
// test compare the saved UNDONE.ZMP byte for byte with DEMO.ZMP.
struct UndoScriptCase {
    const char* name;
    const char* script;
    bool also_without_xms;  // the drawing editor needs extended memory
    bool saves_the_sample;  // the script ends by saving UNDONE.ZMP, which must equal DEMO.ZMP
};

const UndoScriptCase undo_scripts[] = {
    {"StrokesAndATypeEditUndoneAndRedoneAndTheHistoryGoneAfterALoad", "tests/editor/undo_strokes_script.txt",
     true, false},
    {"AFloodFillUndoneInMapModeGivesBackEveryCell", "tests/editor/undo_fill_script.txt", false, true},
    {"ASizeChangeUndoneGivesBackWidthHeightAndOverview", "tests/editor/undo_size_script.txt", true, true},
    {"APlacedObjectAndAUseOfTheMenuUndoneAndRedone", "tests/editor/undo_objects_script.txt", true, false},
};

class UndoScript : public ::testing::TestWithParam<UndoScriptCase> {};

TEST_P(UndoScript, RunsToTheEnd) {
    const UndoScriptCase& c = GetParam();
    // Starts with one empty option list, which is the default run. A second list with --no-xms is
    // added only when the case asks for it.
    std::vector<std::vector<std::string>> runs = {{}};
    if (c.also_without_xms) runs.push_back({"--no-xms"});
    for (const auto& options : runs) {
        // Each run gets a fresh folder with the data copied in, so the --no-xms run never sees an
        // UNDONE.ZMP left by the first run.
        HeadlessFolder folder;
        folder.copy_data();
        const HeadlessResult result = folder.run_source_script(c.script, options);
        // On a nonzero exit, the runner's error output is printed with the failure.
        EXPECT_EQ(result.exit_code, 0) << result.err;
        if (c.saves_the_sample) {
            const std::string saved = bytes_of(folder.path() / "UNDONE.ZMP");
            EXPECT_FALSE(saved.empty());
            EXPECT_TRUE(saved == bytes_of(folder.path() / "DEMO.ZMP")) << "UNDONE.ZMP differs from DEMO.ZMP";
        }
    }
}

// Each test takes its case's name, so a failure names the script it came from.
INSTANTIATE_TEST_SUITE_P(Scripts, UndoScript, ::testing::ValuesIn(undo_scripts),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace

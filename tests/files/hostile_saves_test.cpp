// The editor's SAVE of a map and of a type file against outputs it must not
// destroy: the same table of planted outputs the tool is run against.
#include <gtest/gtest.h>

#include <vector>

#include "editor/editor_state.h"
#include "files/map_file.h"
#include "support/hostile_outputs.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class HostileSaveTest : public ::testing::Test {
protected:
    // Points the editor's map at a local buffer of map_cell_bytes bytes of 7, sized 20 by 10.
    // TearDown puts the saved pointer back before the buffer goes.
    void SetUp() override {
        saved_cells_ = editor().map.cells;
        cells_.assign(map_cell_bytes, 7);
        editor().map.cells = cells_.data();
        editor().map.width = 20;
        editor().map.height = 10;
    }
    void TearDown() override { editor().map.cells = saved_cells_; }

private:
    std::uint8_t* saved_cells_ = nullptr;
    std::vector<std::uint8_t> cells_;
};

TEST_F(HostileSaveTest, MapAndTypeSavesRefuseOrWriteWithoutHarm) {
    const std::pair<const char*, bool (*)(std::string_view)> saves[] = {{"map", write_map_file},
                                                                        {"types", write_type_file}};
    for (const auto& [kind, save] : saves) {
        for (const hostile::Output& hostile : hostile::outputs()) {
            SCOPED_TRACE(std::string(kind) + ", " + hostile.name);
            TempFolder folder{"tess-save"};
            const fs::path out = folder / "OUT.ZMP";
            // A case whose output cannot be planted here is skipped.
            if (!hostile.plant(out)) continue;
            const std::set<std::string> before = hostile::names_in(folder.path());
            EXPECT_EQ(save(out.string()), !*hostile.reason);
            hostile.check(out);
            // Apart from OUT.ZMP itself, the save may leave no new name in the folder.
            hostile::expect_nothing_new(folder.path(), before, {"OUT.ZMP"});
        }
    }
}

TEST_F(HostileSaveTest, ATypedNameStillReplacesTheFileOfAnyCase) {
    TempFolder folder{"tess-save"};
    EnteredFolder entered{folder.path()};
    folder.write("DEMO.ZMP", "old");
    // A lower-case typed name replaces the existing upper-case file instead of adding a second
    // one.
    ASSERT_TRUE(write_map_file("demo.zmp"));
    EXPECT_EQ(hostile::names_in(folder.path()), std::set<std::string>{"DEMO.ZMP"});
    EXPECT_EQ(folder.read("DEMO.ZMP").size(), map_file_bytes().size());
}

}  // namespace

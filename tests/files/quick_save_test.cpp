// Ctrl+S saves the map where it was last loaded from or saved to, and the
// types to a file of their own only when they have one apart from the map;
// through the real headless runner with the sample data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/headless_run.h"

namespace fs = std::filesystem;

namespace {

std::string click(int x, int y) {
    return "mouse " + std::to_string(x) + " " + std::to_string(y) + " 1\npolls 2\nmouse " +
           std::to_string(x) + " " + std::to_string(y) + " 0\npolls 4\n";
}
std::string load_types_typed(const std::string& name) {
    return click(70, 180) + click(160, 138) + "key F1\ntype " + name + "\nkey Enter\npolls 20\n";
}
// The type of the left tile (tile 1) typed into the tile-type box.
std::string set_left_type(int type) {
    return click(120, 172) + "type " + std::to_string(type) + "\nkey Enter\npolls 10\n";
}
// Paints the left tile into PLOT cell (3, 3), map cell (25, 18) of the sample map opened in its middle.
const std::string paint = "mouse 40 40 0\npolls 2\nmouse 40 40 1\npolls 3\nmouse 40 40 0\npolls 3\n";
const std::string quick_save = "key Ctrl+S\npolls 10\n";
const std::string quit = "key F10\npolls 20\n";
const std::vector<std::string> sample_map = {"--fast",    "--arg", "--tiles", "--arg",
                                             "TILES.SPR", "--arg", "DEMO.ZMP"};

std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sample map is 64 x 40: the types follow its 6 + 2560 bytes.
constexpr std::size_t map_types_at = 6 + 64 * 40;
constexpr std::size_t painted_cell_at = 6 + 17 * 64 + 24;

TEST(QuickSave, WritesTheMapWhereItWasLoadedAndNeverTypesOverIt) {
    HeadlessFolder folder;
    folder.copy_data();
    const std::string before = bytes_of(folder.path() / "DEMO.ZMP");
    const HeadlessResult result =
        folder.run("polls 50\n" + paint + "expect cell 25 18 1\n" + set_left_type(42) +
                       "expect state tile_types[1] 42\n" + quick_save + "expect video 13\n" + quit,
                   sample_map);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const std::string after = bytes_of(folder.path() / "DEMO.ZMP");
    ASSERT_EQ(after.size(), before.size()) << "the map file is no longer a map of the same size";
    EXPECT_EQ(static_cast<unsigned char>(after[painted_cell_at]), 1);
    EXPECT_EQ(static_cast<unsigned char>(after[map_types_at]), 42);
    EXPECT_EQ(after.substr(0, 6), before.substr(0, 6));
    EXPECT_EQ(bytes_of(folder.path() / "DEMO.TYP"), bytes_of(fs::path(TESS_DATA_DIR) / "DEMO.TYP"));
    // Nothing was left to keep at the exit.
    EXPECT_EQ(result.out.find("Unsaved work"), std::string::npos) << result.out;
}

// A map saved under a new name: the types stay with the map, and the file the
// map was loaded from is left as it was.
TEST(QuickSave, AfterSavingUnderANewNameWritesOnlyThatMap) {
    HeadlessFolder folder;
    folder.copy_data();
    const std::string before = bytes_of(folder.path() / "DEMO.ZMP");
    const HeadlessResult result =
        folder.run("polls 50\n" + click(70, 195) + click(160, 114) +
                       "key F1\ntype copy.zmp\nkey Enter\npolls 20\n" + set_left_type(42) + quick_save + quit,
                   sample_map);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(bytes_of(folder.path() / "DEMO.ZMP"), before);
    const std::string copy = bytes_of(folder.path() / "COPY.ZMP");
    ASSERT_EQ(copy.size(), before.size());
    EXPECT_EQ(copy[map_types_at], 42);
}

TEST(QuickSave, WritesTypesOfTheirOwnToTheirFileToo) {
    HeadlessFolder folder;
    folder.copy_data();
    std::ofstream(folder.path() / "SEVENS.TYP", std::ios::binary) << std::string(200, '\7');
    const HeadlessResult result = folder.run(
        "polls 50\n" + load_types_typed("sevens.typ") + set_left_type(42) + quick_save + quit, sample_map);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const std::string types = bytes_of(folder.path() / "SEVENS.TYP");
    ASSERT_EQ(types.size(), 200u);
    EXPECT_EQ(types[0], 42);
    EXPECT_EQ(types[1], 7);
    const std::string map = bytes_of(folder.path() / "DEMO.ZMP");
    ASSERT_GT(map.size(), map_types_at);
    EXPECT_EQ(map[map_types_at], 42);
}

TEST(QuickSave, WithoutAMapFileItAsksForANameOnceThenSavesThere) {
    HeadlessFolder folder;
    folder.copy_data();
    const HeadlessResult result =
        folder.run("polls 50\n" + quick_save + "expect video 3\nexpect text 24 Select MAP FILE to SAVE\n" +
                       "key F1\ntype first_map.zmp\nkey Enter\npolls 20\nexpect video 13\n" +
                       "expect state map_file_name FIRST_MAP.ZM\n" + click(250, 3) + paint + quick_save +
                       "expect video 13\n" + quit,
                   {"--fast", "--arg", "--tiles", "--arg", "TILES.SPR"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const std::string map = bytes_of(folder.path() / "FIRST_MAP.ZMP");
    ASSERT_EQ(map.size(), 6u + 320 * 200 + 200 + 2);
    // PLOT shows the default map from its top left: cell (3, 3).
    EXPECT_EQ(static_cast<unsigned char>(map[6 + 2 * 320 + 2]), 1);
    EXPECT_EQ(result.out.find("Unsaved work"), std::string::npos) << result.out;
}

TEST(QuickSave, AFailedSaveSaysSoAndLeavesTheFile) {
    HeadlessFolder folder;
    folder.copy_data();
    const std::string before = bytes_of(folder.path() / "DEMO.ZMP");
    fs::permissions(folder.path() / "DEMO.ZMP",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const HeadlessResult result = folder.run(
        "polls 50\n" + paint + quick_save + "expect tones 1\nexpect video 13\n" + click(160, 100) + quit,
        sample_map);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(bytes_of(folder.path() / "DEMO.ZMP"), before);
    fs::permissions(folder.path() / "DEMO.ZMP", fs::perms::owner_all);
}

}  // namespace

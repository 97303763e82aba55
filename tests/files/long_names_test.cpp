// Long file names, as a Linux user gives them: every read and write uses the
// whole name, typed (in upper case, found without regard to case) or chosen
// from the list or the command line, while the names the editor shows keep
// their 12 places. Each case runs through the real headless runner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/headless_run.h"

namespace fs = std::filesystem;

namespace {

// Clicks held for two polls, so that one of them is a loop step's mouse read.
std::string click(int x, int y) {
    return "mouse " + std::to_string(x) + " " + std::to_string(y) + " 1\npolls 2\nmouse " +
           std::to_string(x) + " " + std::to_string(y) + " 0\npolls 4\n";
}
// LOAD or SAVE, then the kind menu's button at that y.
std::string load(int kind_y) { return click(70, 180) + click(160, kind_y); }
std::string save(int kind_y) { return click(70, 195) + click(160, kind_y); }
constexpr int tiles_y = 102, map_y = 114, objects_y = 126, types_y = 138;
constexpr int save_map_y = 114, save_types_y = 126;
// F1 and a name at the filename prompt.
std::string typed(const std::string& name) { return "key F1\ntype " + name + "\nkey Enter\npolls 20\n"; }
// The list's entry n (from 1) chosen with Right and Enter.
std::string listed(int n) {
    std::string keys = "key";
    for (int i = 1; i < n; ++i) keys += " Right";
    return keys + " Enter\npolls 20\n";
}
const std::string start = "polls 50\n";
const std::string quit = "key F10\npolls 20\n";
const std::vector<std::string> with_tiles = {"--fast", "--arg", "--tiles", "--arg", "TILES.SPR"};

struct LongNameCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> copies;  // sample file -> name in the folder
    std::vector<std::string> options;
    std::string script;                 // between the start and F10; its expects must hold
    std::vector<std::string> made;      // files that exist afterwards, with these exact names
    std::vector<std::string> not_made;  // files that must not exist
};

class LongNames : public ::testing::TestWithParam<LongNameCase> {};

TEST_P(LongNames, EveryReadAndWriteUsesTheWholeName) {
    const LongNameCase& c = GetParam();
    HeadlessFolder folder;
    folder.copy_data();
    // Type files of their own: every tile of type 7, and of type 0.
    std::ofstream(folder.path() / "SEVENS.TYP", std::ios::binary) << std::string(200, '\7');
    std::ofstream(folder.path() / "ZEROS.TYP", std::ios::binary) << std::string(200, '\0');
    for (const auto& [sample, name] : c.copies) fs::copy_file(folder.path() / sample, folder.path() / name);
    const HeadlessResult result = folder.run(start + c.script + quit, c.options);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    for (const std::string& name : c.made) EXPECT_TRUE(fs::exists(folder.path() / name)) << name;
    for (const std::string& name : c.not_made) EXPECT_FALSE(fs::exists(folder.path() / name)) << name;
    // A file is found without regard to case, so nothing may be there twice under different cases.
    std::vector<std::string> upper_names;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        std::string name = entry.path().filename().string();
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        for (const std::string& seen : upper_names) EXPECT_NE(seen, name) << "two files named " << name;
        upper_names.push_back(name);
    }
}

const LongNameCase long_name_cases[] = {
    {"MapSavedTypedUnderTwoLongNames",
     {},
     with_tiles,
     save(save_map_y) + typed("forest_level1.zmp") + "expect state map_file_name FOREST_LEVEL\n" +
         save(save_map_y) + typed("forest_level2.zmp") +
         // both are listed: . .. DEMO.ZMP and the two (shown shortened)
         load(map_y) + "expect text 2 FOREST_~.ZMP FOREST_~.ZMP\nkey Esc\npolls 20\n",
     {"FOREST_LEVEL1.ZMP", "FOREST_LEVEL2.ZMP"},
     {"FOREST_LEVEL"}},
    {"MapLoadedTypedFindsTheNameInAnyCase",
     {{"DEMO.ZMP", "forest_level1.zmp"}},
     with_tiles,
     load(map_y) + typed("forest_level1.zmp") +
         "expect state width 64\nexpect state map_file_name FOREST_LEVEL\n" +
         // a save under the same typed name replaces that file, it makes no second one
         save(save_map_y) + typed("Forest_Level1.zmp"),
     {"forest_level1.zmp"},
     {"FOREST_LEVEL1.ZMP", "FOREST_LEVEL"}},
    {"MapLoadedFromTheList",
     {{"DEMO.ZMP", "forest_level1.zmp"}},
     with_tiles,
     // . .. DEMO.ZMP forest~1.zmp
     load(map_y) + "expect text 2 forest_~.zmp\n" + listed(4) +
         "expect state width 64\nexpect state map_file_name forest_~.zmp\n" + save(save_map_y) + listed(4),
     {"forest_level1.zmp"},
     {}},
    {"MapOnTheCommandLine",
     {{"DEMO.ZMP", "forest_level1.zmp"}},
     {"--fast", "--arg", "--tiles", "--arg", "TILES.SPR", "--arg", "forest_level1.zmp"},
     "expect state width 64\nexpect state map_file_name forest_~.zmp\n",
     {},
     {}},
    {"TilesLoadedTyped",
     {{"TILES.SPR", "village_tiles.spr"}},
     {"--fast"},
     load(tiles_y) + typed("village_tiles.spr") + "expect state tile_file_name VILLAGE_TILE\n",
     {},
     {}},
    {"TilesLoadedFromTheList",
     {{"TILES.SPR", "village_tiles.spr"}},
     {"--fast"},
     // . .. OBJECTS.SPR TILES.SPR village~.spr
     load(tiles_y) + "expect text 2 village~.spr\n" + listed(5) +
         "expect state tile_file_name village~.spr\n",
     {},
     {}},
    {"TilesAndObjectsOnTheCommandLine",
     {{"TILES.SPR", "village_tiles.spr"}, {"OBJECTS.SPR", "village_objects.spr"}},
     {"--fast", "--arg", "--tiles", "--arg", "village_tiles.spr", "--arg", "--objects", "--arg",
      "village_objects.spr"},
     "expect state tile_file_name village~.spr\nexpect state object_file_name village~.spr\n",
     {},
     {}},
    {"ObjectsLoadedTyped",
     {{"OBJECTS.SPR", "village_objects.spr"}},
     with_tiles,
     load(objects_y) + typed("village_objects.spr") + "expect state object_file_name VILLAGE_OBJE\n",
     {},
     {}},
    {"ObjectsLoadedFromTheList",
     {{"OBJECTS.SPR", "village_objects.spr"}},
     with_tiles,
     // . .. OBJECTS.SPR TILES.SPR village~.spr
     load(objects_y) + listed(5) + "expect state object_file_name village~.spr\n",
     {},
     {}},
    {"TypesLoadedTypedFromTheListAndTheCommandLine",
     {{"SEVENS.TYP", "forest_types_seven.typ"}},
     {"--fast", "--arg", "--types", "--arg", "forest_types_seven.typ"},
     "expect state tile_types[5] 7\n" + load(types_y) + typed("zeros.typ") +
         "expect state tile_types[5] 0\n" +
         // . .. DEMO.TYP SEVENS.TYP ZEROS.TYP forest~1.typ
         load(types_y) + "expect text 2 forest_~.typ\n" + listed(6) + "expect state tile_types[5] 7\n" +
         load(types_y) + typed("zeros.typ") + load(types_y) + typed("forest_types_seven.typ") +
         "expect state tile_types[5] 7\n",
     {},
     {}},
    {"TypesSavedTyped",
     {},
     {"--fast", "--arg", "--tiles", "--arg", "TILES.SPR", "--arg", "DEMO.ZMP"},
     save(save_types_y) + typed("forest_types_saved.typ") + "expect state type_file_name FOREST_TYPES\n",
     {"FOREST_TYPES_SAVED.TYP"},
     {"FOREST_TYPES"}},
};

INSTANTIATE_TEST_SUITE_P(Files, LongNames, ::testing::ValuesIn(long_name_cases),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace

// Terrain painting with the sample tile set and its terrain file: strokes of
// the real editor through the runner, and the tool's autotile, each from a
// before grid to the exact after grid. Tiles: 1 grass, 12 sand, 16 water,
// 99..110 water/grass shores, 111..122 beaches, 123..134 dunes (each: n, s, e,
// w, four inner and four outer corners), 135..149 paths by the sides they join
// (1 north, 2 east, 4 south, 8 west, plus 134), 60 a tile no set lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "companion/tool_run.h"
#include "formats/map_format.h"
#include "formats/terrain_format.h"

namespace {

namespace fs = std::filesystem;

// Every map here is 20 x 10. Cells are stored row by row, and patches address them by 1-based
// column and row.
constexpr int map_width = 20, map_height = 10;

// A block of tile numbers: each string is one map row whose numbers are written rightward from
// column, and successive strings go down from row.
struct Patch {
    int column = 1, row = 1;  // where the first number goes
    std::vector<std::string> rows;
};

// A 20 x 10 map of `fill` with the patches written over it.
std::vector<int> grid_of(int fill, const std::vector<Patch>& patches) {
    // Later patches overwrite earlier ones, which is how the tests lay after over before. Column c
    // and row r land at index (r - 1) * 20 + c - 1, so a patch at (4, 4) puts its second row's
    // third number at row 5, column 6, index 85.
    std::vector<int> cells(map_width * map_height, fill);
    for (const Patch& p : patches)
        for (std::size_t r = 0; r < p.rows.size(); ++r) {
            std::istringstream in(p.rows[r]);
            int c = p.column;
            // Reading a row stops at the first thing that is not a number.
            for (int value; in >> value; ++c)
                cells[std::size_t((p.row + int(r) - 1) * map_width + c - 1)] = value;
        }
    return cells;
}

// Cells are cast to bytes. Only width, height and cells are set; every other MapFile field keeps
// its default.
formats::MapFile map_of(const std::vector<int>& cells) {
    formats::MapFile map;
    map.width = map_width;
    map.height = map_height;
    for (int v : cells) map.cells.push_back(static_cast<std::uint8_t>(v));
    return map;
}

// Prints one text line per map row, with numbers separated by spaces, so a failed comparison shows
// both grids as readable rows.
std::string grid_text(const std::vector<std::uint8_t>& cells, int width) {
    std::string out;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        out += std::to_string(cells[k]) + ((k + 1) % std::size_t(width) == 0 ? "\n" : " ");
    }
    return out;
}

// On top of the sample data, TILES.TER from the data directory is copied in, overwriting any file
// of that name.
void use_sample_terrains(const ToolFolder& folder) {
    folder.copy_sample_data();
    fs::copy_file(fs::path(TESS_DATA_DIR) / "TILES.TER", folder.path() / "TILES.TER",
                  fs::copy_options::overwrite_existing);
}

// ---- the brush through the runner ----

struct Stroke {
    int tile;                             // chosen as the left tile in PICK mode first
    std::vector<std::pair<int, int>> at;  // the cells the pointer is on at each poll, button held
};

struct BrushCase {
    const char* name;
    int fill;
    std::vector<Patch> before;
    std::vector<Stroke> strokes;
    std::vector<Patch> after;  // over `before`
};

// A click at (x, y) in the runner's script: a mouse line with button 1, two polls, the same point
// with button 0, then four polls.
std::string press(int x, int y) {
    return "mouse " + std::to_string(x) + " " + std::to_string(y) + " 1\npolls 2\nmouse " +
           std::to_string(x) + " " + std::to_string(y) + " 0\npolls 4\n";
}

// Opens a file with two clicks, the second at height menu_y (102 for the tile set and 114 for a
// map in these tests). F1, the typed name and Enter follow, then 20 polls.
std::string load(int menu_y, const std::string& name) {
    return press(70, 180) + press(160, menu_y) + "key F1\ntype " + name + "\nkey Enter\npolls 20\n";
}

// Screen pixel for map cell column c is 16c - 8, so column 5 is x 72. The row's y is 16r, so row 5
// is y 80.
std::string cell_x(int column) { return std::to_string(16 * column - 8); }
std::string cell_y(int row) { return std::to_string(16 * row); }

// Builds the whole session. It waits, loads the tile set and case.zmp, switches to PLOT and checks
// mode 2, then presses t and checks that terrain painting is on with no tone. Each stroke picks
// its tile in PICK (F5), returns to PLOT (F6) and drags with button 1 through its cells. Finally
// the map is saved as painted.zmp and F10 ends the run.
std::string brush_script(const BrushCase& c) {
    std::string s = "polls 3000\n" + load(102, "tiles.spr") + load(114, "case.zmp");
    // A loaded map shows MAP mode: the top bar's PLOT button.
    s += press(260, 4) + "expect state mode 2\n";
    s += "key t\npolls 4\nexpect state terrain_painting 1\nexpect tones 0\n";
    for (const Stroke& stroke : c.strokes) {
        // PICK shows tile N at grid cell ((N - 1) mod 20 + 1, (N - 1) div 20 + 1).
        const int pc = (stroke.tile - 1) % 20 + 1, pr = (stroke.tile - 1) / 20 + 1;
        s += "key F5\npolls 4\nmouse " + cell_x(pc) + " " + cell_y(pr) + "\npolls 4\n" +
             press(16 * pc - 8, 16 * pr) + "expect state left_tile " + std::to_string(stroke.tile) + "\n";
        s += "key F6\npolls 4\n";
        const auto [c0, r0] = stroke.at.front();
        // The pointer reaches the first cell with the button up, so the press begins there.
        s += "mouse " + cell_x(c0) + " " + cell_y(r0) + "\npolls 4\n";
        // Each listed cell is visited with the button down for two polls, and cells between listed
        // ones are not visited. The fast diagonal case jumps from (3, 3) to (6, 5) and still
        // expects a joined path.
        for (const auto& [col, row] : stroke.at)
            s += "mouse " + cell_x(col) + " " + cell_y(row) + " 1\npolls 2\n";
        const auto [c1, r1] = stroke.at.back();
        // Releasing at the last cell ends the stroke; the undo test counts each stroke as one
        // step.
        s += "mouse " + cell_x(c1) + " " + cell_y(r1) + " 0\npolls 4\n";
    }
    // The map as painted is saved for the test to read.
    s += "expect state terrain_painting 1\n" + press(70, 190) + press(160, 114) +
         "key F1\ntype painted.zmp\nkey Enter\npolls 20\nkey F10\npolls 8\n";
    return s;
}

std::vector<BrushCase> brush_cases() {
    // Each case gives a name, a fill tile, before patches, strokes, and after patches laid over
    // before. In the first, water (16) at (5, 5) on grass leaves a 3 x 3 block at (4, 4): 99 above
    // the water, 100 below, 102 to the left, 101 to the right and 103..106 on the diagonals.
    return {
        {"WaterDroppedInGrassDrawsAPond",
         1,
         {},
         {{16, {{5, 5}}}},
         {{4, 4, {"104 99 103", "102 16 101", "106 100 105"}}}},
        {"AStrokeAlongAShoreMovesTheShore",
         1,
         {{1, 1, {"16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16"}},
          {1, 2, {"16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16"}},
          {1, 3, {"16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16"}},
          {1, 4, {"16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16"}},
          {1, 5, {"100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100"}}},
         {{16, {{3, 5}, {4, 5}, {5, 5}, {6, 5}}}},
         {{1, 5, {"100 110 16 16 16 16 109 100", "1 106 100 100 100 100 105 1"}}}},
        {"TwoPondsTouchingAtACornerWidenIntoOne",
         1,
         {},
         {{16, {{4, 4}}}, {16, {{6, 6}}}},
         {{3,
           3,
           {"104 99 103 1 1", "102 16 107 103 1", "106 110 16 107 103", "1 106 110 16 101",
            "1 1 106 100 105"}}}},
        {"ThreeTerrainsMeetingTakeTheClosestTile",
         1,
         {{1,
           1,
           {"12 12 12 12 125", "12 12 12 12 125", "12 12 12 12 125", "12 12 12 12 125", "12 12 12 12 125",
            "12 12 12 12 125", "12 12 12 12 125", "12 12 12 12 125", "12 12 12 12 125", "12 12 12 12 125"}}},
         {{16, {{5, 5}}}},
         {{4, 4, {"116 99 103", "114 16 101", "118 100 105"}}}},
        {"APathDrawnIntoAGateKeepsItsWayIn",
         1,
         {{6, 5, {"136 144 60"}}},
         {{149, {{7, 4}}}},
         {{6, 4, {"1 138 1", "136 145 60"}}}},
        {"AFastDiagonalStrokeStillDrawsOnePath",
         1,
         {},
         {{149, {{3, 3}, {6, 5}}}},
         {{3, 3, {"136 146 1 1", "1 137 146 1", "1 1 137 142"}}}},
        {"TwoPathsSideBySideJoinAtEveryCell",
         1,
         {},
         {{149, {{3, 4}, {4, 4}, {5, 4}, {6, 4}}}, {149, {{3, 5}, {4, 5}, {5, 5}, {6, 5}}}},
         {{3, 4, {"140 148 148 146", "137 145 145 143"}}}},
        {"GrassPaintedOverAPathCutsIt",
         1,
         {{3, 5, {"136 144 144 144 142"}}},
         {{1, {{5, 5}}}},
         // Three grass tiles fit; (5 x 73856093 xor 5 x 19349663) mod 3 = 1 picks the second, tile 2.
         {{3, 5, {"136 142 2 136 142"}}}},
    };
}

// Each brush case runs as its own test in a fresh folder.
class TerrainBrush : public ::testing::TestWithParam<BrushCase> {};

// The before grid is written as CASE.ZMP and the script paints it in the headless editor.
// PAINTED.ZMP must then equal the fill with before and after laid over it, compared as text grids.
TEST_P(TerrainBrush, GivesTheExactGrid) {
    const BrushCase& c = GetParam();
    ToolFolder folder;
    use_sample_terrains(folder);
    const std::vector<int> before = grid_of(c.fill, c.before);
    write_bytes(folder.file("CASE.ZMP"), formats::write_map(map_of(before)));
    const RunResult run = folder.headless(brush_script(c));
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    const auto painted = formats::read_map(read_bytes(folder.file("PAINTED.ZMP")));
    ASSERT_TRUE(painted) << painted.refusal;
    // after is applied on top of before, so a case lists only the cells its strokes change.
    std::vector<Patch> all = c.before;
    all.insert(all.end(), c.after.begin(), c.after.end());
    const formats::MapFile expected = map_of(grid_of(c.fill, all));
    EXPECT_EQ(grid_text(painted->cells, map_width), grid_text(expected.cells, map_width));
}

// Test names are taken from the case names.
INSTANTIATE_TEST_SUITE_P(Runner, TerrainBrush, ::testing::ValuesIn(brush_cases()),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace

namespace {

// ---- autotile through the tool ----

struct AutotileCase {
    const char* name;
    int fill;
    std::vector<Patch> before;
    std::vector<Patch> after;  // over `before`
};

// Each case is a map before the tool runs and the cells it must change. A lone grass cell in water
// gains a full ring of shore, and lone path cells and rows of path cells get the path tiles their
// neighbours call for.
std::vector<AutotileCase> autotile_cases() {
    return {
        // Every corner of a one-cell pond is claimed by grass too, and grass is listed last:
        // (5 x 73856093 xor 5 x 19349663) mod 3 = 1 picks the second of the three grass tiles.
        {"AOneCellPondDisappears", 1, {{5, 5, {"16"}}}, {{5, 5, {"2"}}}},
        {"AOneCellIslandGrowsAShore",
         16,
         {{5, 5, {"1"}}},
         {{4, 4, {"109 100 110", "101 1 102", "107 99 108"}}}},
        {"AWholePathCellAloneShowsOneSide", 1, {{5, 5, {"149"}}}, {{5, 5, {"135"}}}},
        {"AWholePathRowJoins", 1, {{3, 5, {"149 149 149"}}}, {{3, 5, {"136 144 142"}}}},
    };
}

// Writes the cells as IN.ZMP, runs autotile against TILES.SPR and returns OUT.ZMP's bytes. Each
// call reuses these names and overwrites the previous files.
std::vector<std::uint8_t> autotiled(const ToolFolder& folder, const std::vector<int>& cells) {
    write_bytes(folder.file("IN.ZMP"), formats::write_map(map_of(cells)));
    const RunResult run = folder.tool({"autotile", "IN.ZMP", "TILES.SPR", "OUT.ZMP"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return read_bytes(folder.file("OUT.ZMP"));
}

class Autotile : public ::testing::TestWithParam<AutotileCase> {};

// The output must match the expected grid, and autotiling that output again must return its own
// bytes unchanged.
TEST_P(Autotile, GivesTheExactGridAndChangesNothingWhenRunAgain) {
    const AutotileCase& c = GetParam();
    ToolFolder folder;
    use_sample_terrains(folder);
    const auto out = formats::read_map(autotiled(folder, grid_of(c.fill, c.before)));
    ASSERT_TRUE(out) << out.refusal;
    std::vector<Patch> all = c.before;
    all.insert(all.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(grid_text(out->cells, map_width), grid_text(map_of(grid_of(c.fill, all)).cells, map_width));
    std::vector<int> again(out->cells.begin(), out->cells.end());
    EXPECT_EQ(autotiled(folder, again), formats::write_map(*out));
}

INSTANTIATE_TEST_SUITE_P(Tool, Autotile, ::testing::ValuesIn(autotile_cases()),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// The brush's results where every shared corner and side agrees come back byte for byte.
TEST(Autotile, ConsistentMapsComeBackByteForByte) {
    ToolFolder folder;
    use_sample_terrains(folder);
    for (const BrushCase& c : brush_cases()) {
        if (std::string(c.name) == "ThreeTerrainsMeetingTakeTheClosestTile")
            continue;  // no tile makes it agree
        std::vector<Patch> all = c.before;
        all.insert(all.end(), c.after.begin(), c.after.end());
        const std::vector<int> cells = grid_of(c.fill, all);
        EXPECT_EQ(autotiled(folder, cells), formats::write_map(map_of(cells))) << c.name;
    }
}

// Autotiling the village a second time gives the same bytes as the first pass, and the map's types
// and objects match the sample map's.
TEST(Autotile, TheSampleVillageSettlesInOnePassAndAnotherTerrainFileCanBeNamed) {
    ToolFolder folder;
    use_sample_terrains(folder);
    ASSERT_EQ(folder.tool({"autotile", "DEMO.ZMP", "TILES.SPR", "ONCE.ZMP"}).exit_code, 0);
    ASSERT_EQ(folder.tool({"autotile", "ONCE.ZMP", "TILES.SPR", "TWICE.ZMP"}).exit_code, 0);
    EXPECT_EQ(read_bytes(folder.file("ONCE.ZMP")), read_bytes(folder.file("TWICE.ZMP")));
    const auto once = formats::read_map(read_bytes(folder.file("ONCE.ZMP")));
    const formats::MapFile demo = sample_map();
    ASSERT_TRUE(once);
    EXPECT_EQ(once->types, demo.types);
    EXPECT_EQ(once->objects, demo.objects);

    // --terrains: a file elsewhere; a refused one says why and writes nothing.
    fs::rename(folder.path() / "TILES.TER", folder.path() / "OTHER.TER");
    // With TILES.TER renamed and no --terrains given, the run fails with exit code 1.
    EXPECT_EQ(folder.tool({"autotile", "DEMO.ZMP", "TILES.SPR", "NONE.ZMP"}).exit_code, 1);
    ASSERT_EQ(
        folder.tool({"autotile", "DEMO.ZMP", "TILES.SPR", "OTHER.ZMP", "--terrains", "OTHER.TER"}).exit_code,
        0);
    // Naming the renamed file with --terrains gives the same map as the first pass.
    EXPECT_EQ(read_bytes(folder.file("ONCE.ZMP")), read_bytes(folder.file("OTHER.ZMP")));
    // A well-formed file with version 2 is refused with a message that names the file and the
    // version.
    write_text(folder.file("BAD.TER"), R"({"version": 2, "sets": []})");
    const RunResult bad =
        folder.tool({"autotile", "DEMO.ZMP", "TILES.SPR", "BAD.ZMP", "--terrains", "BAD.TER"});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_EQ(bad.err, "BAD.TER: terrains refused: version 2 is not 1\n");
    EXPECT_FALSE(fs::exists(folder.path() / "BAD.ZMP"));
    EXPECT_FALSE(fs::exists(folder.path() / "NONE.ZMP"));
}

// A stroke is one undo step: Ctrl+Z gives back every cell it chose, Ctrl+Y puts them again.
TEST(TerrainBrushUndo, AStrokeIsOneStep) {
    ToolFolder folder;
    use_sample_terrains(folder);
    write_bytes(folder.file("CASE.ZMP"), formats::write_map(map_of(grid_of(1, {}))));
    BrushCase c{"", 1, {}, {{16, {{3, 3}, {4, 3}, {5, 3}}}}, {}};
    std::string s = brush_script(c);
    const std::string save =
        press(70, 190) + press(160, 114) + "key F1\ntype painted.zmp\nkey Enter\npolls 20\n";
    s.replace(s.find(save), save.size(),
              "key Ctrl+Z\npolls 4\n" + press(70, 190) + press(160, 114) +
                  "key F1\ntype undone.zmp\nkey Enter\npolls 20\nkey Ctrl+Y\npolls 4\n" + save);
    const RunResult run = folder.headless(s);
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    const auto undone = formats::read_map(read_bytes(folder.file("UNDONE.ZMP")));
    const auto redone = formats::read_map(read_bytes(folder.file("PAINTED.ZMP")));
    ASSERT_TRUE(undone && redone);
    // Undo restores plain grass. Redo restores a 5 x 3 pond at (2, 2) whose water row is three
    // cells wide.
    EXPECT_EQ(grid_text(undone->cells, map_width), grid_text(map_of(grid_of(1, {})).cells, map_width));
    EXPECT_EQ(
        grid_text(redone->cells, map_width),
        grid_text(
            map_of(grid_of(1, {{2, 2, {"104 99 99 99 103", "102 16 16 16 101", "106 100 100 100 105"}}}))
                .cells,
            map_width));
}

// T works in PLOT mode only, and a tile set load turns terrain painting off.
TEST(TerrainBrushKey, WorksInPlotModeOnlyAndALoadTurnsItOff) {
    ToolFolder folder;
    use_sample_terrains(folder);
    std::string s = "polls 3000\n" + load(102, "tiles.spr") + "expect tones 0\n";
    s += "key F5\npolls 4\nexpect state mode 1\nkey t\npolls 4\nexpect state terrain_painting 0\n";
    s += "key F6\npolls 4\nkey T\npolls 4\nexpect state terrain_painting 1\n";
    s += "key t\npolls 4\nexpect state terrain_painting 0\nkey t\npolls 4\nexpect state terrain_painting 1\n";
    s += load(102, "tiles.spr") + "expect state terrain_painting 0\nexpect tones 0\nkey F10\npolls 8\n";
    const RunResult run = folder.headless(s);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
}

// A refused terrain file leaves the tile set loaded, without terrains: T beeps.
TEST(TerrainBrushRefused, TheTileSetStaysLoadedAndTheKeyBeeps) {
    // Two refused files: JSON cut short, and a version-1 file with an empty sets list.
    for (const std::string& text :
         {std::string("{\"version\": 1,"), std::string(R"({"version": 1, "sets": []})")}) {
        ToolFolder folder;
        use_sample_terrains(folder);
        write_text(folder.file("TILES.TER"), text);
        std::string script = "polls 3000\n" + load(102, "tiles.spr");
        // TERRAINS REFUSED waits for a key.
        script += "expect state tile_file_name TILES.SPR\nexpect tones 1\n";
        // Space answers the message and the tile set stays loaded. In PLOT, t then leaves painting
        // off and the tone count rises from 1 to 2.
        script += "key Space\npolls 8\nkey F6\npolls 4\nexpect state mode 2\n";
        script += "key t\npolls 4\nexpect state terrain_painting 0\nexpect tones 2\nkey F10\npolls 8\n";
        const RunResult run = folder.headless(script);
        EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
        // The refusal reason also reaches stderr.
        EXPECT_NE(run.err.find("terrains refused"), std::string::npos) << run.err;
    }
}

}  // namespace

namespace {

// ---- the drawing editor's fill ----

// Sand poured on the grass around a pond: every cell showing grass whole
// becomes sand, the shore around the pond becomes a beach of the same shapes,
// and a second press on the sand changes nothing. The drawing editor's use is
// one step: Ctrl+Z gives the map back.
TEST(TerrainFill, SandPouredAroundAPondTurnsItsShoreIntoABeach) {
    // A 3 x 3 pond ringed by shore tiles at (4, 3), with grass everywhere else.
    const std::vector<Patch> pond = {{4,
                                      3,
                                      {"104 99 99 99 103", "102 16 16 16 101", "102 16 16 16 101",
                                       "102 16 16 16 101", "106 100 100 100 105"}}};
    ToolFolder folder;
    use_sample_terrains(folder);
    const std::vector<int> before = grid_of(1, pond);
    write_bytes(folder.file("CASE.ZMP"), formats::write_map(map_of(before)));
    // The 20 x 10 overview lies at (150, 95); cell (1, 1) is that pixel.
    std::string s = "polls 3000\n" + load(102, "tiles.spr") + load(114, "case.zmp");
    // PICK: sand (tile 12) as the left tile; PLOT; terrain painting on.
    s += press(260, 4) + "key F5\npolls 4\nmouse 184 16\npolls 4\n" + press(184, 16) +
         "expect state left_tile 12\n";
    s += "key F6\npolls 4\nkey t\npolls 4\nexpect state terrain_painting 1\n";
    s += press(180, 3) + press(290, 115) + "key Enter\npolls 4\n";
    // The pointer goes to the overview's cell (1, 1) and the fill is pressed there. The second
    // press, at x 151 or cell (2, 1), lands on sand the first one poured and must change nothing.
    s += "mouse 150 95\npolls 4\n" + press(150, 95) + press(151, 95);
    s += "key Enter\npolls 4\n" + press(290, 137) + "expect state mode 3\n";
    // A click on the overview: PLOT there.
    s += press(150, 95) + "expect state mode 2\n";
    s += press(70, 190) + press(160, 114) + "key F1\ntype painted.zmp\nkey Enter\npolls 20\n";
    // Ctrl+Z, pressed after painted.zmp is saved, undoes the whole fill as one step before
    // undone.zmp is saved.
    s += "key Ctrl+Z\npolls 4\n";
    s += press(70, 190) + press(160, 114) + "key F1\ntype undone.zmp\nkey Enter\npolls 20\n";
    s += "key F10\npolls 8\n";
    const RunResult run = folder.headless(s);
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;

    const auto painted = formats::read_map(read_bytes(folder.file("PAINTED.ZMP")));
    ASSERT_TRUE(painted) << painted.refusal;
    // Every shore tile moves up by 12 to the beach of the same shape (99 becomes 111, 104 becomes
    // 116, 105 becomes 117). Water stays 16, and all grass becomes sand, tile 12.
    const std::vector<Patch> beach = {{4,
                                       3,
                                       {"116 111 111 111 115", "114 16 16 16 113", "114 16 16 16 113",
                                        "114 16 16 16 113", "118 112 112 112 117"}}};
    EXPECT_EQ(grid_text(painted->cells, map_width), grid_text(map_of(grid_of(12, beach)).cells, map_width));
    const auto undone = formats::read_map(read_bytes(folder.file("UNDONE.ZMP")));
    ASSERT_TRUE(undone) << undone.refusal;
    EXPECT_EQ(grid_text(undone->cells, map_width), grid_text(map_of(before).cells, map_width));
}

}  // namespace

namespace {

// ---- with Tiled ----

formats::TerrainFile sample_terrain_file() {
    // Reads the sample terrain file; a refusal is recorded and an empty TerrainFile is returned.
    const auto file = formats::read_terrains(read_bytes((fs::path(TESS_DATA_DIR) / "TILES.TER").string()));
    EXPECT_TRUE(file) << file.refusal;
    return file ? *file : formats::TerrainFile{};
}

// The sample village given its transitions and exported: the tile set carries
// both sets as Wang sets, and tsx2ter gives back the same terrain file.
TEST(WangSets, TheExportedVillageCarriesTheTerrainsAndTsx2terGivesThemBack) {
    ToolFolder folder;
    use_sample_terrains(folder);
    // Autotile runs first so that the exported village is the settled one.
    ASSERT_EQ(folder.tool({"autotile", "DEMO.ZMP", "TILES.SPR", "VILLAGE.ZMP"}).exit_code, 0);
    const RunResult exported = folder.tool({"map2tmx", "VILLAGE.ZMP", "TILES.SPR", "village.tmx"});
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    const std::string tsx = read_text(folder.file("village_tiles.tsx"));
    // Tile ids in the tileset are zero-based, so tile 99 is tileid 98. A wangid lists eight places
    // in Tiled's order: top, top-right, right, bottom-right, bottom, bottom-left, left, top-left.
    EXPECT_NE(tsx.find(R"(<wangset name="ground" type="corner")"), std::string::npos);
    // shore_n (tile 99): grass at the top corners, water below; colour 3 grass, 1 water.
    EXPECT_NE(tsx.find(R"(<wangtile tileid="98" wangid="0,3,0,1,0,1,0,3"/>)"), std::string::npos);
    // path_ns (tile 139): path at top and bottom; colour 2 path, 1 grass.
    EXPECT_NE(tsx.find(R"(<wangtile tileid="138" wangid="2,0,1,0,2,0,1,0"/>)"), std::string::npos);
    const RunResult back = folder.tool({"tsx2ter", "village_tiles.tsx", "BACK.TER"});
    ASSERT_EQ(back.exit_code, 0) << back.err;
    // tsx2ter must rebuild TILES.TER character for character from the exported Wang sets.
    EXPECT_EQ(read_text(folder.file("BACK.TER")), read_text(folder.file("TILES.TER")));

    // Without a terrain file the tile set has no Wang sets; a refused one is said so.
    fs::remove(folder.path() / "TILES.TER");
    ASSERT_EQ(folder.tool({"map2tmx", "VILLAGE.ZMP", "TILES.SPR", "plain.tmx"}).exit_code, 0);
    EXPECT_EQ(read_text(folder.file("plain_tiles.tsx")).find("wangset"), std::string::npos);
    // A lowercase tiles.ter holding only { is reported as not JSON, yet map2tmx still exits with
    // 0.
    write_text(folder.file("tiles.ter"), "{");
    const RunResult refused = folder.tool({"map2tmx", "VILLAGE.ZMP", "TILES.SPR", "plain.tmx"});
    EXPECT_EQ(refused.exit_code, 0);
    EXPECT_NE(refused.err.find("terrains refused: is not JSON"), std::string::npos) << refused.err;
}

// Debian's Tiled reads the Wang data as written: the same sets, colours and tiles.
TEST(WangSets, TiledReadsTheSameWangData) {
    // The shell's command -v decides whether the tiled program exists; without it the test is
    // skipped, not failed.
    if (std::system("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "tiled is not installed";
    ToolFolder folder;
    use_sample_terrains(folder);
    ASSERT_EQ(folder.tool({"autotile", "DEMO.ZMP", "TILES.SPR", "VILLAGE.ZMP"}).exit_code, 0);
    ASSERT_EQ(folder.tool({"map2tmx", "VILLAGE.ZMP", "TILES.SPR", "village.tmx"}).exit_code, 0);
    // A runtime directory with owner-only permissions is passed as XDG_RUNTIME_DIR, and
    // QT_QPA_PLATFORM=offscreen lets Tiled run with no display. Tiled's output goes to tiled.log,
    // which is shown if the export fails.
    const fs::path runtime = folder.path() / "xdg";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const std::string command = "cd '" + folder.path().string() +
                                "' && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + runtime.string() +
                                "' tiled --export-tileset village_tiles.tsx tiled.json >tiled.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(folder.file("tiled.log"));
    const auto json = nlohmann::json::parse(read_text(folder.file("tiled.json")));
    const formats::TerrainFile terrains = sample_terrain_file();
    // Tiled's JSON export is compared set by set with the terrain file: name, type, and colours in
    // order, each with a zero-based tile and probability 1.
    ASSERT_EQ(json.at("wangsets").size(), terrains.sets.size());
    for (std::size_t s = 0; s < terrains.sets.size(); ++s) {
        const formats::TerrainSet& set = terrains.sets[s];
        const auto& wang = json["wangsets"][s];
        EXPECT_EQ(wang.at("name"), set.name);
        EXPECT_EQ(wang.at("type"), formats::terrain_kind_name(set.kind));
        ASSERT_EQ(wang.at("colors").size(), set.terrains.size());
        std::set<std::string> colours;
        for (std::size_t k = 0; k < set.terrains.size(); ++k) {
            EXPECT_EQ(wang["colors"][k].at("name"), set.terrains[k].name);
            EXPECT_EQ(wang["colors"][k].at("tile"), set.terrains[k].tile - 1);
            EXPECT_EQ(wang["colors"][k].at("probability"), 1);
            colours.insert(wang["colors"][k].at("color").get<std::string>());
        }
        // Each terrain needs its own colour string, so the set of colour strings must be as large
        // as the list of terrains.
        EXPECT_EQ(colours.size(), set.terrains.size()) << "colours are not distinct";
        // Our places in Tiled's wangid: corners TL, TR, BR, BL at 7, 1, 3, 5; sides at 0, 2, 4, 6.
        const std::array<int, 4> at = set.kind == formats::TerrainKind::corner
                                          ? std::array<int, 4>{7, 1, 3, 5}
                                          : std::array<int, 4>{0, 2, 4, 6};
        std::map<int, std::vector<int>> expected, read;
        for (const formats::TerrainTile& tile : set.tiles) {
            std::vector<int> wangid(8, 0);
            for (int p = 0; p < 4; ++p)
                wangid[std::size_t(at[std::size_t(p)])] = tile.places[std::size_t(p)] + 1;
            expected[tile.tile - 1] = wangid;
        }
        for (const auto& tile : wang.at("wangtiles"))
            read[tile.at("tileid").get<int>()] = tile.at("wangid").get<std::vector<int>>();
        EXPECT_EQ(read, expected) << set.name;
    }
}

// The runner script that makes the user's guide pictures of a coast before and after one stroke.
TEST(TerrainGuidePictures, TheCoastScriptsRunAndTheStrokeShows) {
    ToolFolder folder;
    use_sample_terrains(folder);
    // Each of the two guide scripts runs with F10 appended and leaves screen.png, which is read
    // before the next run replaces it. The two pictures must differ.
    std::vector<companion::Rgba> shots[2];
    const char* scripts[2] = {"terrain_before.txt", "terrain_after.txt"};
    for (int k = 0; k < 2; ++k) {
        const RunResult run = folder.headless(
            read_text(std::string(TESS_SOURCE_DIR) + "/docs/screens/" + scripts[k]) + "key F10\npolls 8\n");
        ASSERT_EQ(run.exit_code, 0) << scripts[k] << run.out << run.err;
        shots[k] = load_png(folder.file("screen.png")).rgba;
    }
    EXPECT_NE(shots[0], shots[1]);
}

// ---- tsx2ter refusals ----

std::string tsx_with(const std::string& wangsets, const std::string& tile_size = "16") {
    // A 200-tile, 20-column tileset of 16 x 16 tiles, unless tile_size says otherwise, with the
    // given Wang sets inside.
    return R"(<?xml version="1.0"?><tileset name="t" tilewidth=")" + tile_size + R"(" tileheight=")" +
           tile_size + R"(" tilecount="200" columns="20">)" + wangsets + "</tileset>";
}

// Colour 1 is water, shown by zero-based tile 15 (tile 16); colour 2 is grass, shown by tile 0
// (tile 1).
const std::string colours2 = R"(<wangcolor name="water" color="#0000ff" tile="15" probability="1"/>)"
                             R"(<wangcolor name="grass" color="#00ff00" tile="0" probability="1"/>)";
// One whole tile per colour: all four corners of tile 15 are colour 1, and all four corners of
// tile 0 are colour 2.
const std::string whole2 = R"(<wangtile tileid="15" wangid="0,1,0,1,0,1,0,1"/>)"
                           R"(<wangtile tileid="0" wangid="0,2,0,2,0,2,0,2"/>)";

// The type attribute is passed whole, so an empty string writes a set with no type at all.
std::string corner_set(const std::string& body, const std::string& type = R"( type="corner")") {
    return "<wangsets><wangset name=\"ground\"" + type + R"( tile="-1">)" + body + "</wangset></wangsets>";
}

struct TsxCase {
    const char* name;
    std::string tsx;
    std::string reason;
};

class Tsx2terRefusal : public ::testing::TestWithParam<TsxCase> {};

// Every refusal gives exit code 1, stderr of the file name, a colon and the reason, and no
// OUT.TER.
TEST_P(Tsx2terRefusal, SaysWhyAndWritesNothing) {
    ToolFolder folder;
    write_text(folder.file("SET.tsx"), GetParam().tsx);
    const RunResult run = folder.tool({"tsx2ter", "SET.tsx", "OUT.TER"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "SET.tsx: " + GetParam().reason + "\n");
    EXPECT_FALSE(fs::exists(folder.path() / "OUT.TER"));
}

// Makes count colours, colour k with its whole tile at tileid k; sixteen is one more than the 15
// accepted.
std::string many_colours(int count) {
    std::string colours, tiles;
    for (int k = 1; k <= count; ++k) {
        colours +=
            R"(<wangcolor name="c)" + std::to_string(k) + R"(" color="#000000" tile="-1" probability="1"/>)";
        const std::string c = std::to_string(k);
        tiles += R"(<wangtile tileid=")" + std::to_string(k) + R"(" wangid="0,)" + c + ",0," + c + ",0," + c +
                 ",0," + c + R"("/>)";
    }
    return corner_set(colours + tiles);
}

// In ZeroAtAUsedPlace, place 5 (the bottom-left corner) is 0. Tilecount 200 allows ids 0..199. The
// tile-size reason names the tileset's size rather than a Wang set.
INSTANTIATE_TEST_SUITE_P(
    Tool, Tsx2terRefusal,
    ::testing::Values(
        TsxCase{"Mixed", tsx_with(corner_set(colours2 + whole2, R"( type="mixed")")),
                "Wang set \"ground\" is of type \"mixed\", not corner or edge"},
        TsxCase{"NoType", tsx_with(corner_set(colours2 + whole2, "")),
                "Wang set \"ground\" has no type (Tiled reads it as mixed)"},
        TsxCase{"SixteenColours", tsx_with(many_colours(16)), "Wang set \"ground\" has more than 15 colours"},
        TsxCase{
            "ZeroAtAUsedPlace",
            tsx_with(corner_set(colours2 + whole2 + R"(<wangtile tileid="98" wangid="0,2,0,1,0,0,0,2"/>)")),
            "Wang set \"ground\": tile id 98 has 0 at a place a corner set uses"},
        TsxCase{
            "TileIdBeyond199",
            tsx_with(corner_set(colours2 + whole2 + R"(<wangtile tileid="200" wangid="0,2,0,1,0,1,0,2"/>)")),
            "Wang set \"ground\": tile id 200 is beyond 0..199"},
        TsxCase{"TilesOf32", tsx_with(corner_set(colours2 + whole2), "32"),
                "has tiles of 32 x 32, not 16 x 16"},
        TsxCase{"EmptyColourName",
                tsx_with(corner_set(R"(<wangcolor name="" color="#000000" tile="-1" probability="1"/>)" +
                                    whole2)),
                "Wang set \"ground\": colour 1 has no name"},
        TsxCase{"DuplicateColourName",
                tsx_with(corner_set(R"(<wangcolor name="water" color="#0000ff" tile="15" probability="1"/>)"
                                    R"(<wangcolor name="water" color="#00ff00" tile="0" probability="1"/>)" +
                                    whole2)),
                "Wang set \"ground\": colour \"water\" is named twice"},
        TsxCase{"AColourWithNoWholeTile",
                tsx_with(corner_set(colours2 + R"(<wangtile tileid="15" wangid="0,1,0,1,0,1,0,1"/>)")),
                "Wang set \"ground\": colour \"grass\" has no whole tile"},
        TsxCase{"OldTerrainTypes",
                tsx_with(R"(<terraintypes><terrain name="water" tile="15"/></terraintypes>)" +
                         corner_set(colours2 + whole2)),
                "holds old <terraintypes>: re-save it in Tiled 1.5 or later"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// An edge set with grass (colour 1, tile 0) and road (colour 2, no tile). Tileid 148 has road on
// all four sides, so it becomes road's whole tile, 149. Tileid 138 has road at top and bottom and
// grass at the sides, giving places {1, 0, 1, 0} for tile 139.
TEST(Tsx2ter, AnEdgeSetMadeInTiledPaintsHere) {
    ToolFolder folder;
    write_text(folder.file("SET.tsx"),
               tsx_with(R"(<wangsets><wangset name="roads" type="edge" tile="-1">)"
                        R"(<wangcolor name="grass" color="#00ff00" tile="0" probability="1"/>)"
                        R"(<wangcolor name="road" color="#808080" tile="-1" probability="1"/>)"
                        R"(<wangtile tileid="0" wangid="1,0,1,0,1,0,1,0"/>)"
                        R"(<wangtile tileid="148" wangid="2,0,2,0,2,0,2,0"/>)"
                        R"(<wangtile tileid="138" wangid="2,0,1,0,2,0,1,0"/>)"
                        "</wangset></wangsets>"));
    const RunResult run = folder.tool({"tsx2ter", "SET.tsx", "OUT.TER"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto file = formats::read_terrains(read_bytes(folder.file("OUT.TER")));
    ASSERT_TRUE(file) << file.refusal;
    ASSERT_EQ(file->sets.size(), 1u);
    EXPECT_EQ(file->sets[0].kind, formats::TerrainKind::edge);
    // The road colour has no tile of its own in Tiled: its whole tile is found.
    EXPECT_EQ(file->sets[0].terrains[1], (formats::Terrain{"road", 149}));
    EXPECT_EQ(file->sets[0].tiles[2], (formats::TerrainTile{139, {1, 0, 1, 0}}));
}

}  // namespace

// Terrain files: what the reader takes, what it refuses and why, and the
// writer's text read back as the same value.
#include "formats/terrain_format.h"

#include <gtest/gtest.h>

#include <string>

using namespace formats;

namespace {

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A small valid file: a corner set of water and grass, an edge set of grass and path.
const std::string good = R"({"version": 1, "sets": [
 {"name": "ground", "type": "corner",
  "terrains": [{"name": "water", "tile": 16}, {"name": "grass", "tile": 1}],
  "tiles": [{"tile": 16, "terrains": ["water", "water", "water", "water"]},
            {"tile": 1, "terrains": ["grass", "grass", "grass", "grass"]},
            {"tile": 99, "terrains": ["grass", "grass", "water", "water"]}]},
 {"name": "paths", "type": "edge",
  "terrains": [{"name": "grass", "tile": 1}, {"name": "path", "tile": 149}],
  "tiles": [{"tile": 1, "terrains": ["grass", "grass", "grass", "grass"]},
            {"tile": 149, "terrains": ["path", "path", "path", "path"]}]}]})";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string sets_of(int count) {
    std::string sets;
    for (int k = 0; k < count; ++k)
        sets +=
            std::string(k ? "," : "") + R"({"name": "s)" + std::to_string(k) +
            R"(", "type": "edge", "terrains": [{"name": "a", "tile": 1}], "tiles": [{"tile": 1, "terrains": ["a","a","a","a"]}]})";
    return R"({"version": 1, "sets": [)" + sets + "]}";
}

std::string terrains_of(int count) {
    std::string terrains, tiles;
    for (int k = 0; k < count; ++k) {
        const std::string name = "t" + std::to_string(k);
        terrains += std::string(k ? "," : "") + R"({"name": ")" + name + R"(", "tile": )" +
                    std::to_string(k + 1) + "}";
        tiles += std::string(k ? "," : "") + R"({"tile": )" + std::to_string(k + 1) + R"(, "terrains": [")" +
                 name + R"(",")" + name + R"(",")" + name + R"(",")" + name + R"("]})";
    }
    return R"({"version": 1, "sets": [{"name": "s", "type": "corner", "terrains": [)" + terrains +
           R"(], "tiles": [)" + tiles + "]}]}";
}

}  // namespace

TEST(TerrainFormat, AGoodFileReadsItsSetsAndWritesBackTheSameValue) {
    const auto read = read_terrains(bytes_of(good));
    ASSERT_TRUE(read) << read.refusal;
    ASSERT_EQ(read->sets.size(), 2u);
    const TerrainSet& ground = read->sets[0];
    EXPECT_EQ(ground.kind, TerrainKind::corner);
    EXPECT_EQ(ground.terrains[1], (Terrain{"grass", 1}));
    EXPECT_EQ(ground.tiles[2], (TerrainTile{99, {1, 1, 0, 0}}));
    EXPECT_EQ(read->sets[1].kind, TerrainKind::edge);
    const std::string written = write_terrains(*read);
    const auto again = read_terrains(bytes_of(written));
    ASSERT_TRUE(again) << again.refusal;
    EXPECT_EQ(*again, *read);
    EXPECT_EQ(write_terrains(*again), written);
}

TEST(TerrainFormat, LimitsAreInclusive) {
    EXPECT_TRUE(read_terrains(bytes_of(sets_of(8))));
    EXPECT_TRUE(read_terrains(bytes_of(terrains_of(15))));
    EXPECT_TRUE(
        read_terrains(bytes_of(replaced(replaced(good, "\"tile\": 149}", "\"tile\": 200}"),
                                        "\"tile\": 149, \"terrains\"", "\"tile\": 200, \"terrains\""))));
}

struct RefusedCase {
    const char* name;
    std::string text;
    std::string reason;
};

class TerrainRefusal : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(TerrainRefusal, SaysWhy) {
    const auto read = read_terrains(bytes_of(GetParam().text));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.refusal, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, TerrainRefusal,
    ::testing::Values(
        RefusedCase{"empty", "", "is empty, not a terrain file"},
        RefusedCase{"not_json", "{\"version\": 1,\n  \"sets\": [}", "is not JSON at line 2, column 12"},
        RefusedCase{"not_an_object", "[1]", "the file is not an object"},
        RefusedCase{"number_too_large", "{\"version\": 22224E000097554}", "holds a number too large to read"},
        RefusedCase{"version_2", replaced(good, "\"version\": 1", "\"version\": 2"), "version 2 is not 1"},
        RefusedCase{"version_text", replaced(good, "\"version\": 1", "\"version\": \"1\""),
                    "version \"1\" is not 1"},
        RefusedCase{"no_sets_field", R"({"version": 1})", "the file has no \"sets\""},
        RefusedCase{"no_sets", R"({"version": 1, "sets": []})", "the file has no sets"},
        RefusedCase{"nine_sets", sets_of(9), "the file has 9 sets, more than 8"},
        RefusedCase{"unknown_type", replaced(good, "\"edge\"", "\"mixed\""),
                    "set \"paths\": type \"mixed\" is not corner or edge"},
        RefusedCase{"no_terrains", terrains_of(0), "set \"s\" has no terrains"},
        RefusedCase{"sixteen_terrains", terrains_of(16), "set \"s\" has 16 terrains, more than 15"},
        RefusedCase{"duplicate_set", replaced(good, "\"paths\"", "\"ground\""),
                    "set \"ground\" is named twice"},
        RefusedCase{
            "duplicate_terrain",
            replaced(good, "{\"name\": \"grass\", \"tile\": 1}]", "{\"name\": \"water\", \"tile\": 1}]"),
            "set \"ground\": terrain \"water\" is named twice"},
        RefusedCase{"tile_0", replaced(good, "\"tile\": 99", "\"tile\": 0"),
                    "set \"ground\": tile 0 is outside 1..200"},
        RefusedCase{"tile_201", replaced(good, "\"tile\": 99", "\"tile\": 201"),
                    "set \"ground\": tile 201 is outside 1..200"},
        RefusedCase{
            "terrain_tile_201",
            replaced(good, "{\"name\": \"path\", \"tile\": 149}", "{\"name\": \"path\", \"tile\": 201}"),
            "set \"paths\": terrain \"path\" has tile 201, outside 1..200"},
        RefusedCase{"tile_twice", replaced(good, "\"tile\": 99", "\"tile\": 16"),
                    "set \"ground\": tile 16 is listed twice"},
        RefusedCase{"three_names",
                    replaced(good, "[\"grass\", \"grass\", \"water\", \"water\"]",
                             "[\"grass\", \"water\", \"water\"]"),
                    "set \"ground\": tile 99 lists 3 terrains, not four"},
        RefusedCase{"unknown_name",
                    replaced(good, "[\"grass\", \"grass\", \"water\", \"water\"]",
                             "[\"grass\", \"sand\", \"water\", \"water\"]"),
                    "set \"ground\": tile 99 names \"sand\", not one of the set's terrains"},
        RefusedCase{
            "terrain_tile_not_whole",
            replaced(good, "{\"name\": \"water\", \"tile\": 16}", "{\"name\": \"water\", \"tile\": 99}"),
            "set \"ground\": terrain \"water\"'s tile 99 is not listed with \"water\" on all four"},
        RefusedCase{"tile_not_a_number", replaced(good, "\"tile\": 99", "\"tile\": \"99\""),
                    "set \"ground\", tile entry 3: \"tile\" is not a whole number"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

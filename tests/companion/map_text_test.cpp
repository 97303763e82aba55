// The map as CSV and JSON for engines.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "companion/map_text.h"
#include "tool_run.h"

namespace {

// Reads the CSV back line by line and value by value. map.cell takes a 1-based column and row, so
// both counters are incremented before use.
TEST(MapText, CsvHasOneLinePerRowOfCellValues) {
    const formats::MapFile map = sample_map();
    std::istringstream csv(companion::map_to_csv(map));
    std::string line;
    int row = 0;
    while (std::getline(csv, line)) {
        ++row;
        std::istringstream cells(line);
        std::string value;
        int column = 0;
        while (std::getline(cells, value, ',')) {
            ++column;
            ASSERT_EQ(std::stoi(value), map.cell(column, row)) << "cell " << column << ", " << row;
        }
        // Every line must hold exactly width values, and the number of lines must equal the
        // height.
        EXPECT_EQ(column, map.width);
    }
    EXPECT_EQ(row, map.height);
}

TEST(MapText, JsonHoldsSizeGridTypesAndTheObjectsInUse) {
    // The all-zero record comes after the sample's 16 records and is left out. The disabled one
    // after it still counts, so the JSON holds 17 objects and the last reports record 18: records
    // are numbered by position from 1, skipped ones included.
    formats::MapFile map = sample_map();
    map.objects.push_back({});                   // an unused record is left out
    map.objects.push_back({0, 5120, 3199, 31});  // record 18
    const auto json = nlohmann::json::parse(companion::map_to_json(map));
    EXPECT_EQ(json["width"], map.width);
    EXPECT_EQ(json["height"], map.height);
    EXPECT_EQ(json["version"], 8973);
    ASSERT_EQ(json["cells"].size(), map.height);
    for (int row = 1; row <= map.height; ++row) {
        ASSERT_EQ(json["cells"][row - 1].size(), map.width);
        for (int column = 1; column <= map.width; ++column)
            ASSERT_EQ(json["cells"][row - 1][column - 1], map.cell(column, row));
    }
    ASSERT_EQ(json["tile_types"].size(), 200u);
    for (int t = 0; t < 200; ++t) EXPECT_EQ(json["tile_types"][t], map.types[t]);
    ASSERT_EQ(json["objects"].size(), 17u);
    EXPECT_EQ(json["objects"][0]["record"], 1);
    EXPECT_EQ(json["objects"][0]["image"], map.objects[0].image);
    EXPECT_EQ(json["objects"][0]["x"], map.objects[0].world_x);
    // The initializer's fields are enabled, x, y and image, so {0, 5120, 3199, 31} is disabled
    // with image 31.
    EXPECT_EQ(json["objects"][16],
              (nlohmann::json{{"record", 18}, {"image", 31}, {"enabled", 0}, {"x", 5120}, {"y", 3199}}));
}

// Positions are 16-bit values shown as two's complement: 65526 becomes -10, 65535 becomes -1,
// 32768 becomes -32768 and 32767 stays.
TEST(MapText, JsonPositionsAreSignedAsTheEditorDrawsThem) {
    formats::MapFile map = sample_map();
    map.objects = {{1, 65526, 65535, 2}, {1, 32768, 32767, 3}};
    const auto json = nlohmann::json::parse(companion::map_to_json(map));
    ASSERT_EQ(json["objects"].size(), 2u);
    EXPECT_EQ(json["objects"][0]["x"], -10);
    EXPECT_EQ(json["objects"][0]["y"], -1);
    EXPECT_EQ(json["objects"][1]["x"], -32768);
    EXPECT_EQ(json["objects"][1]["y"], 32767);
}

}  // namespace

// Maps to TMX and back: byte for byte for our own maps, and the import of TMX
// written by hand in each encoding of the tile layer.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "companion/tmx_export.h"
#include "companion/tmx_import.h"
#include "tmx_fixture.h"
#include "tool_run.h"

namespace {

using namespace companion;

// No external files: every tile set is embedded.
formats::ReadResult<std::string> no_files(const std::string& source) {
    // Refuses every request and names the source in the refusal, so a map that refers to any
    // external tile set fails to import.
    return formats::ReadResult<std::string>::refuse("cannot be opened: " + source);
}

// A failed import is recorded with its refusal text, but an empty MapFile is still returned. The
// test's later checks then fail instead of dereferencing an empty result.
formats::MapFile import(const std::string& tmx, const ExternalReader& read = no_files) {
    auto map = map_from_tmx(tmx, read);
    EXPECT_TRUE(map) << map.refusal;
    return map ? *map : formats::MapFile{};
}

// The largest map: every cell value 0..255 (so empty cells of many values), all
// 200 types, 1000 records of which some are unused but hold data.
formats::MapFile largest_map(std::uint16_t version) {
    // Seeding with the version makes each layout's map repeatable from run to run, yet different
    // between the two layouts.
    std::mt19937 random(version);
    formats::MapFile map;
    map.version = version;
    // The old layout is 255 cells wide, the current one 320.
    map.width = version == formats::map_version_old ? 255 : 320;
    map.height = 200;
    map.cells.resize(std::size_t(map.width) * map.height);
    for (auto& cell : map.cells)
        cell = static_cast<std::uint8_t>(random() % 8 == 0 ? random() % 256 : random() % 150 + 1);
    for (auto& type : map.types) type = static_cast<std::uint8_t>(random() % 256);
    map.objects.resize(formats::object_count);
    for (std::size_t k = 0; k < map.objects.size(); ++k) {
        formats::ObjectRecord& o = map.objects[k];
        // enabled ranges over 0, 1 and 2, so values other than 0 and 1 must also survive the round
        // trip.
        o.enabled = static_cast<std::uint8_t>(random() % 3);
        o.world_x = static_cast<std::uint16_t>(random());
        o.world_y = static_cast<std::uint16_t>(random() % 3200);
        // Records k = 4, 13, 22 and so on have image 0. Other images stay below 256 in the old
        // layout and below 40 in the current one.
        o.image = static_cast<std::uint16_t>(
            k % 9 == 4 ? 0 : random() % (version == formats::map_version_old ? 256 : 40));
    }
    // Gives the last record an image, so the final record is never empty.
    map.objects.back().image = 3;
    map.objects[10] = {};  // an unused, empty record is written as nothing
    return map;
}

TEST(TmxRoundTrip, MapsComeBackByteForByte) {
    const formats::SpriteFile tiles = sample_tiles(), objects = sample_objects();
    const std::pair<const char*, formats::MapFile> maps[] = {
        {"sample map", sample_map()},
        {"320 x 200 with 1000 objects", largest_map(formats::map_version_current)},
        {"older layout", largest_map(formats::map_version_old)},
    };
    for (const auto& [name, original] : maps) {
        for (const bool with_objects : {false, true}) {
            SCOPED_TRACE(std::string(name) + (with_objects ? ", with the object set" : ""));
            // The original goes through write_map and read_map first, so the comparison is against
            // bytes the writer itself produces.
            const std::vector<std::uint8_t> bytes = formats::write_map(original);
            const auto reread = formats::read_map(bytes);
            ASSERT_TRUE(reread) << reread.refusal;
            const TmxExport tmx =
                map_to_tmx(*reread, tiles, with_objects ? &objects : nullptr, tmx_names_for("x.tmx"));
            const std::map<std::string, std::string> files = {{"x_tiles.tsx", tmx.tiles_tsx},
                                                              {"x_objects.tsx", tmx.objects_tsx}};
            // files.at throws for any other source name, so a reference to an unexpected file ends
            // the test.
            const auto back = map_from_tmx(tmx.tmx, [&](const std::string& source) {
                return formats::ReadResult<std::string>::accept(files.at(source));
            });
            ASSERT_TRUE(back) << back.refusal;
            // The imported map must write the same bytes as the original, for every map and with
            // and without the object set.
            EXPECT_TRUE(formats::write_map(*back) == bytes);
        }
    }
}

TEST(TmxRoundTrip, TheToolTakesTheSampleAndTheLargestMapThroughTmxFiles) {
    ToolFolder folder;
    folder.copy_sample_data();
    // The large current-layout map is added beside the copied sample data so the tool also handles
    // the biggest size.
    write_bytes(folder.file("BIG.ZMP"), formats::write_map(largest_map(formats::map_version_current)));
    for (const std::string map : {"DEMO", "BIG"}) {
        SCOPED_TRACE(map);
        const RunResult out =
            folder.tool({"map2tmx", map + ".ZMP", "TILES.SPR", map + ".tmx", "--objects", "OBJECTS.SPR"});
        ASSERT_EQ(out.exit_code, 0) << out.err;
        // map2tmx must leave a tile set and an image for both sprite files next to the .tmx.
        for (const std::string side : {"_tiles.tsx", "_tiles.png", "_objects.tsx", "_objects.png"})
            EXPECT_TRUE(std::filesystem::exists(folder.file(map + side))) << side;
        const RunResult in = folder.tool({"tmx2map", map + ".tmx", map + "2.ZMP", "--types", map + "2.TYP"});
        ASSERT_EQ(in.exit_code, 0) << in.err;
        // tmx2map must rebuild the .ZMP byte for byte from the files map2tmx wrote.
        EXPECT_TRUE(read_bytes(folder.file(map + "2.ZMP")) == read_bytes(folder.file(map + ".ZMP")));
    }
    // The types file is compared only for DEMO, the map with a DEMO.TYP to compare against.
    EXPECT_TRUE(read_bytes(folder.file("DEMO2.TYP")) == read_bytes(folder.file("DEMO.TYP")));
}

TEST(TmxExport, TilesTypesAndObjectsTakeTheirTiledForms) {
    formats::MapFile map;
    map.cells.assign(200, 1);
    map.cells[0] = 0;
    // Value 201 is beyond the 200 tiles. The expected CSV shows it written as gid 0, the same as
    // the empty cell 0, while 200 stays 200.
    map.cells[1] = 201;
    map.cells[2] = 200;
    map.types[4] = 9;
    // Records are enabled, world x, world y, image. The empty second record must produce no
    // object, and the third, with image 0, must produce an object without a gid.
    map.objects = {{1, 40, 50, 13}, {}, {0, 7, 8, 0}};
    const formats::SpriteFile objects = sample_objects();  // image 13 is 32 x 32, the largest 32 x 48
    const TmxExport tmx = map_to_tmx(map, sample_tiles(), &objects, tmx_names_for("dir/town.tmx"));

    EXPECT_NE(tmx.tmx.find("<data encoding=\"csv\">\n0,0,200,1,"), std::string::npos);
    EXPECT_NE(tmx.tmx.find("<tileset firstgid=\"1\" source=\"town_tiles.tsx\"/>"), std::string::npos);
    EXPECT_NE(tmx.tmx.find("<tileset firstgid=\"201\" source=\"town_objects.tsx\"/>"), std::string::npos);
    EXPECT_NE(tmx.tiles_tsx.find("<tile id=\"4\">"), std::string::npos);
    EXPECT_NE(tmx.tiles_tsx.find("name=\"type\" type=\"int\" value=\"9\""), std::string::npos);
    // A tile object stands on its bottom-left corner: y = world y + the cell height.
    EXPECT_NE(tmx.tmx.find("<object id=\"1\" gid=\"213\" x=\"40\" y=\"98\" width=\"32\" height=\"48\">"),
              std::string::npos);
    EXPECT_EQ(tmx.tmx.find("<object id=\"2\""), std::string::npos);
    // A disabled record with no image becomes a plain object with visible="0".
    EXPECT_NE(tmx.tmx.find("<object id=\"3\" x=\"7\" y=\"8\" visible=\"0\">"), std::string::npos);
    EXPECT_EQ(tmx.tiles_image.width, 320);
    EXPECT_EQ(tmx.tiles_image.height, 160);
    // The object image must keep palette index 0 as its transparent colour.
    EXPECT_EQ(tmx.objects_image.transparent_index, 0);
}

TEST(TmxImport, HandWrittenMapsInEveryEncodingImport) {
    const std::vector<std::uint32_t> gids = hand_cells(20, 10);
    // Object 1 sits at y 64 with height 24, so its record y is 64 - 24 = 40 and its image is 205 -
    // 200 = 5. Object 2 has no gid, so its y stays 20 and its x 100.4 is cut to 100. Object 3 asks
    // for record 5 and has no height, so the things set's 24 gives y 24 - 24 = 0.
    const std::string objects =
        object_xml(1, "gid=\"205\" x=\"32\" y=\"64\" width=\"32\" height=\"24\"") +
        object_xml(2, "x=\"100.4\" y=\"20\"", int_property("image", 7) + int_property("enabled", 0)) +
        object_xml(3, "gid=\"202\" x=\"0\" y=\"24\"", int_property("record", 5));
    const std::pair<const char*, std::string> encodings[] = {
        {"csv", csv_data(gids)},
        {"base64", base64_data(gids)},
        {"base64 + zlib", zlib_data(gids)},
        {"base64 + gzip", zlib_data(gids, "gzip")},
    };
    for (const auto& [name, data] : encodings) {
        SCOPED_TRACE(name);
        HandTmx hand;
        hand.data = data;
        hand.objects = objects;
        const formats::MapFile map = import(hand_tmx(hand));
        EXPECT_EQ(map.version, formats::map_version_current);
        EXPECT_EQ(map.width, 20);
        EXPECT_EQ(map.height, 10);
        // Each encoding must yield exactly the hand_cells grid.
        ASSERT_EQ(map.cells.size(), gids.size());
        for (std::size_t i = 0; i < gids.size(); ++i) ASSERT_EQ(map.cells[i], gids[i]) << "cell " << i;
        EXPECT_EQ(map.types[4], 2);
        // Tile 199's type property has no type attribute, yet it must still import as the number
        // 7.
        EXPECT_EQ(map.types[199], 7);
        EXPECT_EQ(map.types[0], 0);
        // Numbered objects keep their records; the others fill the first free ones.
        ASSERT_EQ(map.objects.size(), 5u);
        EXPECT_EQ(map.objects[0], (formats::ObjectRecord{1, 32, 40, 5}));
        EXPECT_EQ(map.objects[1], (formats::ObjectRecord{0, 100, 20, 7}));
        EXPECT_EQ(map.objects[2], formats::ObjectRecord{});
        EXPECT_EQ(map.objects[4], (formats::ObjectRecord{1, 0, 0, 2}));
    }
}

TEST(TmxImport, AnExternalTileSetIsReadBesideTheMap) {
    ToolFolder folder;
    write_text(
        folder.file("set.tsx"),
        "<?xml version=\"1.0\"?><tileset name=\"set\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"200\" "
        "columns=\"20\"><tile id=\"2\"><properties><property name=\"type\" type=\"int\" value=\"4\"/>"
        "</properties></tile></tileset>");
    HandTmx hand;
    std::string tmx = hand_tmx(hand);
    const std::size_t from = tmx.find(" <tileset firstgid=\"1\"");
    const std::size_t to = tmx.find(" <tileset firstgid=\"201\"");
    // The whole embedded "terrain" set, up to where "things" starts, is swapped for a reference to
    // set.tsx. The tool has to read that file from the map's folder.
    tmx.replace(from, to - from, " <tileset firstgid=\"1\" source=\"set.tsx\"/>\n");
    write_text(folder.file("hand.tmx"), tmx);

    const RunResult run = folder.tool({"tmx2map", "hand.tmx", "HAND.ZMP", "--types", "HAND.TYP"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto map = formats::read_map(read_bytes(folder.file("HAND.ZMP")));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->types[2], 4);
    // The types file has one byte per tile, 200 in all, and byte 2 must carry the type 4 taken
    // from the external set.
    EXPECT_EQ(read_bytes(folder.file("HAND.TYP")).size(), 200u);
    EXPECT_EQ(read_bytes(folder.file("HAND.TYP"))[2], 4);
}

}  // namespace

namespace {

// Cut short or with bytes changed anywhere, a map is refused or read, never a crash.
TEST(TmxImport, DamagedMapsAreRefusedOrReadNeverACrash) {
    HandTmx hand;
    // zlib data is used so the damage also lands inside compressed, base64-encoded bytes.
    hand.data = zlib_data(hand_cells(20, 10));
    hand.objects = object_xml(1, "gid=\"205\" x=\"32\" y=\"64\"", int_property("record", 2));
    const std::string tmx = hand_tmx(hand);
    int refused = 0;
    // Cuts the text at every seventh length from 0 up. At least one of these prefixes must be
    // refused.
    for (std::size_t length = 0; length < tmx.size(); length += 7)
        refused += !map_from_tmx(tmx.substr(0, length), no_files);
    EXPECT_GT(refused, 0);
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        std::string damaged = tmx;
        // Each round overwrites three random positions with 7-bit values.
        for (int k = 0; k < 3; ++k) damaged[random() % damaged.size()] = static_cast<char>(random() % 128);
        const auto map = map_from_tmx(damaged, no_files);
        if (map) {
            // Any map accepted despite the damage must still have exactly width times height
            // cells.
            EXPECT_EQ(map->cells.size(), std::size_t(map->width) * map->height);
        }
    }
}

}  // namespace

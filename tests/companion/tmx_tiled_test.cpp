// What Tiled writes and reads beyond our own exports: object order, signed
// positions, unused records, groups, hidden objects, templates and zstd data
// come in as the editor shows them.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "companion/tmx_export.h"
#include "companion/png_io.h"
#include "companion/tmx_import.h"
#include "tmx_fixture.h"
#include "tool_run.h"

namespace {

using namespace companion;
using Files = std::map<std::string, std::string>;

// Builds a reader that answers each source path from a copy of the given map, so the reader can
// outlive its argument; an absent path is refused as "cannot be opened: " plus the path, which is
// where the refusal "template gone.tx cannot be opened: gone.tx" below gets its tail.
ExternalReader reader_of(const Files& files) {
    return [files](const std::string& source) {
        const auto found = files.find(source);
        if (found == files.end())
            return formats::ReadResult<std::string>::refuse("cannot be opened: " + source);
        return formats::ReadResult<std::string>::accept(found->second);
    };
}

// Export then import: each record's fields are read here as written and as checked against the TMX
// text, e.g. {1, 65526, 65520, 13} goes out as x -10 (65526 as a signed 16-bit value), gid 213 for
// image 13, and y 32.
TEST(TmxExport, ObjectsGoOutInRecordOrderWithSignedPositionsAndUnusedRecordsHidden) {
    formats::MapFile map;
    map.cells.assign(200, 1);
    // Record 1 lies left of and above the map; record 2 is unused but holds data.
    map.objects = {{1, 65526, 65520, 13}, {1, 5, 6, 0}, {0, 7, 8, 0}, {1, 300, 2, 4}};
    const formats::SpriteFile tiles = sample_tiles(), objects = sample_objects();
    const TmxExport tmx = map_to_tmx(map, tiles, &objects, tmx_names_for("town.tmx"));

    // draworder "index" makes Tiled draw objects in record order instead of sorting them by y.
    EXPECT_NE(tmx.tmx.find("<objectgroup id=\"2\" name=\"objects\" draworder=\"index\">"), std::string::npos)
        << tmx.tmx;
    // Tile objects stand on their bottom-left corner: y = world y + 48.
    EXPECT_NE(tmx.tmx.find("<object id=\"1\" gid=\"213\" x=\"-10\" y=\"32\""), std::string::npos);
    // Records 2 and 3 both have image 0; each is written without a gid and with visible="0", while
    // keeping its x and y.
    EXPECT_NE(tmx.tmx.find("<object id=\"2\" x=\"5\" y=\"6\" visible=\"0\">"), std::string::npos);
    EXPECT_NE(tmx.tmx.find("<object id=\"3\" x=\"7\" y=\"8\" visible=\"0\">"), std::string::npos);
    // Record 4 lies below record 1 on screen, yet the text keeps record order.
    EXPECT_LT(tmx.tmx.find("<object id=\"1\""), tmx.tmx.find("<object id=\"4\""));

    // Hidden or not, every record comes back to the same bits.
    const auto back = map_from_tmx(
        tmx.tmx, reader_of({{"town_tiles.tsx", tmx.tiles_tsx}, {"town_objects.tsx", tmx.objects_tsx}}));
    // The exporter's tile set file names are the keys the TMX refers to, so the reader must serve
    // both for the import to succeed.
    ASSERT_TRUE(back) << back.refusal;
    // The import gives back all four records field for field, including the first field of record
    // 3 and the positions of the hidden ones.
    EXPECT_EQ(back->objects, map.objects);
}

// One import case: change edits a default HandTmx, records are the objects the import must yield
// in order, and files feeds the external reader, which is empty unless the case uses templates.
struct ImportCase {
    const char* name;
    std::function<void(HandTmx&)> change;
    std::vector<formats::ObjectRecord> records;  // the records expected
    Files files = {};
};

TEST(TmxImport, WhatTiledWritesComesInAsTheEditorShowsIt) {
    // Object 1 at gid 201, y 24 comes in as {1, 0, 0, 1}: the image is the gid less 200, and y
    // drops by 24, so y 40 would give 16.
    const std::string tree = object_xml(1, "gid=\"201\" x=\"0\" y=\"24\"");
    // The template paths are relative to the template, so "../art/things.tsx" from "tpl/" is asked
    // for as "art/things.tsx"; the tree template says gid 5 with height 24 and enabled 0, and the
    // bare one gid 13 against its firstgid 11, which is image 3.
    const Files templates = {
        {"tpl/tree.tx",
         "<?xml version=\"1.0\"?><template><tileset firstgid=\"1\" source=\"../art/things.tsx\"/>"
         "<object name=\"tree\" gid=\"5\" width=\"32\" height=\"24\"><properties>" +
             int_property("enabled", 0) + "</properties></object></template>"},
        {"tpl/bare.tx",
         "<template><tileset firstgid=\"11\" source=\"../art/things.tsx\"/><object gid=\"13\"/></template>"},
        {"art/things.tsx",
         "<tileset name=\"things\" tilewidth=\"32\" tileheight=\"24\" tilecount=\"50\" columns=\"10\"/>"},
    };
    const std::vector<ImportCase> cases = {
        {"an object layer inside groups",
         [&](HandTmx& m) {
             m.objects = tree;
             // Two nested groups around an object layer still count; the expected list has this
             // grouped object first, ahead of the main layer's tree.
             m.extra = "<group id=\"7\" name=\"outer\"><group id=\"8\"><objectgroup id=\"9\">" +
                       object_xml(2, "gid=\"203\" x=\"16\" y=\"40\"") + "</objectgroup></group></group>\n";
         },
         {{1, 16, 16, 3}, {1, 0, 0, 1}}},
        {"a lone tile layer inside a group",
         [&](HandTmx& m) {
             // Only the tile layer is wrapped in a group here; the loop's cell check proves its
             // data is still read.
             m.group = "id=\"5\" name=\"ground group\"";
             m.objects = tree;
         },
         {{1, 0, 0, 1}}},
        {"objects drawn top-down keep the file's order",
         [&](HandTmx& m) {
             // Tiled would draw top-down by y, but the records keep file order: y 200 (176 after
             // taking 24) comes before y 30 (6).
             m.object_layer = "id=\"2\" draworder=\"topdown\"";
             m.objects = object_xml(1, "gid=\"202\" x=\"0\" y=\"200\"") +
                         object_xml(2, "gid=\"203\" x=\"0\" y=\"30\"");
         },
         {{1, 0, 176, 2}, {1, 0, 6, 3}}},
        {"hidden objects come in disabled unless they say otherwise",
         [&](HandTmx& m) {
             // A hidden object with no enabled property gets 0 in its first field, an explicit
             // enabled 2 wins over visible="0", and a visible one gets 1.
             m.objects =
                 object_xml(1, "gid=\"202\" x=\"0\" y=\"24\" visible=\"0\"") +
                 object_xml(2, "gid=\"203\" x=\"0\" y=\"24\" visible=\"0\"", int_property("enabled", 2)) +
                 object_xml(3, "gid=\"204\" x=\"0\" y=\"24\"");
         },
         {{0, 0, 0, 2}, {2, 0, 0, 3}, {1, 0, 0, 4}}},
        {"a hidden object layer, and one in a hidden group",
         [&](HandTmx& m) {
             // Hiding the layer or its group counts like hiding the object, with enabled still
             // winning: object 1 gets 0, object 2 gets 1 and object 3 gets 0, and the grouped ones
             // come first in the expected list.
             m.object_layer = "id=\"2\" visible=\"0\"";
             m.objects = object_xml(1, "gid=\"202\" x=\"0\" y=\"24\"");
             m.extra = "<group id=\"7\" visible=\"0\"><objectgroup id=\"9\">" +
                       object_xml(2, "gid=\"203\" x=\"0\" y=\"24\"", int_property("enabled", 1)) +
                       object_xml(3, "gid=\"204\" x=\"0\" y=\"24\"") + "</objectgroup></group>\n";
         },
         {{1, 0, 0, 3}, {0, 0, 0, 4}, {0, 0, 0, 2}}},
        {"negative positions",
         [&](HandTmx& m) {
             // Negatives wrap into 16 bits: x -10 is 65526 and y -1 less 24 is -25, 65511; object
             // 2 has no gid, takes its image from the property, loses no 24, and its y -5.4 comes
             // in as -5 (65531).
             m.objects = object_xml(1, "gid=\"202\" x=\"-10\" y=\"-1\"") +
                         object_xml(2, "x=\"-32768\" y=\"-5.4\"", int_property("image", 3));
         },
         {{1, 65526, 65511, 2}, {1, 32768, 65531, 3}}},
        {"objects made from templates",
         [&](HandTmx& m) {
             // Template fields are the defaults and the object's own win: object 1 keeps enabled 0
             // and image 5 at y 100 - 24 = 76; object 2 overrides image and enabled; object 4's
             // height 48 gives y 90 - 48 = 42.
             m.objects = object_xml(1, "template=\"tpl/tree.tx\" x=\"40\" y=\"100\"") +
                         object_xml(2, "template=\"tpl/tree.tx\" x=\"8\" y=\"200\"",
                                    int_property("image", 9) + int_property("enabled", 1)) +
                         object_xml(3, "template=\"tpl/bare.tx\" x=\"0\" y=\"60\"") +
                         object_xml(4, "template=\"tpl/tree.tx\" x=\"1\" y=\"90\" height=\"48\"");
         },
         {{0, 40, 76, 5}, {1, 8, 176, 9}, {1, 0, 36, 3}, {0, 1, 42, 5}},
         templates},
    };
    // Each case starts from a fresh default HandTmx, so one case's change never leaks into the
    // next.
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.name);
        HandTmx hand;
        c.change(hand);
        // The reader is built from the case's files, empty unless the case uses templates.
        const auto map = map_from_tmx(hand_tmx(hand), reader_of(c.files));
        ASSERT_TRUE(map) << map.refusal;
        EXPECT_EQ(map->objects, c.records);
        // Whatever the objects do, the tile layer must still match the fixture's 20 by 10 cells.
        const std::vector<std::uint32_t> gids = hand_cells(20, 10);
        EXPECT_TRUE(std::equal(gids.begin(), gids.end(), map->cells.begin(), map->cells.end()));
    }
}

// Zstd-packed cell data must import like the other packings, and each packing must meet the same
// size check.
TEST(TmxImport, ZstdDataReadsLikeZlibAndItsSizeIsChecked) {
    std::vector<std::uint32_t> gids = hand_cells(20, 10);
    HandTmx hand;
    // The default fixture's cells packed as zstd must give back the same 200 gids.
    hand.data = zstd_data(gids);
    const auto map = map_from_tmx(hand_tmx(hand), reader_of({}));
    ASSERT_TRUE(map) << map.refusal;
    EXPECT_TRUE(std::equal(gids.begin(), gids.end(), map->cells.begin(), map->cells.end()));

    // The count of bytes found and expected, whatever the packing.
    gids.push_back(5);
    // 201 gids of 4 bytes each are 804 bytes against the 800 that 200 cells need, the numbers the
    // refusal quotes for all four packings.
    std::vector<std::uint8_t> long_bytes = little_endian(gids);
    const std::pair<std::string, std::string> too_long[] = {
        {"base64", packed_data(long_bytes, "")},
        {"zlib", zlib_data(gids)},
        {"gzip", zlib_data(gids, "gzip")},
        {"zstd", zstd_data(gids)},
    };
    // Each packing is tried on the same HandTmx, whose data is replaced before every import.
    for (const auto& [name, data] : too_long) {
        SCOPED_TRACE(name);
        hand.data = data;
        const auto refused = map_from_tmx(hand_tmx(hand), reader_of({}));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.refusal, "the tile layer's data holds 804 bytes, not the 800 of 200 cells");
    }
    // A stream that inflates far beyond the size is counted only so far.
    hand.data = zlib_data(std::vector<std::uint32_t>(200 * 40, 1));
    const auto bomb = map_from_tmx(hand_tmx(hand), reader_of({}));
    ASSERT_FALSE(bomb);
    EXPECT_EQ(bomb.refusal.rfind("the tile layer's data holds more than ", 0), 0u) << bomb.refusal;
    // Seven bytes marked as zstd that do not decode are refused as damaged rather than as a size
    // mismatch.
    hand.data = packed_data({0x28, 0xB5, 0x2F, 0xFD, 1, 2, 3}, "zstd");
    EXPECT_EQ(map_from_tmx(hand_tmx(hand), reader_of({})).refusal, "the tile layer's zstd data is damaged");
}

TEST(TmxImport, OldLayoutMapsBeyondItsLimitsAreRefusedOrUpgraded) {
    // zmp_version 8972 caps columns at 255, so width 300 must be refused without the upgrade flag.
    HandTmx wide;
    wide.width = 300;
    wide.properties = int_property("zmp_version", 8972);
    // Here the limit of 255 is broken by an object's image property, 300, on record 4 instead.
    HandTmx big_image;
    big_image.properties = int_property("zmp_version", 8972);
    big_image.objects =
        object_xml(1, "x=\"0\" y=\"0\"", int_property("image", 300) + int_property("record", 4));
    const std::pair<HandTmx, std::string> cases[] = {
        {wide,
         "the map property zmp_version says 8972, whose layout holds at most 255 columns, not 300; "
         "tmx2map --upgrade writes it as version 8973"},
        {big_image,
         "the map property zmp_version says 8972, whose layout holds images up to 255, but record 4 shows "
         "image 300; tmx2map --upgrade writes it as version 8973"},
    };
    // Each case is refused plainly, then accepted when the third argument asks for the upgrade,
    // comes out at the current version, and survives a write_map and read_map round trip
    // unchanged.
    for (const auto& [hand, reason] : cases) {
        const std::string tmx = hand_tmx(hand);
        const auto refused = map_from_tmx(tmx, reader_of({}));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.refusal, reason);
        const auto upgraded = map_from_tmx(tmx, reader_of({}), true);
        ASSERT_TRUE(upgraded) << upgraded.refusal;
        EXPECT_EQ(upgraded->version, formats::map_version_current);
        EXPECT_EQ(formats::read_map(formats::write_map(*upgraded)).value, *upgraded);
    }
    // Through the tool: refused, then upgraded on request.
    ToolFolder folder;
    // The same wide map through the command line: exit code 1 and no WIDE.ZMP left behind, then
    // --upgrade writes a file whose width is 300.
    write_text(folder.file("wide.tmx"), hand_tmx(wide));
    const RunResult refused = folder.tool({"tmx2map", "wide.tmx", "WIDE.ZMP"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.file("WIDE.ZMP")));
    const RunResult upgraded = folder.tool({"tmx2map", "wide.tmx", "WIDE.ZMP", "--upgrade"});
    ASSERT_EQ(upgraded.exit_code, 0) << upgraded.err;
    const auto map = formats::read_map(read_bytes(folder.file("WIDE.ZMP")));
    ASSERT_TRUE(map) << map.refusal;
    EXPECT_EQ(map->width, 300);
    EXPECT_EQ(map->version, formats::map_version_current);
}

TEST(TmxImport, WhatTheMapCannotHoldIsRefusedWithItsReason) {
    // Renders a default HandTmx after one edit, so each case below differs from the fixture in one
    // place.
    const auto hand_with = [](const std::function<void(HandTmx&)>& change) {
        HandTmx hand;
        change(hand);
        return hand_tmx(hand);
    };
    const std::string typed = hand_with([](HandTmx&) {});
    // The default fixture holds a tile property value="7" (the expected message puts it on tile
    // 199 of tile set terrain); replacing those 9 characters with value="7.5" makes it fractional.
    std::string fractional_type = typed;
    fractional_type.replace(fractional_type.find("value=\"7\""), 9, "value=\"7.5\"");
    const std::pair<std::string, std::string> cases[] = {
        {hand_with([](HandTmx& m) {
             // Wrapping the tile layer in a group and adding another layer gives two tile layers,
             // which the import refuses.
             m.group = "id=\"5\"";
             m.extra =
                 "<layer id=\"3\" width=\"20\" height=\"10\">" + csv_data(hand_cells(20, 10)) + "</layer>\n";
         }),
         "has 2 tile layers; a map holds one"},
        {hand_with([](HandTmx& m) { m.group = "id=\"5\" name=\"moved\" offsetx=\"8\""; }),
         "the group \"moved\" is offset; a map's layers lie on its cells (offsetx 8)"},
        {hand_with([](HandTmx& m) { m.object_layer = "id=\"2\" offsety=\"-0.5\""; }),
         "the object layer is offset; a map's layers lie on its cells (offsety -0.5)"},
        {hand_with(
             [](HandTmx& m) { m.objects = object_xml(3, "gid=\"202\" x=\"0\" y=\"24\" rotation=\"90\""); }),
         "object 3 is rotated; the map's objects stand upright (rotation 90)"},
        {hand_with([](HandTmx& m) {
             m.objects =
                 object_xml(3, "gid=\"202\" x=\"0\" y=\"24\"", "<property name=\"record\" value=\"2.5\"/>");
         }),
         "object 3 property record \"2.5\" is not a whole number"},
        {fractional_type, "tile 199 of tile set terrain property type \"7.5\" is not a whole number"},
        {hand_with([](HandTmx& m) { m.objects = object_xml(3, "template=\"gone.tx\" x=\"0\" y=\"24\""); }),
         "template gone.tx cannot be opened: gone.tx"},
    };
    // Every case fails with an exact reason and an empty reader, so the missing template is
    // refused by name.
    for (const auto& [tmx, reason] : cases) {
        SCOPED_TRACE(reason);
        const auto map = map_from_tmx(tmx, reader_of({}));
        ASSERT_FALSE(map);
        EXPECT_EQ(map.refusal, reason);
    }

    // A template whose tile is one of the map's own tile set.
    std::string tmx =
        hand_with([](HandTmx& m) { m.objects = object_xml(3, "template=\"t/a.tx\" x=\"0\" y=\"9\""); });
    // From the embedded tile set at firstgid 1 up to the one at firstgid 201 is replaced by an
    // external ground.tsx, so the map and the template both point at the same file.
    const std::size_t from = tmx.find(" <tileset firstgid=\"1\"");
    const std::size_t to = tmx.find(" <tileset firstgid=\"201\"");
    tmx.replace(from, to - from, " <tileset firstgid=\"1\" source=\"art/ground.tsx\"/>\n");
    const Files files = {
        {"art/ground.tsx", "<tileset name=\"ground\" tilewidth=\"16\" tileheight=\"16\"/>"},
        {"t/a.tx",
         "<template><tileset firstgid=\"1\" source=\"../art/ground.tsx\"/><object gid=\"3\"/></template>"},
    };
    // The template's gid 3 lands in the map's own tile set at firstgid 1, not in the object set,
    // so the import refuses it.
    const auto map = map_from_tmx(tmx, reader_of(files));
    ASSERT_FALSE(map);
    EXPECT_EQ(map.refusal, "object 3 shows a tile of the map's tile set, not an object image");
}

}  // namespace

namespace {

// Debian's Tiled as a peer, where it is installed (scripts/install-deps.sh installs it):
// tmxrasterizer draws the exported map as map2png does, pixel for pixel.
constexpr char tmxrasterizer[] = "/usr/bin/tmxrasterizer";

// Draws the exported map with Tiled's tmxrasterizer and compares it pixel by pixel with map2png,
// once with the stock object set and once with a recoloured copy.
TEST(TiledPeer, TmxrasterizerDrawsTheExportAsMap2pngDoes) {
    // Skipped, not failed, where Tiled's rasterizer is absent.
    if (!std::filesystem::exists(tmxrasterizer))
        GTEST_SKIP() << "Tiled's tmxrasterizer is not installed (scripts/install-deps.sh installs it)";
    ToolFolder folder;
    folder.copy_sample_data();
    // Objects off the map's top-left corner, overlapping ones whose later record
    // stands higher (Tiled's top-down order would swap them), an unused record
    // holding data, and an object set of a palette of its own.
    formats::MapFile map = sample_map();
    // At (-10, -5) as signed 16-bit values, off the top-left corner.
    map.objects.push_back({1, 65526, 65531, 13});
    map.objects.push_back({1, 120, 120, 13});
    // Overlaps the record before it but stands 20 higher, so Tiled's top-down order would swap the
    // two.
    map.objects.push_back({1, 128, 100, 14});
    // Image 0 with a position: exported hidden, so neither picture may show it.
    map.objects.push_back({1, 300, 300, 0});
    write_bytes(folder.file("PEER.ZMP"), formats::write_map(map));
    formats::SpriteFile objects = sample_objects();
    // Each palette entry from index 3 on becomes 63 minus itself, so OTHER.SPR draws in colours
    // that differ from OBJECTS.SPR's.
    for (std::size_t i = 3; i < objects.palette.size(); ++i)
        objects.palette[i] = static_cast<std::uint8_t>(63 - objects.palette[i]);
    write_bytes(folder.file("OTHER.SPR"), formats::write_sprites(objects));

    for (const char* set : {"OBJECTS.SPR", "OTHER.SPR"}) {
        SCOPED_TRACE(set);
        // Both the TMX export and our own PNG use the same map, tiles and object set, so any
        // difference comes from the drawing.
        ASSERT_EQ(folder.tool({"map2tmx", "PEER.ZMP", "TILES.SPR", "peer.tmx", "--objects", set}).exit_code,
                  0);
        ASSERT_EQ(folder.tool({"map2png", "PEER.ZMP", "TILES.SPR", "ours.png", "--objects", set}).exit_code,
                  0);
        // A private runtime folder with owner-only permissions, as Qt wants for XDG_RUNTIME_DIR,
        // and the offscreen platform lets Tiled run without a display.
        const std::string runtime = folder.file("runtime");
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        const RunResult drawn = folder.shell("QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + runtime + " " +
                                             tmxrasterizer + " peer.tmx tiled.png");
        ASSERT_EQ(drawn.exit_code, 0) << drawn.err;
        const companion::PngPicture ours = load_png(folder.file("ours.png"));
        const companion::PngPicture tiled = load_png(folder.file("tiled.png"));
        ASSERT_EQ(tiled.width, ours.width);
        ASSERT_EQ(tiled.height, ours.height);
        // Clear pixels from Tiled count as opaque black before comparing, and every other pixel
        // must match exactly.
        int mismatches = 0;
        for (std::size_t i = 0; i < ours.rgba.size(); ++i) {
            companion::Rgba theirs = tiled.rgba[i];
            if (theirs.a == 0) theirs = {0, 0, 0, 255};  // Tiled leaves empty cells clear; the editor black
            mismatches += theirs != ours.rgba[i];
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// Swaps the exported CSV tile layer for zstd, lets Tiled resave it, and expects tmx2map to rebuild
// the original map file byte for byte.
TEST(TiledPeer, TiledsZstdResaveComesBackByteForByte) {
    constexpr char tiled[] = "/usr/bin/tiled";
    if (!std::filesystem::exists(tiled))
        GTEST_SKIP() << "Tiled is not installed (scripts/install-deps.sh installs it)";
    ToolFolder folder;
    folder.copy_sample_data();
    formats::MapFile map = sample_map();
    map.objects.push_back({1, 65526, 65531, 13});
    map.objects.push_back({0, 300, 300, 0});
    const formats::SpriteFile tiles = sample_tiles(), objects = sample_objects();
    const TmxNames names = tmx_names_for("peer.tmx");
    TmxExport tmx = map_to_tmx(map, tiles, &objects, names);
    // The tile layer in zstd, which Tiled keeps when it saves the map again.
    std::vector<std::uint32_t> gids;
    // Cells outside 1..200 become gid 0, and the rest keep their value as gid, the values the zstd
    // data must hold.
    for (std::uint8_t cell : map.cells) gids.push_back(cell >= 1 && cell <= 200 ? cell : 0);
    const std::size_t from = tmx.tmx.find("<data encoding=\"csv\">");
    // Adding 7, the length of "</data>", makes the replaced span take in the closing tag.
    const std::size_t to = tmx.tmx.find("</data>") + 7;
    ASSERT_NE(from, std::string::npos);
    // The whole data element, tags included, is replaced by the zstd one.
    tmx.tmx.replace(from, to - from, zstd_data(gids));
    write_text(folder.file("peer.tmx"), tmx.tmx);
    // The TMX names its tile sets and images by these names, so Tiled needs all four beside it.
    write_text(folder.file(names.tiles_tsx), tmx.tiles_tsx);
    write_text(folder.file(names.objects_tsx), tmx.objects_tsx);
    write_bytes(folder.file(names.tiles_png), write_png(tmx.tiles_image));
    write_bytes(folder.file(names.objects_png), write_png(tmx.objects_image));

    const std::string runtime = folder.file("runtime");
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    // --export-map writes a second TMX through Tiled's own writer.
    const RunResult saved = folder.shell("QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + runtime + " " +
                                         tiled + " --export-map peer.tmx resaved.tmx");
    ASSERT_EQ(saved.exit_code, 0) << saved.err;
    // Tiled must keep the zstd compression it was given, or this test would not exercise zstd
    // import.
    EXPECT_NE(read_text(folder.file("resaved.tmx")).find("compression=\"zstd\""), std::string::npos);
    const RunResult back = folder.tool({"tmx2map", "resaved.tmx", "BACK.ZMP"});
    ASSERT_EQ(back.exit_code, 0) << back.err;
    // The map read back from Tiled's file must encode to exactly the bytes of the original map.
    EXPECT_TRUE(read_bytes(folder.file("BACK.ZMP")) == formats::write_map(map));
}

}  // namespace

// Broken files through the real LOAD commands (kind menu, typed name, loader):
// map files cut at every field boundary of both layouts, oversized sizes and
// counts, wrong versions, zero length, a folder, random bytes; type files short
// or missing; sprite files cut in every part, with a wrong signature, too many
// or too large records, or more images than the memory holds. A refused map or
// type file leaves the whole model and the screen as they were; a refused
// sprite file empties its set as the format requires, records no name and says
// so; the rest of the model stays, and the editor runs on. A refused terrain
// file beside a tile set says so and leaves the tile set loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/load_save.h"
#include "editor/screen_areas.h"
#include "files/files_fixture.h"
#include "formats/map_format.h"
#include "formats/sprite_format.h"
#include "kit/page.h"
#include "kit/palette.h"
#include "kit/sprite_file.h"
#include "modes/mode_switch.h"
#include "platform/mouse_driver.h"

namespace {

// Y positions of the LOAD kind menu entries, all clicked at x 160. The four entries lie 12 pixels
// apart. The tests click y 88 for NONE.
constexpr int tiles_y = 102, map_y = 114, objects_y = 126, types_y = 138;

// Picks the LOAD menu entry a case goes through. It also picks the file name, BROKEN.ZMP or
// BROKEN.TYP.
enum class Kind { map, types };

// One broken map or type load. An accepted case is checked against an independent parse of its
// bytes (maps) or against the raw bytes (types). Every other case must leave the model unchanged.
struct BrokenCase {
    std::string name;
    Kind kind;
    std::string bytes;
    bool folder = false;  // the name is a folder, not a file
    bool accepted = false;
};

std::string text_of(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Two bytes, low byte first. For example, 8971 (0x230B) becomes "\x0B\x23". Only the low 16 bits
// of v are kept, so 65535 gives "\xFF\xFF".
std::string u16(int v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// A 21 x 11 map whose cells cycle through 1..97 and whose types cycle through 1..5. It holds
// `objects` records with images 1, 2, 3 and so on. The offsets in add_cuts and count_at depend on
// this 21 x 11 size.
formats::MapFile sample_map(std::uint16_t version, int objects) {
    formats::MapFile m;
    m.version = version;
    m.width = 21;
    m.height = 11;
    // The std::size_t{m.width} widening happens before the multiply.
    m.cells.resize(std::size_t{m.width} * m.height);
    for (std::size_t k = 0; k < m.cells.size(); ++k) m.cells[k] = static_cast<std::uint8_t>(k % 97 + 1);
    for (int k = 0; k < tile_type_count; ++k) m.types[k] = static_cast<std::uint8_t>(k % 5 + 1);
    for (int k = 0; k < objects; ++k)
        m.objects.push_back({1, static_cast<std::uint16_t>(16 * k), 32, static_cast<std::uint16_t>(k + 1)});
    return m;
}

// A deterministic stream of bytes, so every run breaks the files alike.
std::string random_bytes(std::size_t count, std::uint32_t seed) {
    std::string out(count, '\0');
    // A linear congruential step on seed, carried from byte to byte. Each char keeps bits 16 to 23
    // of the new state.
    for (char& c : out) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    return out;
}

// Every prefix that ends at a field boundary of the layout, and one byte
// into each field: the reader must refuse them all.
void add_cuts(std::vector<BrokenCase>& cases, const char* layout, const std::string& whole, bool old) {
    // Worked offsets for the current layout: two-byte sizes and seven-byte records give cells at
    // 6, types at 237, the two-byte count at 437 and records at 439. The old layout, with one-byte
    // sizes and six-byte records, gives 4, 235, 435 and 437.
    const std::size_t size_bytes = old ? 1 : 2, record = old ? 6 : 7;
    const std::size_t grid = 2 + 2 * size_bytes, types = grid + 21 * 11, count = types + 200,
                      records = count + 2;
    // Cuts fall just before, at and one byte past each boundary, plus one byte short of the whole
    // file. Every prefix is a case the loader must refuse.
    std::vector<std::size_t> cuts = {0,
                                     1,
                                     2,
                                     2 + size_bytes,
                                     grid - 1,
                                     grid,
                                     grid + 1,
                                     types - 1,
                                     types,
                                     types + 1,
                                     count - 1,
                                     count,
                                     count + 1,
                                     records,
                                     records + 1,
                                     records + record - 1,
                                     records + record,
                                     whole.size() - 1};
    // Sorting and then unique drops repeated cuts, and repeats do happen. In the old layout, 2 +
    // size_bytes and grid - 1 are both 3.
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (std::size_t cut : cuts)
        cases.push_back(
            {std::string(layout) + "_cut_at_" + std::to_string(cut), Kind::map, whole.substr(0, cut)});
}

// Builds every map and type case from two freshly written three-object sample maps, so the cases
// follow the writer's own layouts.
std::vector<BrokenCase> broken_cases() {
    std::vector<BrokenCase> cases;
    const std::string current = text_of(formats::write_map(sample_map(formats::map_version_current, 3)));
    const std::string old = text_of(formats::write_map(sample_map(formats::map_version_old, 3)));
    add_cuts(cases, "current", current, false);
    add_cuts(cases, "old", old, true);
    // The unbroken files must be accepted. So must a file with four extra bytes after it: trailing
    // bytes are no reason to refuse.
    cases.push_back({"current_whole", Kind::map, current, false, true});
    cases.push_back({"old_whole", Kind::map, old, false, true});
    cases.push_back({"current_with_bytes_after", Kind::map, current + "more", false, true});

    // Each version case replaces only the first two bytes of the current file.
    for (int version : {0, 8971, 8974, 0x0D23, 65535})
        cases.push_back({"version_" + std::to_string(version), Kind::map, u16(version) + current.substr(2)});
    // Everything after the version and the two-byte width and height. Each size case keeps these
    // 21 x 11 cells and what follows, whatever width and height it claims.
    const std::string after_size = current.substr(6);
    for (auto [width, height] : {std::pair{321, 11}, {19, 11}, {21, 9}, {21, 201}, {0, 0}, {65535, 65535}})
        cases.push_back({"size_" + std::to_string(width) + "x" + std::to_string(height), Kind::map,
                         u16(formats::map_version_current) + u16(width) + u16(height) + after_size});
    // In the old layout each size is one byte, so the two 0xFF bytes replace width and height at
    // offsets 2 and 3.
    cases.push_back(
        {"old_size_255x255", Kind::map, u16(formats::map_version_old) + "\xFF\xFF" + old.substr(4)});
    // Offset of the two-byte object count in the current file: 6 + 231 + 200 = 437, the same as
    // count in add_cuts.
    const std::size_t count_at = 6 + 21 * 11 + 200;
    // Each count replaces the three records written. A count of 4 claims one record more than the
    // file holds.
    for (int count : {1001, 65535, 4})
        cases.push_back({"object_count_" + std::to_string(count), Kind::map,
                         current.substr(0, count_at) + u16(count) + current.substr(count_at + 2)});
    cases.push_back({"map_zero_length", Kind::map, ""});
    // No bytes are given: the test makes a directory under this name instead of a file.
    cases.push_back({"map_folder", Kind::map, "", true});
    // Seeds 1, 2 and 3 give 800, 1300 and 1800 random bytes.
    for (std::uint32_t seed : {1u, 2u, 3u})
        cases.push_back(
            {"map_random_" + std::to_string(seed), Kind::map, random_bytes(300 + seed * 500, seed)});
    // A valid current version followed by noise, so the reader gets past its first check.
    cases.push_back(
        {"map_random_after_version", Kind::map, u16(formats::map_version_current) + random_bytes(5000, 9)});

    // Type files: an empty file, 199 bytes and a folder must be refused. 300 random bytes must be
    // accepted, and their leading bytes become the table.
    cases.push_back({"types_zero_length", Kind::types, ""});
    cases.push_back({"types_199_bytes", Kind::types, std::string(199, '\x04')});
    cases.push_back({"types_folder", Kind::types, "", true});
    cases.push_back({"types_random_300", Kind::types, random_bytes(300, 5), false, true});
    return cases;
}

// What a load may change: the whole model the user works on.
struct Model {
    // The full cell buffer, not just width x height, so a load that writes any cell outside the
    // current size is caught.
    std::vector<std::uint8_t> cells;
    std::uint16_t width, height;
    TypeTable types;
    std::vector<std::uint8_t> objects;
    std::string map_name, type_name, tile_name, object_name;
    std::uint8_t mode;
    std::uint16_t view_column, view_row;
    // The whole screen page, so a refused load that draws anything fails the comparison.
    std::vector<std::uint8_t> screen;
    // The defaulted == makes every field above take part in the before-and-after check.
    bool operator==(const Model&) const = default;
};

class BrokenFilesBase : public FilesTest {
protected:
    // A known starting state: 20 solid tiles named SOLID.SPR, a 40 x 20 map, all types 9, five
    // placed objects with images 1..5, and plot mode.
    void SetUp() override {
        FilesTest::SetUp();
        load_solid_tiles(20);
        e.tile_file_name = "SOLID.SPR";
        e.left_tile = 1;
        e.right_tile = 2;
        set_ui_greys();
        set_palette_range(0, 255, e.palette);
        e.map.width = 40;
        e.map.height = 20;
        // Fills every cell up to map_max_width and map_max_height, not just the 40 x 20 in use, to
        // match the full buffer that Model compares.
        for (int r = 1; r <= map_max_height; ++r)
            for (int c = 1; c <= map_max_width; ++c)
                e.map.cell(c, r) = static_cast<std::uint8_t>((c + r) % 20 + 1);
        e.tile_types.fill(9);
        for (int k = 1; k <= 5; ++k) e.object(k) = ObjectRecord{1, 100, 100, static_cast<std::uint16_t>(k)};
        set_mode(mode_plot);
    }
    // Snapshot of everything a load may change. Objects are flattened to seven bytes each, with
    // world_x, world_y and image split low byte first, so whole vectors compare directly.
    Model model() const {
        Model m{{e.map.cells, e.map.cells + map_cell_bytes},
                e.map.width,
                e.map.height,
                e.tile_types,
                {},
                e.map_file_name,
                e.type_file_name,
                e.tile_file_name,
                e.object_file_name,
                e.mode,
                e.view_column,
                e.view_row,
                {screen_page(), screen_page() + page_bytes}};
        for (const ObjectRecord& o : e.objects)
            for (int v : {int{o.enabled}, o.world_x & 0xFF, o.world_x >> 8, o.world_y & 0xFF, o.world_y >> 8,
                          o.image & 0xFF, o.image >> 8})
                m.objects.push_back(static_cast<std::uint8_t>(v));
        return m;
    }
};

class BrokenFiles : public BrokenFilesBase, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFiles, RefusedFilesChangeNothingAndTheEditorRunsOn) {
    const BrokenCase& c = GetParam();
    const std::string name = c.kind == Kind::map ? "BROKEN.ZMP" : "BROKEN.TYP";
    if (c.folder)
        std::filesystem::create_directory(folder.path() / name);
    else
        make_file(name, c.bytes);
    // Taken after the file is made. A refused load must leave the model and screen exactly as they
    // were at this point.
    const Model before = model();

    // Picks the kind in the LOAD menu and types the name. load_command then replays these inputs,
    // and finished() checks that it used them all.
    user.menu_click(160, c.kind == Kind::map ? map_y : types_y);
    user.type_name(name);
    EXPECT_NO_THROW(load_command());
    EXPECT_TRUE(user.finished());

    const Model after = model();
    // On refusal nothing in Model may change. Only a refused type file beeps; a refused map file
    // loads nothing without a tone.
    if (!c.accepted) {
        EXPECT_TRUE(after == before) << "a refused file changed the model or the screen";
        EXPECT_EQ(backend.tones_started, c.kind == Kind::types ? 1 : 0);  // a short type file beeps
    } else if (c.kind == Kind::map) {
        // An accepted map is parsed again by the format reader, and the editor is compared with
        // that parse, so the check follows the reader rather than fixed numbers.
        const auto parsed = formats::read_map(std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(e.map.width, parsed->width);
        EXPECT_EQ(e.map.height, parsed->height);
        EXPECT_EQ(e.map_file_name, name);
        // After an accepted map, the editor is in map mode.
        EXPECT_EQ(e.mode, mode_map);
        for (std::size_t k = 0; k < parsed->objects.size(); ++k)
            EXPECT_EQ(e.objects[k].image, parsed->objects[k].image);
        // The first entry after the file's records has image 0, so the setup's five objects do not
        // outlive a load of three.
        EXPECT_EQ(e.objects[parsed->objects.size()].image, 0);
    } else {
        // An accepted type file: its leading bytes become the type table, while cells and objects
        // stay as they were.
        EXPECT_TRUE(std::equal(e.tile_types.begin(), e.tile_types.end(),
                               reinterpret_cast<const std::uint8_t*>(c.bytes.data())));
        EXPECT_TRUE(after.cells == before.cells && after.objects == before.objects);
    }
    // The editor runs on: the pointer is shown, the clip is a view's, and the next command works.
    EXPECT_TRUE(platform::driver_pointer_visible() || e.mode == mode_map);
    // Choosing NONE must end the command normally, which shows the editor still takes input after
    // the broken load.
    user.menu_click(160, 88, false);  // NONE
    EXPECT_NO_THROW(load_command());
    EXPECT_TRUE(user.finished());
}

// Case names become test names, so each may use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(LoadCommand, BrokenFiles, ::testing::ValuesIn(broken_cases()),
                         [](const auto& case_info) { return case_info.param.name; });

// How a sprite load must end: loaded with some images, refused with a message (load_failed or
// not_enough_memory), or with a file that cannot be opened.
enum class SpriteOutcome { loaded, load_failed, not_enough_memory, cannot_open };

struct BrokenSpriteCase {
    std::string name;
    bool objects;  // the object set, else the tile set
    std::string bytes;
    SpriteOutcome outcome;
    int images = 0;  // images in the set after a load
    bool folder = false;
};

// Builds a sprite file with the writer. Palette values are k % 64, so all lie in 0..63. An empty
// optional leaves that slot empty.
std::string sprite_bytes(const std::vector<std::optional<formats::Image>>& slots) {
    formats::SpriteFile file;
    for (int k = 0; k < 768; ++k) file.palette[k] = static_cast<std::uint8_t>(k % 64);
    file.slots = slots;
    return text_of(formats::write_sprites(file));
}

// An image of width x height bytes, all colour 5.
formats::Image image(int width, int height) {
    return {static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
            std::vector<std::uint8_t>(std::size_t(width) * height, 5)};
}

std::vector<BrokenSpriteCase> broken_sprite_cases() {
    using O = SpriteOutcome;
    // Three slots with the middle one empty, so a whole load gives two images.
    const std::string three = sprite_bytes({image(16, 16), std::nullopt, image(8, 4)});
    // A cut in the version, signature or palette refuses the file. A later cut keeps each image
    // read whole before it: a cut in the last image leaves one, and a cut before the first leaves
    // none. An oversized record is dropped, and 1200 records fill 1000 slots.
    std::vector<BrokenSpriteCase> cases = {
        {"whole", false, three, O::loaded, 2},
        {"zero_length", false, "", O::load_failed},
        {"cut_in_version", false, three.substr(0, 1), O::load_failed},
        {"cut_in_signature", false, three.substr(0, 9), O::load_failed},
        {"cut_in_palette", true, three.substr(0, 400), O::load_failed},
        {"cut_before_count", false, three.substr(0, 783), O::loaded, 0},
        {"cut_in_first_image", false, three.substr(0, 785 + 6 + 100), O::loaded, 0},
        {"cut_in_last_image", true, three.substr(0, three.size() - 1), O::loaded, 1},
        {"signature_in_lower_case", false, three.substr(0, 2) + " sprite file " + three.substr(15),
         O::load_failed},
        {"random_bytes", true, random_bytes(2000, 7), O::load_failed},
        {"record_too_large_for_a_block", false, sprite_bytes({image(16, 16), image(300, 220)}), O::loaded, 1},
        {"more_records_than_slots", true,
         sprite_bytes(std::vector<std::optional<formats::Image>>(1200, image(1, 1))), O::loaded, 1000},
        // Seven images of 250 x 250: more than the free memory of a fresh editor.
        {"more_than_the_memory", false,
         sprite_bytes(std::vector<std::optional<formats::Image>>(7, image(250, 250))), O::not_enough_memory},
        {"a_folder", true, "", O::cannot_open, 0, true},
    };
    return cases;
}

class BrokenSpriteFiles : public BrokenFilesBase, public ::testing::WithParamInterface<BrokenSpriteCase> {};

TEST_P(BrokenSpriteFiles, RefusedSetsAreEmptyUnnamedAndSaidSoTheRestStays) {
    const BrokenSpriteCase& c = GetParam();
    const std::string name = "BROKEN.SPR";
    if (c.folder)
        std::filesystem::create_directory(folder.path() / name);
    else
        make_file(name, c.bytes);
    // Both sets start named and filled, with object slots 1..3 holding 8 x 8 blocks. This makes
    // emptying, renaming or touching either set show up.
    e.object_file_name = "SOLID.SPR";
    for (int k = 1; k <= 3; ++k) e.object_sprites.slot(k) = solid_block(8, 8, 9);
    // set is the set being loaded and other is the set that must stay. other_first is slot 1's
    // view before the load.
    SpriteTable& set = c.objects ? e.object_sprites : e.tile_sprites;
    std::string& set_name = c.objects ? e.object_file_name : e.tile_file_name;
    SpriteTable& other = c.objects ? e.tile_sprites : e.object_sprites;
    const BlockView other_first = other.slot(1);
    const Model before = model();
    const Palette palette = e.palette;

    user.menu_click(160, c.objects ? objects_y : tiles_y);
    user.type_name(name);
    // A refused load shows a message. The script waits until pixels (106, 96) and (214, 112) read
    // 253 and 255. It then presses at (160, 100) with 1, skips two steps and presses with 0.
    const bool says_so =
        c.outcome == SpriteOutcome::load_failed || c.outcome == SpriteOutcome::not_enough_memory;
    if (says_so) {
        user.until([] { return pixel(106, 96) == 253 && pixel(214, 112) == 255; });
        user.press(160, 100, 1);
        user.skip(2);
        user.press(160, 100, 0);
    }
    EXPECT_NO_THROW(load_command());
    EXPECT_TRUE(user.finished());

    int images = 0;
    // Counts the filled slots 1..sprite_slots of the loaded set.
    for (int slot = 1; slot <= sprite_slots; ++slot) images += set.filled(slot) ? 1 : 0;
    const Model after = model();
    // Only map data and the map and type names are compared, since the screen, the mode and the
    // loaded set may change with a sprite load.
    EXPECT_TRUE(after.cells == before.cells && after.types == before.types &&
                after.objects == before.objects && after.map_name == before.map_name &&
                after.type_name == before.type_name);
    EXPECT_EQ(other.slot(1), other_first) << "the other set was touched";
    // Every outcome except loaded beeps exactly once, cannot_open included.
    EXPECT_EQ(backend.tones_started, c.outcome == SpriteOutcome::loaded ? 0 : 1);
    switch (c.outcome) {
    case SpriteOutcome::loaded:
        EXPECT_EQ(set_name, name);
        EXPECT_EQ(images, c.images);
        break;
    // A folder cannot be opened, so the set, its name and the palette all stay.
    case SpriteOutcome::cannot_open:
        EXPECT_EQ(set_name, "SOLID.SPR");
        EXPECT_GT(images, 0) << "a file that cannot be opened keeps the set";
        EXPECT_TRUE(e.palette == palette);
        break;
    // A refused file empties the set, keeps the old name and leaves the palette as it was.
    default:
        EXPECT_EQ(set_name, "SOLID.SPR") << "a refused file was recorded";
        EXPECT_EQ(images, 0);
        EXPECT_TRUE(e.palette == palette);
        break;
    }
    user.menu_click(160, 88, false);  // NONE: the editor runs on
    EXPECT_NO_THROW(load_command());
    EXPECT_TRUE(user.finished());
}

INSTANTIATE_TEST_SUITE_P(LoadCommand, BrokenSpriteFiles, ::testing::ValuesIn(broken_sprite_cases()),
                         [](const auto& case_info) { return case_info.param.name; });

// Terrain files beside a tile set: a refused one beeps and says TERRAINS
// REFUSED, and the tile set stays loaded without terrains; terrain painting is
// off after every tile set load. A folder of that name is no terrain file.
struct BrokenTerrainCase {
    std::string name;
    // The lower-case name checks that the terrain file is found regardless of case.
    std::string file_name;  // beside BROKEN.SPR
    std::string text;
    bool accepted = false;
    bool folder = false;
};

// One corner set with a single terrain, water on tile 1, and tile 1 with water on all four
// corners. This is the accepted reference the broken cases are built from.
const std::string good_terrains =
    R"({"version": 1, "sets": [{"name": "ground", "type": "corner", "terrains": [{"name": "water", "tile": 1}],)"
    R"( "tiles": [{"tile": 1, "terrains": ["water", "water", "water", "water"]}]}]})";

std::vector<BrokenTerrainCase> broken_terrain_cases() {
    // version_2 replaces the first 13 characters, {"version": 1, with a version of 2. tile_outside
    // changes the first "tile": 1} to tile 201; that match is the terrain's tile, since the tiles
    // entry's 1 is followed by a comma.
    return {
        {"whole", "BROKEN.TER", good_terrains, true},
        {"whole_in_lower_case", "broken.ter", good_terrains, true},
        {"zero_length", "BROKEN.TER", ""},
        {"not_json", "BROKEN.TER", good_terrains.substr(0, 60)},
        {"version_2", "BROKEN.TER", R"({"version": 2)" + good_terrains.substr(13)},
        {"tile_outside", "BROKEN.TER",
         good_terrains.substr(0, good_terrains.find("\"tile\": 1}")) + "\"tile\": 201}" +
             good_terrains.substr(good_terrains.find("\"tile\": 1}") + 10)},
        {"random_bytes", "BROKEN.TER", random_bytes(500, 3)},
        {"a_folder", "BROKEN.TER", "", false, true},
    };
}

class BrokenTerrainFiles : public BrokenFilesBase, public ::testing::WithParamInterface<BrokenTerrainCase> {};

TEST_P(BrokenTerrainFiles, TheTileSetStaysLoaded) {
    const BrokenTerrainCase& c = GetParam();
    // A tile set with images in slots 1 and 3, loaded before each terrain file is looked for.
    make_file("BROKEN.SPR", sprite_bytes({image(16, 16), std::nullopt, image(8, 4)}));
    if (c.folder)
        std::filesystem::create_directory(folder.path() / c.file_name);
    else
        make_file(c.file_name, c.text);
    // Painting is switched on first, so the check below shows that a tile set load turns it off.
    e.terrain_painting = 1;
    user.menu_click(160, tiles_y);
    user.type_name("BROKEN.SPR");
    // A folder is not refused: it gives no message and no beep, only no terrains.
    const bool refused = !c.accepted && !c.folder;
    if (refused) {
        user.until([] { return pixel(106, 96) == 253 && pixel(214, 112) == 255; });
        user.press(160, 100, 1);
        user.skip(2);
        user.press(160, 100, 0);
    }
    EXPECT_NO_THROW(load_command());
    EXPECT_TRUE(user.finished());
    // The tile set loads and keeps its name whatever the terrain file holds.
    EXPECT_EQ(e.tile_file_name, "BROKEN.SPR");
    EXPECT_TRUE(e.tile_sprites.filled(1) && e.tile_sprites.filled(3));
    EXPECT_EQ(e.terrain_painting, 0);
    // Terrains are present exactly for the accepted files.
    EXPECT_EQ(e.terrains.empty(), !c.accepted);
    EXPECT_EQ(backend.tones_started, refused ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(LoadCommand, BrokenTerrainFiles, ::testing::ValuesIn(broken_terrain_cases()),
                         [](const auto& case_info) { return case_info.param.name; });

}  // namespace

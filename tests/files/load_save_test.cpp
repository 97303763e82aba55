// LOAD and SAVE: the kind menus, the four loads and two saves on the sample
// files, names recorded only for what really happened, and the screen after.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "files/file_selector.h"
#include "files/load_save.h"
#include "files/map_file.h"
#include "files/files_fixture.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/palette.h"
#include "kit/sprite_file.h"
#include "app/interface.h"
#include "editor/screen_areas.h"
#include "modes/map_mode.h"
#include "modes/mode_switch.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"

namespace {

// The y of a click on each menu row (x 160 is inside every button).
constexpr int none_y = 88, tiles_y = 102, map_y = 114, objects_y = 126, types_y = 138;
// The SAVE menu's MAP and TYPES rows, at the same heights as LOAD's map and objects rows.
constexpr int save_map_y = 114, save_types_y = 126;

class LoadSaveTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        // Every test starts from the sample data, 200 solid tiles and PICK mode.
        start_over_sample_data();
    }
    void TearDown() override {
        // reference is freed even in tests that never load it.
        free_sprite_table(reference);
        FilesTest::TearDown();
    }
    void run_load() {
        EXPECT_NO_THROW(load_command());
        EXPECT_TRUE(user.finished());
    }
    void run_save() {
        EXPECT_NO_THROW(save_command());
        EXPECT_TRUE(user.finished());
    }
    // SAVE, MAP, the name; the refusal's message window is clicked away.
    void save_map_refused(const std::string& name) {
        user.menu_click(160, save_map_y);
        user.type_name(name);
        // Waits for the return to graphics and the message window's colour at (106, 96). The left
        // click and release then close the window.
        user.until(
            [&] { return platform::video_mode() == platform::VideoMode::graphics && pixel(106, 96) == 253; });
        user.press(160, 100, 1);
        user.skip(2);
        user.press(160, 100, 0);
        run_save();
    }
    // The sample set loaded apart from the editor, to compare with.
    void load_reference(const char* name) { load_sprite_file(name, reference, reference_palette); }
    std::vector<std::uint8_t> screen_copy() const {
        return std::vector<std::uint8_t>(screen_page(), screen_page() + page_bytes);
    }
    bool block_shown_at(BlockView block, int x0, int y0) const {
        // Compares the block's row-major pixels with the screen from (x0, y0), and stops at the
        // first difference.
        for (int y = 0; y < block_height(block); ++y)
            for (int x = 0; x < block_width(block); ++x)
                if (pixel(x0 + x, y0 + y) != block_pixels(block)[y * block_width(block) + x]) return false;
        return true;
    }

    SpriteTable reference;
    Palette reference_palette{};
};

struct MenuCase {
    const char* name;
    bool load;
    const char* tile_file;
    const char* type_file;
    int x, y;  // the click; the menu is closed with Esc when the click picks nothing
    // expected is what the chooser returns, where 0 means nothing was picked.
    int expected;
};

class KindMenu : public LoadSaveTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(KindMenu, AClickOnAShownButtonPicksItsValue) {
    const MenuCase& c = GetParam();
    // The two names decide which buttons the menu shows.
    e.tile_file_name = c.tile_file;
    e.type_file_name = c.type_file;
    const std::vector<std::uint8_t> before = screen_copy();
    // The click is queued first, and the x key and Esc after it only count if the click picked
    // nothing.
    user.menu_click(c.x, c.y, false);
    user.keys("x");  // other keys are ignored
    user.skip(3);
    user.keys("\x1b");
    int value = -1;
    EXPECT_NO_THROW(value = c.load ? choose_load_kind("LOAD FILE") : choose_save_kind("SAVE FILE"));
    EXPECT_EQ(value, c.expected);
    // The menu restores the screen under it and leaves no scratch block.
    EXPECT_TRUE(screen_copy() == before);
    EXPECT_EQ(e.scratch_block, nullptr);
    EXPECT_TRUE(platform::driver_pointer_visible());
}

// With no tile file, the map and objects rows have no button and give 0; with T.SPR they give 2
// and 3. Tiles gives 1 and types gives 4. x = 130 is inside the tiles button and x = 191 is
// outside it, and y = 108 falls between the tiles and map buttons. SAVE gives 1 for MAP, and 2 for
// TYPES only when a type file is named; on the tiles row SAVE has no button.
INSTANTIATE_TEST_SUITE_P(
    LoadSave, KindMenu,
    ::testing::Values(MenuCase{"load_none", true, "none", "none", 160, none_y, 0},
                      MenuCase{"load_tiles", true, "none", "none", 160, tiles_y, 1},
                      MenuCase{"load_map_hidden", true, "none", "none", 160, map_y, 0},
                      MenuCase{"load_objects_hidden", true, "none", "none", 160, objects_y, 0},
                      MenuCase{"load_map", true, "T.SPR", "none", 160, map_y, 2},
                      MenuCase{"load_objects", true, "T.SPR", "none", 160, objects_y, 3},
                      MenuCase{"load_types", true, "none", "none", 160, types_y, 4},
                      MenuCase{"load_left_edge", true, "none", "none", 130, tiles_y, 1},
                      MenuCase{"load_right_of_buttons", true, "none", "none", 191, tiles_y, 0},
                      MenuCase{"load_between_buttons", true, "T.SPR", "none", 160, 108, 0},
                      MenuCase{"save_map", false, "none", "none", 160, save_map_y, 1},
                      MenuCase{"save_no_button_at_tiles_row", false, "none", "none", 160, tiles_y, 0},
                      MenuCase{"save_types_hidden", false, "none", "none", 160, save_types_y, 0},
                      MenuCase{"save_types", false, "none", "A.ZMP", 160, save_types_y, 2}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(LoadSaveTest, MenuDrawsOnlyTheButtonsThatAreShown) {
    std::uint8_t map_edge = 0, objects_edge = 0, tiles_edge = 0;
    // x = 130 is the left edge of each button row, so the outline shows where a button is drawn
    // and the window face where it is not.
    user.until(menu_shown);
    user.then([&] {
        tiles_edge = pixel(130, 97);
        map_edge = pixel(130, 109);
        objects_edge = pixel(130, 121);
        return true;
    });
    user.keys("\x1b");
    EXPECT_EQ(choose_load_kind("LOAD FILE"), 0);
    EXPECT_EQ(tiles_edge, 0);  // a button's one-pixel outline
    EXPECT_EQ(map_edge, 254);  // the window's face: no button
    EXPECT_EQ(objects_edge, 254);
}

TEST_F(LoadSaveTest, TileLoadReplacesTheSetAndRedrawsBoxesViewAndColours) {
    // The read-outs show tile_types[tile - 1]: left tile 1 gives 7 and right tile 2 gives 12.
    e.tile_types[0] = 7;
    e.tile_types[1] = 12;
    user.menu_click(160, tiles_y);
    user.type_name("tiles.spr");
    run_load();
    load_reference("TILES.SPR");

    EXPECT_EQ(e.tile_file_name, "TILES.SPR");
    // The new set fills slots up to 149 and none after, so the old 200 tiles are gone.
    EXPECT_TRUE(e.tile_sprites.filled(149));
    EXPECT_FALSE(e.tile_sprites.filled(150));
    const platform::Dac& dac = platform::dac();
    // The first 252 colours (756 bytes) are the file's palette.
    EXPECT_TRUE(std::equal(dac.begin(), dac.begin() + 3 * 252, reference_palette.begin()));
    EXPECT_EQ(dac[3 * 252], 63);  // the interface colours stay
    EXPECT_EQ(dac[3 * 255], 30);
    // The two tile boxes of the bottom bar and their type read-outs.
    EXPECT_TRUE(block_shown_at(reference.slot(1), 9, 180));
    EXPECT_TRUE(block_shown_at(reference.slot(2), 29, 180));
    EXPECT_TRUE(shows_text(130, 171, "7   "));
    EXPECT_TRUE(shows_text(130, 179, "12   "));
    // PICK stays PICK, redrawn with the new images.
    EXPECT_EQ(e.mode, mode_pick);
    EXPECT_TRUE(block_shown_at(reference.slot(21), 0, 24));
    // The MAP colours were analysed again from the new images.
    const TileColourTable analysed = e.tile_colours;
    analyse_tile_colours();
    EXPECT_EQ(analysed, e.tile_colours);
    EXPECT_NE(analysed[5], 5);  // no longer the solid test tile's colour
    EXPECT_EQ(kit_settings().clip.y1, 8);
    EXPECT_TRUE(platform::driver_pointer_visible());
}

TEST_F(LoadSaveTest, TileLoadInPlotModeStaysInPlot) {
    set_mode(mode_plot);
    // Cell (1, 1) is drawn at the top left of the PLOT view, (0, 8), with the new slot 3 image.
    e.map.cell(1, 1) = 3;
    user.menu_click(160, tiles_y);
    user.type_name("TILES.SPR");
    run_load();
    load_reference("TILES.SPR");
    EXPECT_EQ(e.mode, mode_plot);
    EXPECT_TRUE(block_shown_at(reference.slot(3), 0, 8));
}

TEST_F(LoadSaveTest, TileFileThatCannotBeOpenedChangesNothing) {
    const std::vector<std::uint8_t> before = screen_copy();
    user.menu_click(160, tiles_y);
    user.type_name("MISSING.SPR");
    run_load();
    EXPECT_EQ(e.tile_file_name, "none");
    // Slot 200 is still filled, so the 200 sample tiles were kept.
    EXPECT_TRUE(e.tile_sprites.filled(200));
    EXPECT_TRUE(screen_copy() == before);
    EXPECT_EQ(backend.tones_started, 1);
}

TEST_F(LoadSaveTest, ObjectLoadCountsTheImagesAndKeepsThePlacedObjects) {
    e.current_object = 5;
    e.object(1).image = 40;  // more than the new set holds
    // A tile file name makes the objects button show.
    e.tile_file_name = "TILES.SPR";
    user.menu_click(160, objects_y);
    user.type_name("OBJECTS.SPR");
    run_load();
    EXPECT_EQ(e.object_file_name, "OBJECTS.SPR");
    EXPECT_EQ(e.object_sprite_count, 31);
    // The current object goes back to 1, and the placed object keeps its image number even though
    // the set holds only 31.
    EXPECT_EQ(e.current_object, 1);
    EXPECT_EQ(e.object(1).image, 40);
    EXPECT_EQ(e.mode, mode_pick);
    EXPECT_TRUE(e.tile_sprites.filled(200));  // the tiles are not touched
}

TEST_F(LoadSaveTest, MapLoadRecordsBothNamesShowsTheNameAndEndsInMap) {
    e.tile_file_name = "TILES.SPR";
    // A full 12-character old name shows that the new one, padded with blanks to 12, covers it on
    // the screen.
    e.map_file_name = "TWELVE_CHARS";
    user.menu_click(160, map_y);
    user.type_name("DEMO.ZMP");
    run_load();
    EXPECT_EQ(e.map_file_name, "DEMO.ZMP");
    // A map load records its name as the type file name too.
    EXPECT_EQ(e.type_file_name, "DEMO.ZMP");
    EXPECT_EQ(e.map.width, 64);
    EXPECT_EQ(e.map.height, 40);
    EXPECT_EQ(e.mode, mode_map);
    EXPECT_TRUE(shows_text(55, 0, "DEMO.ZMP    "));
}

TEST_F(LoadSaveTest, RefusedMapChangesNothing) {
    // Bytes the map reader refuses; the test depends only on that.
    make_file("BAD.ZMP", std::string("\x0E\x23\x40\x00\x20\x00", 6) + std::string(100, '\x05'));
    e.tile_file_name = "TILES.SPR";
    e.map.cell(3, 3) = 9;
    // The cells are copied so that the refused load can be shown to leave them as they were.
    const std::vector<std::uint8_t> cells(e.map.cells, e.map.cells + map_cell_bytes);
    const std::vector<std::uint8_t> before = screen_copy();
    user.menu_click(160, map_y);
    user.type_name("BAD.ZMP");
    run_load();
    EXPECT_EQ(e.map_file_name, "DEFAULT.ZMP");
    EXPECT_EQ(e.type_file_name, "none");
    EXPECT_TRUE(std::equal(cells.begin(), cells.end(), e.map.cells));
    EXPECT_EQ(e.mode, mode_pick);
    EXPECT_TRUE(screen_copy() == before);
    EXPECT_EQ(backend.tones_started, 0);  // a refused map is ignored without a sound
}

TEST_F(LoadSaveTest, LongTypedNameOpensAndSavesWholeAndIsRecordedCut) {
    std::filesystem::copy_file(folder.path() / "DEMO.ZMP", folder.path() / "LONGERNAME123.ZMP");
    e.tile_file_name = "TILES.SPR";
    user.menu_click(160, map_y);
    user.type_name("longername123.zmp");
    run_load();
    // The recorded name is the typed name upper-cased and cut to 12 characters.
    EXPECT_EQ(e.map_file_name, "LONGERNAME12");
    EXPECT_EQ(e.map.width, 64);

    // A save under that typed name writes the whole name, over the same file;
    // only the recorded name is cut.
    user.menu_click(160, save_map_y);
    user.type_name("longername123.zmp");
    run_save();
    // The save goes to the whole name, LONGERNAME123.ZMP, and no file named after the cut name
    // appears.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "LONGERNAME12"));
    EXPECT_EQ(e.map_file_name, "LONGERNAME12");
    EXPECT_EQ(e.map_file_path, (std::filesystem::canonical(folder.path()) / "LONGERNAME123.ZMP").string());
}

TEST_F(LoadSaveTest, TypeLoadReadsTheTableAndRecordsNoName) {
    // Left tile 3 and right tile 4 show tile_types[2] and tile_types[3] after the load.
    e.left_tile = 3;
    e.right_tile = 4;
    user.menu_click(160, types_y);
    user.type_name("DEMO.TYP");
    run_load();
    const std::string bytes = read_file("DEMO.TYP");
    // A type file is 200 bytes, one per tile type.
    ASSERT_EQ(bytes.size(), 200u);
    EXPECT_TRUE(std::equal(e.tile_types.begin(), e.tile_types.end(),
                           reinterpret_cast<const std::uint8_t*>(bytes.data())));
    EXPECT_EQ(e.type_file_name, "none");
    EXPECT_TRUE(shows_text(130, 171, std::to_string(e.tile_types[2]) + "  "));
    EXPECT_TRUE(shows_text(130, 179, std::to_string(e.tile_types[3]) + "  "));
}

TEST_F(LoadSaveTest, ShortTypeFileBeepsAndChangesNothing) {
    // Ten bytes, short of the 200 a type file holds, so the load beeps and the table stays zero.
    make_file("SHORT.TYP", std::string(10, '\x04'));
    user.menu_click(160, types_y);
    user.type_name("SHORT.TYP");
    run_load();
    EXPECT_EQ(e.tile_types[0], 0);
    EXPECT_EQ(backend.tones_started, 1);
}

TEST_F(LoadSaveTest, AbortedSelectorChangesNothing) {
    const std::vector<std::uint8_t> before = screen_copy();
    user.menu_click(160, tiles_y);
    user.keys("\x1b");
    run_load();
    EXPECT_EQ(e.tile_file_name, "none");
    EXPECT_TRUE(e.tile_sprites.filled(200));
    EXPECT_TRUE(screen_copy() == before);
}

TEST_F(LoadSaveTest, SavedMapReadsBackByteForByte) {
    ASSERT_TRUE(read_map_file("DEMO.ZMP"));
    user.menu_click(160, save_map_y);
    user.type_name("out.zmp");
    run_save();
    EXPECT_EQ(e.map_file_name, "OUT.ZMP     ");  // padded to 12 by the save
    const std::string saved = read_file("OUT.ZMP");
    // Saving right after loading DEMO.ZMP writes the same bytes.
    EXPECT_EQ(saved, read_file("DEMO.ZMP"));
    EXPECT_TRUE(shows_text(55, 0, "OUT.ZMP     "));
}

TEST_F(LoadSaveTest, FailedSaveKeepsTheOldNameAndSaysSo) {
    const std::vector<std::uint8_t> before = screen_copy();
    // NODIR does not exist, so the write fails. The message window is clicked away and the screen
    // is as before.
    save_map_refused("NODIR/OUT.ZMP");
    EXPECT_EQ(e.map_file_name, "DEFAULT.ZMP");
    EXPECT_EQ(backend.tones_started, 1);
    EXPECT_TRUE(screen_copy() == before);
}

// As on DOS, SAVE onto a read-only file fails and keeps it; SAVE through a
// symbolic link replaces the file it points to and the link stays a link.
TEST_F(LoadSaveTest, SaveOntoReadOnlyFileFailsAndSaveThroughALinkKeepsTheLink) {
    namespace fs = std::filesystem;
    make_file("LOCKED.ZMP", "old");
    // The file is read-only for owner and group, so the save is refused and both the content and
    // the permissions stay.
    fs::permissions("LOCKED.ZMP", fs::perms::owner_read | fs::perms::group_read);
    save_map_refused("locked.zmp");
    EXPECT_EQ(e.map_file_name, "DEFAULT.ZMP");
    EXPECT_EQ(backend.tones_started, 1);
    EXPECT_EQ(read_file("LOCKED.ZMP"), "old");
    EXPECT_EQ(fs::status("LOCKED.ZMP").permissions(), fs::perms::owner_read | fs::perms::group_read);

    ASSERT_TRUE(read_map_file("DEMO.ZMP"));
    fs::create_directory("maps");
    make_file("maps/REAL.ZMP", "old");
    fs::create_symlink("maps/REAL.ZMP", "LINK.ZMP");
    user.menu_click(160, save_map_y);
    user.type_name("link.zmp");
    run_save();
    EXPECT_EQ(e.map_file_name, "LINK.ZMP    ");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("LINK.ZMP")));
    EXPECT_EQ(read_file("maps/REAL.ZMP"), read_file("DEMO.ZMP"));
    // Still one tone, so the save through the link made no sound.
    EXPECT_EQ(backend.tones_started, 1);
}

TEST_F(LoadSaveTest, TypeSaveWritesTheTableAndRecordsTheName) {
    e.type_file_name = "DEMO.ZMP";
    for (int t = 0; t < tile_type_count; ++t)
        e.tile_types[static_cast<std::size_t>(t)] = static_cast<std::uint8_t>(t % 6);
    user.menu_click(160, save_types_y);
    user.type_name("new.typ");
    run_save();
    // A type save records the upper-cased typed name in place of DEMO.ZMP.
    EXPECT_EQ(e.type_file_name, "NEW.TYP");
    const std::string bytes = read_file("NEW.TYP");
    ASSERT_EQ(bytes.size(), 200u);
    EXPECT_TRUE(std::equal(e.tile_types.begin(), e.tile_types.end(),
                           reinterpret_cast<const std::uint8_t*>(bytes.data())));
}

struct OverviewCase {
    const char* name;
    bool xms;
};

class OverMap : public LoadSaveTest, public ::testing::WithParamInterface<OverviewCase> {};

// A map as large as the screen covers LOAD with its overview: a tile load
// there shows the overview again in the new colours, and leaving MAP still
// finds the view that was under it.
TEST_P(OverMap, TileLoadShowsTheOverviewAgainInTheNewColours) {
    use_xms(GetParam().xms);
    // A 320 by 200 map filled with tile 5 fills the screen with the MAP overview in tile 5's
    // colour.
    e.map.width = 320;
    e.map.height = 200;
    for (int i = 0; i < map_cell_bytes; ++i) e.map.cells[i] = 5;
    // The PICK view under MAP, kept to compare with after MAP is left.
    const std::vector<std::uint8_t> view = screen_copy();
    set_mode(mode_map);
    user.menu_click(160, tiles_y);
    user.type_name("TILES.SPR");
    run_load();
    EXPECT_EQ(e.mode, mode_map);
    // The overview is redrawn with the colour analysed from the new tiles, not the test tile's 5.
    EXPECT_EQ(pixel(100, 100), e.tile_colours[5]);
    EXPECT_NE(e.tile_colours[5], 5);
    EXPECT_EQ(kit_settings().clip.y1, 0);  // MAP keeps the whole screen as its clip
    set_mode(mode_none);
    // Leaving MAP brings back the saved view; page_width is the row stride.
    EXPECT_EQ(pixel(100, 100), view[100 * page_width + 100]);
}

INSTANTIATE_TEST_SUITE_P(LoadSave, OverMap,
                         ::testing::Values(OverviewCase{"with_xms", true},
                                           OverviewCase{"without_xms", false}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace

namespace {

TEST(LoadSaveScript, LoadsSavesAndLoadsBackWithAndWithoutExtendedMemory) {
    // Runs once with default options and once with --no-xms.
    for (const auto& options : {std::vector<std::string>{}, std::vector<std::string>{"--no-xms"}}) {
        HeadlessFolder folder;
        folder.copy_data();
        // The COPY.ZMP left by the script must match DEMO.ZMP byte for byte.
        const HeadlessResult result = folder.run_source_script("tests/files/load_save_script.txt", options);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        std::ifstream copy(folder.path() / "COPY.ZMP", std::ios::binary),
            demo(folder.path() / "DEMO.ZMP", std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
        const std::string original((std::istreambuf_iterator<char>(demo)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(saved == original) << "COPY.ZMP differs from DEMO.ZMP";
    }
}

}  // namespace

// The file selector: its text screen, keys, mouse, prompts, masks and
// directories, and the graphics screen it gives back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "files/file_selector.h"
#include "files/files_fixture.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/text_screen.h"

namespace {

// Passed to choose_file by run(); the listing test expects the help at the start of text row 24
// and the title ending at column 80 of that same row.
constexpr char help[] = "ESC aborts   F1 Enter filename   F2 Extension";
constexpr char title[] = "Select MAP to LOAD";
namespace scan = platform::scan;

// Reads the attribute of the last cell of entry n's field, where its right-aligned name ends.
// Entries run six to a row in 13-column fields from text row 2, so entry 1 is cell (13, 2), entry
// 7 is (13, 3) and entry 14 is (26, 4).
std::uint8_t attribute_of_field(int n) {
    return platform::text_cell((n - 1) % 6 * 13 + 13, (n - 1) / 6 + 2).attribute;
}

class FileSelectorTest : public FilesTest {
protected:
    // Twelve maps, so that with "." and ".." the list holds 14 entries:
    // 1 ".", 2 "..", 3 A01.ZMP ... 14 A12.ZMP.
    void make_maps(int count = 12) {
        for (int i = 1; i <= count; ++i) {
            // Pads to two digits so the names read A01 to A12: i = 3 gives "03" and i = 12 gives
            // "12".
            const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
            make_file("A" + number + ".ZMP");
        }
    }
    // Runs the selector with the fixture's help line. The scripted steps must already be queued,
    // since they are played at the selector's polls, and user.finished() must hold afterwards.
    FileChoice run(const std::string& mask = "*.ZMP", const std::string& its_title = title) {
        FileChoice choice;
        EXPECT_NO_THROW(choice = choose_file(mask, help, its_title));
        EXPECT_TRUE(user.finished());
        return choice;
    }
    // Records the text screen once the list is up.
    void capture_screen() {
        // Queue this before the keys that end the run. Steps are played in order, so the snapshot
        // is taken once the text screen is up and before any later queued key acts. Returning true
        // lets the script go on at once.
        user.until_text_screen();
        user.then([this] {
            rows.clear();
            for (int r = 1; r <= 25; ++r) rows.push_back(platform::text_row(r));
            attributes.clear();
            // Fields 1..14 cover the twelve-map list; attributes[n - 1] belongs to entry n.
            for (int n = 1; n <= 14; ++n) attributes.push_back(attribute_of_field(n));
            // Four sample cells: the start of the header, the end of the right-aligned listing on
            // row 1, the end of the title on row 24, and the middle of the bottom row.
            header_attribute = platform::text_cell(1, 1).attribute;
            listing_attribute = platform::text_cell(80, 1).attribute;
            title_attribute = platform::text_cell(80, 24).attribute;
            bottom_attribute = platform::text_cell(40, 25).attribute;
            cursor_shown = platform::text_cursor_visible();
            return true;
        });
    }

    // rows[r - 1] is text row r, as read by capture_screen.
    std::vector<std::string> rows;
    std::vector<std::uint8_t> attributes;
    std::uint8_t header_attribute = 0, listing_attribute = 0, title_attribute = 0, bottom_attribute = 0;
    bool cursor_shown = true;
    // Filled by the prompt tests' until() checks at the poll where the prompt first shows.
    std::string prompt_row;
    bool prompt_cursor_shown = false;
};

TEST_F(FileSelectorTest, ListsFourteenEntriesInSixFieldsOfThirteenColumns) {
    make_maps();
    capture_screen();
    // Esc is queued after the snapshot, so the selector aborts only once the screen has been
    // recorded.
    user.keys("\x1b");
    run();
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0].substr(0, 25), "Current MAP:  DEFAULT.ZMP");
    EXPECT_NE(rows[0].find("Directory listing of " + platform::get_directory() + "\\*.ZMP"),
              std::string::npos);
    EXPECT_EQ(rows[0].back(), 'P');  // the listing is right-aligned in columns 26..80
    // Each entry is right-aligned in a 13-column field. "." is 12 blanks and a dot, and A01.ZMP is
    // six blanks and seven characters. Six fields fill 78 columns, and two blanks end the row.
    EXPECT_EQ(rows[1], std::string(12, ' ') + "." + std::string(11, ' ') + ".." + "      A01.ZMP" +
                           "      A02.ZMP      A03.ZMP      A04.ZMP  ");
    // Entry 7, the first of row 3, is A05.ZMP, because entries 1 and 2 are the dot folders.
    EXPECT_EQ(rows[2].substr(0, 13), "      A05.ZMP");
    // Row 4 holds only entries 13 and 14, and row 5 is blank.
    EXPECT_EQ(rows[3].substr(0, 26), "      A11.ZMP      A12.ZMP");
    EXPECT_EQ(rows[4], std::string(80, ' '));
    EXPECT_EQ(rows[23].substr(0, std::strlen(help)), help);
    EXPECT_EQ(rows[23].substr(80 - std::strlen(title)), title);
    EXPECT_EQ(rows[24], std::string(80, ' '));

    EXPECT_EQ(attributes[0], 0x7E);      // ".": highlighted directory, yellow on light grey
    EXPECT_EQ(attributes[1], 0x1E);      // "..": yellow on blue
    EXPECT_EQ(attributes[2], 0x17);      // a file: light grey on blue
    EXPECT_EQ(header_attribute, 0x34);   // red on cyan
    EXPECT_EQ(listing_attribute, 0x3F);  // white on cyan
    EXPECT_EQ(title_attribute, 0xBF);    // blinking white on cyan
    // Only the background bits are compared, so the blink bit and the foreground colour of the
    // bottom row are not checked.
    EXPECT_EQ(bottom_attribute & 0x70, 0x30);
    EXPECT_FALSE(cursor_shown);
}

// One keyboard case: the extended scan codes sent before Enter, and the name the selector should
// return.
struct KeyCase {
    const char* name;
    std::vector<std::uint8_t> scans;
    std::string chosen;  // "" for a directory, which Enter enters instead
};

class SelectorKeys : public FileSelectorTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SelectorKeys, MoveTheHighlightAndEnterChoosesIt) {
    make_maps();
    // The highlight starts on entry 1 ("."). Each scan is queued as an extended key, then Enter
    // chooses whatever is highlighted.
    for (std::uint8_t s : GetParam().scans) user.extended(s);
    user.keys("\r");
    const FileChoice choice = run();
    EXPECT_EQ(choice.name, GetParam().chosen);
    // listed is true for a name taken from the list, unlike a typed one.
    EXPECT_TRUE(choice.listed);
}

INSTANTIATE_TEST_SUITE_P(
    FileSelector, SelectorKeys,
    ::testing::Values(KeyCase{"right_twice", {scan::right, scan::right}, "A01.ZMP"},
                      KeyCase{"down_is_six_on", {scan::down}, "A05.ZMP"},
                      KeyCase{"right_wraps_to_next_row",
                              {scan::down, scan::right, scan::right, scan::right, scan::right, scan::right,
                               scan::right},
                              "A11.ZMP"},
                      KeyCase{"up_from_first_row_stays", {scan::right, scan::right, scan::up}, "A01.ZMP"},
                      KeyCase{"left_from_first_stays", {scan::left, scan::right, scan::right}, "A01.ZMP"},
                      KeyCase{"down_past_the_end_stays", {scan::down, scan::down, scan::down}, "A11.ZMP"},
                      KeyCase{"other_keys_do_nothing", {scan::f5, scan::right, scan::right}, "A01.ZMP"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// Pointer position in pixels. The cases take four pixels per text column and eight per row, so a
// 13-column field is 52 pixels wide and y = 8 is text row 2.
struct MouseCase {
    const char* name;
    int x, y;
    std::string chosen;
};

class SelectorMouse : public FileSelectorTest, public ::testing::WithParamInterface<MouseCase> {};

// A left click moves the highlight; a right click anywhere chooses it.
TEST_P(SelectorMouse, LeftClickHighlightsRightClickChooses) {
    make_maps();
    // Entry 3 first, so that a click that moves nothing shows.
    user.extended(scan::right);
    user.extended(scan::right);
    // until_text_screen holds the presses until the list is up, with the two Rights having put the
    // highlight on entry 3.
    user.until_text_screen();
    // The skips put polls between the button states: 1 holds the left button, 0 releases it, and 2
    // holds the right button.
    user.skip(2);
    user.press(GetParam().x, GetParam().y, 1);
    user.skip(2);
    user.press(GetParam().x, GetParam().y, 0);
    user.skip(2);
    // The right button on the bottom row chooses the highlighted entry wherever the pointer is, so
    // the chosen name shows where the left click left the highlight.
    user.press(5, 190, 2);
    const FileChoice choice = run();
    EXPECT_EQ(choice.name, GetParam().chosen);
}

// x / 52 gives the field and y / 8 the text row. (166, 8) is field 4 of row 2, entry 4, A02.ZMP,
// and (60, 20) is field 2 of row 3, entry 8, A06.ZMP. x = 315 gives field 7, which counts on into
// the next row as entry 7, A05.ZMP. (200, 30) would be entry 16, past the end, and rows 1 and 24
// hold no entries, so these leave the highlight on entry 3, A01.ZMP.
INSTANTIATE_TEST_SUITE_P(FileSelector, SelectorMouse,
                         ::testing::Values(MouseCase{"fourth_field_of_row_2", 3 * 52 + 10, 8, "A02.ZMP"},
                                           MouseCase{"second_field_of_row_3", 60, 20, "A06.ZMP"},
                                           MouseCase{"seventh_group_is_next_row", 315, 8, "A05.ZMP"},
                                           MouseCase{"empty_part_of_the_list", 200, 30, "A01.ZMP"},
                                           MouseCase{"header", 100, 3, "A01.ZMP"},
                                           MouseCase{"bottom_line", 100, 190, "A01.ZMP"}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(FileSelectorTest, EscAborts) {
    make_maps(1);
    user.keys("\x1b");
    const FileChoice choice = run();
    // Esc returns the fixed marker name ABORTED!!!!!, and aborted() is true for it.
    EXPECT_EQ(choice.name, "ABORTED!!!!!");
    EXPECT_TRUE(choice.aborted());
}

TEST_F(FileSelectorTest, TypedNameIsUpperCasedAndReturnedWhole) {
    user.extended(scan::f1);
    // F1 opens the prompt on row 25. This check runs at each poll until the prompt shows, keeping
    // the row and cursor state seen at that moment.
    user.until([this] {
        prompt_row = platform::text_row(25);
        prompt_cursor_shown = platform::text_cursor_visible();
        return prompt_row.find("Filename") != std::string::npos;
    });
    user.keys("a long name.zmp\r");
    const FileChoice choice = run();
    EXPECT_EQ(choice.name, "A LONG NAME.ZMP");
    // short_name keeps the first 12 characters, so the 15-character name is cut just after the
    // dot, while name stays whole.
    EXPECT_EQ(choice.short_name, "A LONG NAME.");
    EXPECT_FALSE(choice.listed);
    EXPECT_EQ(prompt_row.substr(0, 10), "Filename: ");
    EXPECT_TRUE(prompt_cursor_shown);
}

TEST_F(FileSelectorTest, EmptyFilenameReturnsToTheList) {
    make_maps(1);
    // An empty typed name returns to the list with the highlight still on entry 1, since two
    // Rights then reach A01.ZMP.
    user.type_name("");
    user.extended(scan::right);
    user.extended(scan::right);
    user.keys("\r");
    EXPECT_EQ(run().name, "A01.ZMP");
}

// The mask is "*." followed by at most the first three characters, upper-cased: abcdef gives
// *.ABC.
TEST(ExtensionMask, IsStarDotAndAtMostThreeCharactersInUpperCase) {
    EXPECT_EQ(extension_mask("typ"), "*.TYP");
    EXPECT_EQ(extension_mask("abcdef"), "*.ABC");
    EXPECT_EQ(extension_mask("x"), "*.X");
    EXPECT_EQ(extension_mask(""), "");
}

struct TitleCase {
    const char* title;
    std::string EditorState::*mask;  // nullptr: none changes
};

class RememberedMask : public FileSelectorTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(RememberedMask, FollowsTheTitle) {
    // Addresses are compared, so the test shows which field of e the title selects. Titles with
    // MAP, and the TYPE save, share map_mask; TILE selects tile_mask, OBJECT selects object_mask,
    // and the TYPE load selects none.
    EXPECT_EQ(remembered_mask(GetParam().title),
              GetParam().mask == nullptr ? nullptr : &(e.*GetParam().mask));
}

INSTANTIATE_TEST_SUITE_P(FileSelector, RememberedMask,
                         ::testing::Values(TitleCase{"Select MAP FILE to SAVE", &EditorState::map_mask},
                                           TitleCase{"Select TYPE FILE to SAVE", &EditorState::map_mask},
                                           TitleCase{"Select MAP to LOAD", &EditorState::map_mask},
                                           TitleCase{"Select TILE FILE to LOAD", &EditorState::tile_mask},
                                           TitleCase{"Select OBJECT FILE to LOAD", &EditorState::object_mask},
                                           TitleCase{"Select TYPE FILE to LOAD", nullptr}));

TEST_F(FileSelectorTest, NewExtensionRebuildsTheListAndIsRemembered) {
    make_maps(2);
    make_file("T1.TYP");
    // The prompt row is kept when it first shows; it names the current extension, ZMP.
    user.extended(scan::f2);
    user.until([this] {
        prompt_row = platform::text_row(25);
        return prompt_row.find("Extension") != std::string::npos;
    });
    user.keys("typ\r");
    // Waits for the rebuilt list, where T1.TYP is entry 3 under *.TYP, after the two dot folders.
    user.until([] { return platform::text_row(2).find("T1.TYP") != std::string::npos; });
    // The rebuild puts the highlight back on entry 1, so two Rights reach T1.TYP.
    user.extended(scan::right);
    user.extended(scan::right);
    user.keys("\r");
    EXPECT_EQ(run().name, "T1.TYP");
    EXPECT_EQ(prompt_row.substr(0, 17), "Extension (ZMP): ");
    // The title "Select MAP to LOAD" remembers its mask in map_mask, while tile_mask keeps *.SPR.
    EXPECT_EQ(e.map_mask, "*.TYP");
    EXPECT_EQ(e.tile_mask, "*.SPR");
}

TEST_F(FileSelectorTest, EmptyExtensionKeepsTheMask) {
    make_maps(1);
    user.extended(scan::f2);
    // Enter on an empty extension prompt keeps *.ZMP, so A01.ZMP is still entry 3.
    user.keys("\r");
    user.extended(scan::right);
    user.extended(scan::right);
    user.keys("\r");
    EXPECT_EQ(run().name, "A01.ZMP");
    EXPECT_EQ(e.map_mask, "*.ZMP");
}

TEST_F(FileSelectorTest, TypeMaskChangesForOneRunOnly) {
    make_file("T1.DAT");
    user.extended(scan::f2);
    user.keys("dat\r");
    user.extended(scan::right);
    user.extended(scan::right);
    user.keys("\r");
    // This title has no remembered mask, so *.DAT lists T1.DAT for this run only, and neither
    // type_mask nor map_mask changes.
    EXPECT_EQ(run("*.TYP", "Select TYPE FILE to LOAD").name, "T1.DAT");
    EXPECT_EQ(e.type_mask, "*.TYP");
    EXPECT_EQ(e.map_mask, "*.ZMP");
}

TEST_F(FileSelectorTest, WildMaskListsEveryDirectoryTwice) {
    std::filesystem::create_directory(folder.path() / "SUB");
    make_file("X.ZMP");
    capture_screen();
    user.keys("\x1b");
    // With *.* the folder pass lists . .. SUB, and the file pass, which matches folders too, lists
    // them again with X.ZMP. Entries 1..7 are . .. SUB . .. SUB X.ZMP.
    run("*.*");
    // Directories: . .. SUB; then everything: . .. SUB X.ZMP.
    EXPECT_EQ(rows[1].substr(26, 13), "          SUB");
    EXPECT_EQ(rows[1].substr(65, 13), "          SUB");
    EXPECT_EQ(rows[2].substr(0, 13), "        X.ZMP");
    EXPECT_EQ(attributes[2], 0x1E);  // listed as a directory
    EXPECT_EQ(attributes[5], 0x17);  // listed again as a file
}

// A leading dot hides a folder: the folder pass skips it, the file pass (which
// allows hidden entries) still lists what matches its mask.
TEST_F(FileSelectorTest, HiddenFoldersAreNotListedAmongTheFolders) {
    for (const char* name : {".cache", ".config", "SUB", ".hidden.zmp"})
        std::filesystem::create_directory(folder.path() / name);
    make_file(".secret.zmp");
    make_file("X.ZMP");
    capture_screen();
    user.keys("\x1b");
    // The *.ZMP mask also matches the lower-case .zmp names, and the folder .hidden.zmp is listed
    // by the file pass.
    run("*.ZMP");
    // Folders: . .. SUB; files: .hidden.zmp .secret.zmp X.ZMP.
    EXPECT_EQ(rows[1].substr(26, 13), "          SUB");
    // Offsets 39, 52 and 65 are fields 4, 5 and 6.
    EXPECT_EQ(rows[1].substr(39, 13), "  .hidden.zmp");
    EXPECT_EQ(rows[1].substr(52, 13), "  .secret.zmp");
    EXPECT_EQ(rows[1].substr(65, 13), "        X.ZMP");
    EXPECT_EQ(rows[1].find(".cache"), std::string::npos);
    EXPECT_EQ(rows[1].find(".config"), std::string::npos);
}

TEST_F(FileSelectorTest, EnterOnADirectoryChangesIntoItAndTheChangeLasts) {
    std::filesystem::create_directory(folder.path() / "SUB");
    std::ofstream(folder.path() / "SUB" / "INNER.ZMP") << "x";
    // Entry 3 is SUB. Enter on a folder enters it and rebuilds the list instead of returning.
    user.extended(scan::right);
    user.extended(scan::right);
    user.keys("\r");
    // The arrows after this wait act on the new list, where the highlight is back on entry 1 and
    // INNER.ZMP is entry 3.
    user.until([] { return platform::text_row(2).find("INNER.ZMP") != std::string::npos; });
    user.extended(scan::right);
    user.extended(scan::right);
    user.keys("\r");
    EXPECT_EQ(run().name, "INNER.ZMP");
    // The run ends with the process still in SUB.
    EXPECT_EQ(std::filesystem::path(platform::get_directory()).filename(), "SUB");
}

// A held right button enters the directory once, not again in the new list.
TEST_F(FileSelectorTest, RightClickOnADirectoryEntersItOnce) {
    std::filesystem::create_directories(folder.path() / "SUB" / "DEEPER");
    std::filesystem::current_path(folder.path() / "SUB");
    // DEEPEST makes entry 3 of the new list a folder too, so a second entry by the still-held
    // button would leave the directory at DEEPEST.
    std::filesystem::create_directories(folder.path() / "SUB" / "DEEPER" / "DEEPEST");
    user.extended(scan::right);
    user.extended(scan::right);  // entry 3: DEEPER
    user.until_text_screen();
    user.skip(2);
    user.press(5, 190, 2);
    // Keeps the right button down over many polls of the new list before it is released.
    user.skip(20);
    user.press(5, 190, 0);
    user.keys("\x1b");
    run();
    EXPECT_EQ(std::filesystem::path(platform::get_directory()).filename(), "DEEPER");
    EXPECT_EQ(backend.warps, 2);  // the pointer is centred once per list: no further rebuilds
}

TEST_F(FileSelectorTest, DirectoryThatCannotBeEnteredBeepsAndTheListStays) {
    std::filesystem::create_directory(folder.path() / "GONE");
    make_file("A.ZMP");
    user.extended(scan::right);
    user.extended(scan::right);
    // GONE is removed after the list was built, so the list still shows it and Enter on it fails.
    user.then([this] {
        std::filesystem::remove(folder.path() / "GONE");
        return true;
    });
    user.keys("\r");
    // The list and the highlight stay on entry 3, so one Right reaches A.ZMP, entry 4.
    user.extended(scan::right);
    user.keys("\r");
    EXPECT_EQ(run().name, "A.ZMP");
    EXPECT_EQ(backend.tones_started, 1);
}

TEST_F(FileSelectorTest, LongHostNameIsListedShortAndOpenedWhole) {
    make_file("averylongname.zmp");
    capture_screen();
    user.extended(scan::right);
    user.extended(scan::right);
    user.keys("\r");
    const FileChoice choice = run();
    EXPECT_EQ(choice.name, "averylongname.zmp");
    // The 17-character name is listed as its first seven characters, a tilde and its extension:
    // averylo~.zmp, 12 characters right-aligned in field 3.
    EXPECT_EQ(choice.short_name, "averylo~.zmp");
    EXPECT_EQ(rows[1].substr(26, 13), " averylo~.zmp");
}

TEST_F(FileSelectorTest, ListStopsAtOneHundredAndThirtyTwoEntries) {
    for (int i = 1; i <= 140; ++i) {
        std::string number = std::to_string(i);
        // Pads to three digits, so 7 becomes 007 and the names run F001 to F140.
        number.insert(0, 3 - number.size(), '0');
        make_file("F" + number + ".ZMP");
    }
    capture_screen();
    // Entry 132 is F130.ZMP, in the last field of row 23; Down from there stays.
    for (int i = 0; i < 25; ++i) user.extended(scan::down);
    for (int i = 0; i < 6; ++i) user.extended(scan::right);
    user.keys("\r");
    EXPECT_EQ(run().name, "F130.ZMP");
    EXPECT_EQ(rows[22].substr(65, 13), "     F130.ZMP");
    EXPECT_EQ(rows[23].find("F131"), std::string::npos);
}

TEST_F(FileSelectorTest, LongDirectoryHeaderRunsIntoTheListWithoutScrolling) {
    // A 70-character folder name makes the row 1 header longer than 80 columns, so it runs on into
    // row 2.
    const std::string deep(70, 'D');
    std::filesystem::create_directory(folder.path() / deep);
    std::filesystem::current_path(folder.path() / deep);
    capture_screen();
    user.keys("\x1b");
    run();
    EXPECT_EQ(rows[0].substr(0, 13), "Current MAP: ");
    EXPECT_NE(rows[1].find("*.ZMP"), std::string::npos);
    EXPECT_EQ(rows[23].substr(0, std::strlen(help)), help);
}

struct ScreenCase {
    const char* name;
    bool xms;
};

class SelectorScreen : public FileSelectorTest, public ::testing::WithParamInterface<ScreenCase> {};

// The graphics screen, the colours, the clip and the pointer come back as they were.
TEST_P(SelectorScreen, GraphicsScreenComesBackUnchanged) {
    // The same checks run with and without extended memory.
    use_xms(GetParam().xms);
    Page screen = screen_page();
    // A pattern that differs across rows: byte i gets i * 7 plus its row number i / 320, taken
    // modulo 256.
    for (int i = 0; i < page_bytes; ++i) screen[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
    // Values 0..63 fit the six-bit DAC range.
    for (int i = 0; i < 768; ++i) e.palette[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 64);
    std::vector<std::uint8_t> before(screen, screen + page_bytes);
    // A zeroed backdrop page, so a screen brought back from it would not match before.
    std::memset(e.backdrop_page, 0, page_bytes);
    make_maps(1);
    user.extended(scan::f2);
    user.keys("spr\r");  // a rebuild on the way
    user.keys("\x1b");
    set_clip(0, 0, 319, 199);
    run();
    EXPECT_EQ(platform::video_mode(), platform::VideoMode::graphics);
    // The screen page must match byte for byte under both memory settings.
    EXPECT_TRUE(std::memcmp(before.data(), screen_page(), page_bytes) == 0);
    const platform::Dac& dac = platform::dac();
    EXPECT_EQ(dac[3 * 100], e.palette[3 * 100]);
    for (int entry : {0, 252, 253, 254, 255})
        EXPECT_EQ(dac[static_cast<std::size_t>(3 * entry)], e.palette[static_cast<std::size_t>(3 * entry)]);
    EXPECT_EQ(dac[3 * 252], 63);
    EXPECT_EQ(dac[3 * 255], 30);
    EXPECT_EQ(kit_settings().clip.y1, 8);
    EXPECT_EQ(kit_settings().clip.y2, 167);
    EXPECT_TRUE(platform::driver_pointer_visible());
    EXPECT_TRUE(platform::text_cursor_visible());
}

INSTANTIATE_TEST_SUITE_P(FileSelector, SelectorScreen,
                         ::testing::Values(ScreenCase{"with_xms", true}, ScreenCase{"without_xms", false}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace

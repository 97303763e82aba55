/*
 * Exercises the layer that lets DOS-style names reach a case-sensitive host file system. It covers
 * mask matching, opening and creating with case-insensitive lookup, reading, seeking and closing,
 * replace and remove, directory search, short display names and directory changes. FilesTest gives
 * each test its own temporary folder as the current directory, so the relative names made by
 * make_file are what the platform calls see. A search keeps its state from find_first through the
 * find_next calls that follow, and list drains it in one loop.
 */
#include "platform/files.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/platform_fixture.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(MaskMatching, DosMasks) {
    struct Case {
        const char* mask;
        const char* name;
        bool matches;
    };
    // Masks ignore case. '*.*' also matches names with no dot, and '.' and '..', while '*.'
    // matches only names without an extension. '?' stands for exactly one character, '*' may span
    // dots as in 'a.b.s', and an empty mask matches nothing.
    const Case cases[] = {
        {"*.*", "demo.zmp", true},
        {"*.*", "README", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*.ZMP", "demo.zmp", true},
        {"*.ZMP", "DEMO.ZMP", true},
        {"*.ZMP", "demo.typ", false},
        {"*.ZMP", "demo.zmpx", false},
        {"*.ZMP", "..", false},
        {"*.ZMP", "zmp", false},
        {"*.zm?", "A.ZMP", true},
        {"?.ZMP", "AB.ZMP", false},
        {"DEMO.*", "demo", true},
        {"DEMO.*", "demo.old", true},
        {"*.", "README", true},
        {"*.", "read.me", false},
        {"*", "anything.at.all", true},
        {"T*S.SPR", "tiles.spr", true},
        {"T*S.SPR", "tile.spr", false},
        {"", "x", false},
        {"*.S", "a.b.s", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mask_matches(c.mask, c.name), c.matches) << c.mask << " vs " << c.name;
}

// Each test runs in a fresh folder under /tmp, entered as the current directory.
class FilesTest : public PlatformTest {
protected:
    // Writes in binary so the bytes on disk are exactly those given; the temporary stream closes
    // at the end of the statement.
    static void make_file(const fs::path& path, const std::string& content = "x") {
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string content_of(std::string_view name) {
        FileHandle handle = open_file(name);
        if (!handle) return "<none>";
        char buffer[64];
        const std::size_t count = read_bytes(handle, buffer, sizeof buffer);
        close_file(handle);
        return std::string(buffer, count);
    }
    // Collects every entry of one search, since find_next continues whatever search the last
    // find_first began.
    static std::vector<FoundEntry> list(std::string_view mask, std::uint8_t attributes) {
        std::vector<FoundEntry> found;
        for (auto entry = find_first(mask, attributes); entry; entry = find_next()) found.push_back(*entry);
        return found;
    }
    static std::vector<std::string> names(const std::vector<FoundEntry>& entries) {
        std::vector<std::string> result;
        for (const FoundEntry& entry : entries) result.push_back(entry.name);
        return result;
    }

    // Members are built in declaration order: folder reads temp's path and entered uses folder, so
    // these three must stay in this order. They are destroyed in reverse.
    TempFolder temp{"tess-files"};
    fs::path folder = temp.path();
    EnteredFolder entered{folder};
};

TEST_F(FilesTest, OpenFindsAnExactNameFirstThenAnyCase) {
    make_file("demo.zmp", "lower");
    make_file("DEMO.ZMP", "upper");
    make_file("Tiles.Spr", "tiles");
    fs::create_directory("Maps");
    make_file("Maps/old.zmp", "old");
    // With both demo.zmp and DEMO.ZMP on disk, an exact match wins over a case-insensitive one.
    EXPECT_EQ(content_of("demo.zmp"), "lower");
    EXPECT_EQ(content_of("DEMO.ZMP"), "upper");
    EXPECT_EQ(content_of("TILES.SPR"), "tiles");
    // Backslashes separate folders, and each part of the name, including those of an absolute
    // path, is matched without regard to case.
    EXPECT_EQ(content_of("MAPS\\OLD.ZMP"), "old");
    EXPECT_EQ(content_of((folder / "maps/Old.Zmp").string()), "old");
    EXPECT_EQ(content_of("missing.zmp"), "<none>");
    EXPECT_EQ(content_of("Maps"), "<none>");  // a folder is no file to read
}

TEST_F(FilesTest, CreateOverwritesAnyCaseMatchUnderItsOwnName) {
    make_file("Demo.Zmp", "old contents");
    FileHandle handle = create_file("DEMO.ZMP");
    ASSERT_TRUE(handle);
    EXPECT_EQ(write_bytes(handle, "new", 3), 3u);
    EXPECT_TRUE(close_file(handle));
    // close_file also empties the handle it was given.
    EXPECT_FALSE(handle);
    // No second file may appear beside Demo.Zmp: the create reuses the name already on disk.
    EXPECT_FALSE(fs::exists(folder / "DEMO.ZMP") &&
                 !fs::equivalent(folder / "DEMO.ZMP", folder / "Demo.Zmp"));
    EXPECT_EQ(content_of("demo.zmp"), "new");

    handle = create_file("NEW.TYP");
    ASSERT_TRUE(handle);
    EXPECT_TRUE(close_file(handle));
    // With no match on disk, the file takes the name as written.
    EXPECT_TRUE(fs::exists(folder / "NEW.TYP"));
}

TEST_F(FilesTest, ReadingNearTheEndDeliversFewerBytesAndSeekMovesTheReader) {
    make_file("data.bin", "0123456789");
    FileHandle handle = open_file("DATA.BIN");
    ASSERT_TRUE(handle);
    char buffer[8];
    EXPECT_TRUE(seek_file(handle, 6));
    EXPECT_EQ(file_position(handle), 6u);
    EXPECT_EQ(read_bytes(handle, buffer, 8), 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    // Seeking past the end succeeds, and a read there delivers nothing.
    EXPECT_TRUE(seek_file(handle, 100));
    EXPECT_EQ(read_bytes(handle, buffer, 8), 0u);
    EXPECT_TRUE(close_file(handle));
}

TEST_F(FilesTest, ClosingReportsAWriteThatNeverReachedTheDisk) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    FileHandle handle = create_file("/dev/full");
    ASSERT_TRUE(handle);
    std::vector<char> bytes(200000, 'x');
    // The write's result goes unchecked: the test needs close_file to report that the bytes never
    // reached /dev/full.
    write_bytes(handle, bytes.data(), bytes.size());
    EXPECT_FALSE(close_file(handle));
    // A default handle refers to no file, so every call on it fails or moves nothing.
    FileHandle none;
    EXPECT_FALSE(close_file(none));
    EXPECT_EQ(read_bytes(none, bytes.data(), 4), 0u);
    EXPECT_EQ(write_bytes(none, bytes.data(), 4), 0u);
}

TEST_F(FilesTest, ReplaceAndRemoveResolveNamesWithoutRegardToCase) {
    make_file("map.$$$", "fresh");
    make_file("Map.Zmp", "stale");
    // Both names are found on disk as map.$$$ and Map.Zmp, and the source is gone afterwards.
    EXPECT_TRUE(replace_file("MAP.$$$", "MAP.ZMP"));
    EXPECT_EQ(content_of("map.zmp"), "fresh");
    EXPECT_FALSE(fs::exists(folder / "map.$$$"));
    EXPECT_TRUE(remove_file("MAP.ZMP"));
    EXPECT_FALSE(fs::exists(folder / "Map.Zmp"));
    // A second remove finds nothing and fails.
    EXPECT_FALSE(remove_file("MAP.ZMP"));
}

TEST_F(FilesTest, FindListsDotEntriesFirstAndFoldersOnlyWhenAsked) {
    fs::create_directory("sub");
    make_file("b.zmp");
    make_file("A.ZMP");
    make_file("notes.txt");

    // attribute_any brings in folders and the dot entries, which come first; plain files carry
    // attribute 0.
    const auto everything = list("*.*", attribute_any);
    EXPECT_EQ(names(everything), (std::vector<std::string>{".", "..", "A.ZMP", "b.zmp", "notes.txt", "sub"}));
    EXPECT_EQ(everything[0].attribute, attribute_directory);
    EXPECT_EQ(everything[2].attribute, 0);
    EXPECT_EQ(everything[5].attribute, attribute_directory);

    // Attribute 0 leaves out every folder, '.' and '..' with them.
    EXPECT_EQ(names(list("*.*", 0)), (std::vector<std::string>{"A.ZMP", "b.zmp", "notes.txt"}));
    EXPECT_EQ(names(list("*.ZMP", attribute_any)), (std::vector<std::string>{"A.ZMP", "b.zmp"}));
    EXPECT_EQ(names(list("*.XYZ", attribute_any)), std::vector<std::string>{});
    // Once a search is drained, find_next keeps reporting nothing.
    EXPECT_FALSE(find_next());
}

TEST_F(FilesTest, FindSearchesTheFolderOfTheMaskAndMarksReadOnlyFiles) {
    fs::create_directory("Maps");
    make_file("Maps/one.zmp");
    make_file("locked.typ");
    fs::permissions("locked.typ", fs::perms::owner_read);
    // The folder part of a mask is found without regard to case with either separator, and that
    // folder's dot entries are listed.
    EXPECT_EQ(names(list("MAPS\\*.ZMP", attribute_any)), std::vector<std::string>{"one.zmp"});
    EXPECT_EQ(names(list("maps/*.*", attribute_directory)), (std::vector<std::string>{".", "..", "one.zmp"}));
    // A file its owner may only read shows attribute 0x01.
    EXPECT_EQ(list("*.TYP", attribute_any).at(0).attribute, 0x01);
    // A mask whose folder does not exist finds nothing at all.
    EXPECT_FALSE(find_first("nowhere/*.*", attribute_any));
}

TEST_F(FilesTest, TheRootHasNoDotEntries) {
    for (auto entry = find_first("/*.*", attribute_any); entry; entry = find_next()) {
        EXPECT_NE(entry->name, ".");
        EXPECT_NE(entry->name, "..");
    }
}

TEST_F(FilesTest, LongNamesKeepTheirFullNameAndAShortDisplayForm) {
    make_file("averylongmapname.zmp");
    make_file("exactly12.zm");
    make_file("no_extension_at_all");
    const auto found = list("*.*", 0);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].name, "averylongmapname.zmp");
    // A name over 12 characters shortens to seven stem characters, '~' and the extension. A
    // 12-character name stays whole even with a 9-character stem, and a name with no dot keeps 11
    // characters and '~'.
    EXPECT_EQ(found[0].short_name, "averylo~.zmp");
    EXPECT_EQ(found[1].short_name, "exactly12.zm");
    EXPECT_EQ(found[2].short_name, "no_extensio~");
    for (const FoundEntry& entry : found) EXPECT_LE(entry.short_name.size(), 12u);
    // The full name, not the short form, is what opens the file.
    EXPECT_EQ(content_of(found[0].name), "x");
}

TEST_F(FilesTest, DirectoriesChangeWithoutRegardToCaseAndNamesExpand) {
    fs::create_directory("Sub");
    make_file("Sub/vorade.dat", "data");
    const std::string start = get_directory();
    EXPECT_EQ(fs::path(start), fs::current_path());
    EXPECT_TRUE(change_directory("SUB"));
    // SUB enters Sub, and get_directory reports the canonical path.
    EXPECT_EQ(fs::path(get_directory()), fs::canonical(folder / "Sub"));
    // expand_name joins the current folder with the name as it lies on disk, so VORADE.DAT becomes
    // vorade.dat under Sub.
    EXPECT_EQ(expand_name("VORADE.DAT"), (fs::canonical(folder / "Sub") / "vorade.dat").string());
    EXPECT_EQ(content_of("VORADE.DAT"), "data");
    EXPECT_TRUE(change_directory(".."));
    EXPECT_FALSE(change_directory("nowhere"));
    // An empty name fails.
    EXPECT_FALSE(change_directory(""));
    EXPECT_TRUE(change_directory(start));
    EXPECT_EQ(get_directory(), start);
}

}  // namespace
}  // namespace platform

// Saving a whole file: the target is the old file or the complete new one,
// a read-only file is refused, permissions and symbolic links survive.
#include "platform/atomic_write.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/hostile_outputs.h"
#include "support/platform_fixture.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Each test runs inside its own temporary folder, so relative names such as "LOCKED.ZMP" land
// there.
class AtomicWriteTest : public PlatformTest {
protected:
    // The permissions are set after writing, so a read-only file can still receive its content
    // first.
    static void make_file(const fs::path& path, const std::string& content, fs::perms mode) {
        std::ofstream(path, std::ios::binary) << content;
        fs::permissions(path, mode);
    }
    // Reads the whole file as binary bytes.
    static std::string content(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Follows links, so for a symbolic link this returns the mode of the file it points to.
    static fs::perms mode_of(const fs::path& path) { return fs::status(path).permissions(); }
    // Passes the text to the single-file save as raw bytes.
    static bool save(std::string_view name, const std::string& text) {
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        return write_file_atomically(name, bytes);
    }
    // Names in the folder, so a test sees any temporary file left behind.
    std::vector<std::string> names_in(const fs::path& dir) const {
        // The names are sorted, so comparisons do not depend on directory order.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members initialise in the order declared: the folder path needs temp, and entered needs that
    // path.
    TempFolder temp{"tess-atomic"};
    fs::path folder = temp.path();
    EnteredFolder entered{folder};
};

// read_only is r--r--r-- and private_rw is rw-r-----.
constexpr auto read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr auto private_rw = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;

// A refused save must leave the content and mode unchanged and no temporary file behind.
TEST_F(AtomicWriteTest, ReadOnlyFileIsRefusedAndUntouchedWhoeverSaves) {
    make_file("LOCKED.ZMP", "old", read_only);
    EXPECT_FALSE(save("LOCKED.ZMP", "new"));
    EXPECT_EQ(content("LOCKED.ZMP"), "old");
    EXPECT_EQ(mode_of("LOCKED.ZMP"), read_only);
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"LOCKED.ZMP"});
}

// Three different modes are tried; the file is removed after each round so the next one starts
// from a new file.
TEST_F(AtomicWriteTest, ReplacedFileKeepsItsPermissions) {
    const fs::perms modes[] = {private_rw, fs::perms::owner_read | fs::perms::owner_write,
                               fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read};
    for (fs::perms mode : modes) {
        make_file("KEPT.TYP", "old", mode);
        EXPECT_TRUE(save("KEPT.TYP", "new"));
        EXPECT_EQ(content("KEPT.TYP"), "new");
        EXPECT_EQ(mode_of("KEPT.TYP"), mode) << static_cast<int>(mode);
        EXPECT_EQ(names_in(folder), std::vector<std::string>{"KEPT.TYP"});
        fs::remove("KEPT.TYP");
    }
}

// An empty byte vector still creates the file, at size 0.
TEST_F(AtomicWriteTest, NewFileIsCreatedAndNothingElseIsLeft) {
    EXPECT_TRUE(save("NEW.ZMP", "fresh"));
    EXPECT_EQ(content("NEW.ZMP"), "fresh");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"NEW.ZMP"});
    EXPECT_TRUE(save("EMPTY.TYP", ""));
    EXPECT_EQ(fs::file_size("EMPTY.TYP"), 0u);
}

// LINK.ZMP points to links/HOP.ZMP, which points to ../real/MAP.ZMP. That relative target resolves
// from the links folder, not from the working folder. The save must replace only the final file,
// keep both links as links and leave no temporary file in either folder.
TEST_F(AtomicWriteTest, SaveThroughALinkReplacesTheFileItPointsToAndKeepsTheLink) {
    fs::create_directory("real");
    fs::create_directory("links");
    make_file("real/MAP.ZMP", "old", private_rw);
    fs::create_symlink("../real/MAP.ZMP", "links/HOP.ZMP");    // relative, from another folder
    fs::create_symlink(folder / "links/HOP.ZMP", "LINK.ZMP");  // a chain of two links

    EXPECT_TRUE(save("LINK.ZMP", "new"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("LINK.ZMP")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("links/HOP.ZMP")));
    EXPECT_EQ(content("real/MAP.ZMP"), "new");
    EXPECT_EQ(mode_of("real/MAP.ZMP"), private_rw);
    EXPECT_EQ(names_in(folder / "real"), std::vector<std::string>{"MAP.ZMP"});
    EXPECT_EQ(names_in(folder / "links"), std::vector<std::string>{"HOP.ZMP"});
}

// A link to a read-only file is refused like the file itself. A link whose target does not exist
// yet makes the target file MADE.ZMP and stays a link.
TEST_F(AtomicWriteTest, LinkToAReadOnlyFileIsRefusedAndALinkToNothingMakesItsFile) {
    make_file("LOCKED.TYP", "old", read_only);
    fs::create_symlink("LOCKED.TYP", "TOLOCK.TYP");
    EXPECT_FALSE(save("TOLOCK.TYP", "new"));
    EXPECT_EQ(content("LOCKED.TYP"), "old");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("TOLOCK.TYP")));

    fs::create_symlink("MADE.ZMP", "DANGLING.ZMP");
    EXPECT_TRUE(save("DANGLING.ZMP", "made"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("DANGLING.ZMP")));
    EXPECT_EQ(content("MADE.ZMP"), "made");
}

// Neither the folder nor the path under a missing NODIR may produce any new entry.
TEST_F(AtomicWriteTest, FolderOrMissingFolderIsRefused) {
    fs::create_directory("SUB.ZMP");
    EXPECT_FALSE(save("SUB.ZMP", "x"));
    EXPECT_TRUE(fs::is_directory("SUB.ZMP"));
    EXPECT_FALSE(save("NODIR/OUT.ZMP", "x"));
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"SUB.ZMP"});
}

// Each hostile output gets its own folder and is skipped when it cannot be made there. Cases that
// carry a reason must fail with that text and the output's path; the rest must succeed. Each case
// then checks its own aftermath, and the folder may hold nothing new beyond OUT.ZMP.
TEST_F(AtomicWriteTest, HostileOutputsAreRefusedOrWrittenWithoutHarm) {
    for (const hostile::Output& hostile : hostile::outputs()) {
        SCOPED_TRACE(hostile.name);
        TempFolder own{"tess-hostile"};
        const fs::path out = own.path() / "OUT.ZMP";
        if (!hostile.plant(out)) continue;
        const std::set<std::string> before = hostile::names_in(own.path());
        const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
        const PlannedFile file{out.string(), bytes};
        const WriteFailure failed = write_files_atomically(std::span(&file, 1));
        if (*hostile.reason) {
            EXPECT_EQ(failed.path, out.string());
            EXPECT_NE(failed.reason.find(hostile.reason), std::string::npos) << failed.reason;
        } else {
            EXPECT_FALSE(failed) << failed.reason;
        }
        hostile.check(out);
        hostile::expect_nothing_new(own.path(), before, {"OUT.ZMP"});
    }
}

// "A FOLDER" is a directory, so the whole batch is refused: KEPT.ZMP keeps its old text and
// NEW.TYP is never made.
TEST_F(AtomicWriteTest, SeveralFilesAreWrittenAllOrNone) {
    make_file("KEPT.ZMP", "old map", private_rw);
    fs::create_directory("A FOLDER");
    const std::vector<std::uint8_t> map{'m'}, types{'t'};
    const PlannedFile refused[] = {{"KEPT.ZMP", map}, {"NEW.TYP", types}, {"A FOLDER", types}};
    const WriteFailure failed = write_files_atomically(refused);
    EXPECT_EQ(failed.path, "A FOLDER");
    EXPECT_EQ(content("KEPT.ZMP"), "old map");
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"A FOLDER", "KEPT.ZMP"}));

    // A file that cannot be made after others were written: their temporaries go too.
    const PlannedFile unwritable[] = {{"KEPT.ZMP", map}, {"NEW.TYP", types}, {"NODIR/LAST.TYP", types}};
    // The third file fails after the first two could have been prepared, and the folder must still
    // hold only the two old names.
    EXPECT_EQ(write_files_atomically(unwritable).path, "NODIR/LAST.TYP");
    EXPECT_EQ(content("KEPT.ZMP"), "old map");
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"A FOLDER", "KEPT.ZMP"}));

    // With no failing entry both files are written, and the replaced KEPT.ZMP keeps its private_rw
    // mode.
    const PlannedFile both[] = {{"KEPT.ZMP", map}, {"NEW.TYP", types}};
    EXPECT_FALSE(write_files_atomically(both));
    EXPECT_EQ(content("KEPT.ZMP"), "m");
    EXPECT_EQ(content("NEW.TYP"), "t");
    EXPECT_EQ(mode_of("KEPT.ZMP"), private_rw);
}

// Each pair names one file twice: through a link, through a path with "..", and through a path to
// a file not made yet. The second name is reported, and nothing is written.
TEST_F(AtomicWriteTest, TwoOutputsThatAreOneFileAreRefused) {
    make_file("MAP.ZMP", "old", private_rw);
    fs::create_symlink("MAP.ZMP", "ALIAS.ZMP");
    fs::create_directory("sub");
    const std::vector<std::uint8_t> one{'1'}, two{'2'};
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"MAP.ZMP", "ALIAS.ZMP"},         // one file through a link
        {"MAP.ZMP", "./sub/../MAP.ZMP"},  // one file by two paths
        {"NEW.TYP", "sub/../NEW.TYP"},    // one file not made yet
    };
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(second);
        const PlannedFile files[] = {{first, one}, {second, two}};
        const WriteFailure failed = write_files_atomically(files);
        EXPECT_EQ(failed.path, second);
        EXPECT_EQ(failed.reason, "is the same file as the output " + first);
        EXPECT_EQ(content("MAP.ZMP"), "old");
        EXPECT_FALSE(fs::exists("NEW.TYP"));
    }
}

// A new name gets its rights from the umask: 0666 with 027 masked off gives 0640, that is
// rw-r-----. DEMO.CSV stays "old", so the lowercase name becomes a separate file. The umask is
// restored right after the save so later tests see the old mask.
TEST_F(AtomicWriteTest, TheNameIsWrittenExactlyAsGivenWithTheUmasksRights) {
    make_file("DEMO.CSV", "old", private_rw);
    const mode_t before = ::umask(027);
    const bool saved = save("demo.csv", "new");
    ::umask(before);
    EXPECT_TRUE(saved);
    EXPECT_EQ(content("DEMO.CSV"), "old");
    EXPECT_EQ(content("demo.csv"), "new");
    EXPECT_EQ(mode_of("demo.csv"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
}  // namespace platform

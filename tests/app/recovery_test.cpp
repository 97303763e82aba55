// Work that no file holds is kept in a recovery file on every way out, and
// nothing is written when nothing changed; run through the real headless executable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/headless_run.h"

namespace fs = std::filesystem;

namespace {

// The sample map and its tiles, opened from the command line without the waits.
const std::vector<std::string> sample_map = {"--fast",    "--arg", "--tiles", "--arg",
                                             "TILES.SPR", "--arg", "DEMO.ZMP"};

// A left click on PLOT cell (3, 3) paints tile 1 into map cell (25, 18): the
// view opens in the middle of the 64 x 40 map.
const std::string paint =
    "polls 2\nmouse 40 40 0\npolls 2\nmouse 40 40 1\npolls 3\nmouse 40 40 0\npolls 3\nexpect cell 25 18 1\n";
// Moves the pointer over the view without a click.
const std::string look = "mouse 40 40 0\npolls 3\nmouse 60 60 0\npolls 3\n";
// LOAD opens its kind menu, which the close then has to leave.
const std::string open_load_menu = "mouse 60 180 1\npolls 2\n";

struct ExitCase {
    const char* name;
    std::string before;  // what the user does
    std::string ending;  // how the run is ended
    bool kept;           // a recovery file is expected
};

class Recovery : public ::testing::TestWithParam<ExitCase> {};

std::vector<fs::path> recovered_files(const fs::path& state_home, const char* extension) {
    std::vector<fs::path> found;
    const fs::path folder = state_home / "tessellor";
    if (!fs::is_directory(folder)) return found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension &&
            entry.path().filename().string().rfind("recovered-", 0) == 0)
            found.push_back(entry.path());
    return found;
}

std::vector<std::uint8_t> bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_P(Recovery, KeepsOnlyChangedWork) {
    const ExitCase& c = GetParam();
    HeadlessFolder folder;
    folder.copy_data();
    const fs::path state_home = folder.path() / "state";
    const char* outside = std::getenv("XDG_STATE_HOME");
    const std::string kept_setting = outside != nullptr ? outside : "";
    setenv("XDG_STATE_HOME", state_home.c_str(), 1);
    const HeadlessResult result = folder.run(c.before + c.ending + "polls 200\n", sample_map);
    if (outside != nullptr) {
        setenv("XDG_STATE_HOME", kept_setting.c_str(), 1);
    } else {
        unsetenv("XDG_STATE_HOME");
    }
    ASSERT_EQ(result.exit_code, 0) << result.err;

    const auto maps = recovered_files(state_home, ".ZMP");
    const auto types = recovered_files(state_home, ".TYP");
    if (!c.kept) {
        EXPECT_TRUE(maps.empty() && types.empty());
        EXPECT_EQ(result.out.find("Unsaved work"), std::string::npos) << result.out;
        return;
    }
    ASSERT_EQ(maps.size(), 1u);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_TRUE(
        has_line(result.out, "Unsaved work kept in " + maps[0].string() + " and " + types[0].string()))
        << result.out;
    // The sample map is 64 x 40; the painted cell (25, 18) holds tile 1, the rest is the sample's.
    const std::vector<std::uint8_t> kept = bytes_of(maps[0]);
    std::vector<std::uint8_t> sample = bytes_of(folder.path() / "DEMO.ZMP");
    constexpr std::size_t types_at = 6 + 64 * 40;
    ASSERT_EQ(kept.size(), sample.size());
    ASSERT_GT(sample.size(), types_at + 200);
    const std::vector<std::uint8_t> sample_types(sample.begin() + types_at, sample.begin() + types_at + 200);
    sample[6 + 17 * 64 + 24] = 1;
    EXPECT_EQ(kept, sample);
    EXPECT_EQ(bytes_of(types[0]), sample_types);
}

INSTANTIATE_TEST_SUITE_P(Exits, Recovery,
                         ::testing::Values(ExitCase{"f10_after_painting", paint, "key F10\n", true},
                                           ExitCase{"close_after_painting", paint, "close\n", true},
                                           ExitCase{"close_in_the_load_menu", paint + open_load_menu,
                                                    "close\n", true},
                                           ExitCase{"second_close_at_once", paint, "close\nclose\n", true},
                                           ExitCase{"f10_after_the_painting_was_undone",
                                                    paint + "key Ctrl+Z\npolls 3\n", "key F10\n", false},
                                           ExitCase{"f10_without_changes", look, "key F10\n", false},
                                           ExitCase{"close_without_changes", look, "close\n", false}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// The map and type files are kept together or not at all, and the one that
// could not be written is the one named. The type file's names for the next
// minute are planted as links into a folder that does not exist (a link that
// leads nowhere does not count as a taken name), so only it cannot be written.
TEST(RecoveryFiles, TheFileThatCouldNotBeWrittenIsNamedAndNothingIsKeptHalf) {
    HeadlessFolder folder;
    folder.copy_data();
    const fs::path state_home = folder.path() / "state";
    fs::create_directories(state_home / "tessellor");
    const std::time_t now = std::time(nullptr);
    for (std::time_t second = now; second < now + 60; ++second) {
        std::tm local{};
        localtime_r(&second, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        fs::create_symlink(folder.path() / "gone" / "lost.TYP",
                           state_home / "tessellor" / ("recovered-" + std::string(stamp) + ".TYP"));
    }
    const char* outside = std::getenv("XDG_STATE_HOME");
    const std::string kept_setting = outside != nullptr ? outside : "";
    setenv("XDG_STATE_HOME", state_home.c_str(), 1);
    const HeadlessResult result = folder.run(paint + "key F10\npolls 200\n", sample_map);
    if (outside != nullptr) {
        setenv("XDG_STATE_HOME", kept_setting.c_str(), 1);
    } else {
        unsetenv("XDG_STATE_HOME");
    }
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.err.find(".TYP cannot be written: No such file or directory"), std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find(".ZMP cannot"), std::string::npos) << result.err;
    EXPECT_TRUE(recovered_files(state_home, ".ZMP").empty()) << "the map was kept without its types";
    EXPECT_FALSE(fs::exists(folder.path() / "gone"));
}

}  // namespace

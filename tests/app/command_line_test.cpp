// The command line: which argument is the delay and which the files, the files
// loaded as LOAD loads them, --fast, and the installed data file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/command_line.h"
#include "app/headless_run.h"
#include "app/startup.h"
#include "editor/editor_state.h"
#include "platform/files.h"
#include "platform/headless/scripted_backend.h"
#include "platform/keyboard.h"
#include "support/platform_fixture.h"

namespace fs = std::filesystem;

namespace {

struct LineCase {
    const char* name;
    std::vector<std::string> arguments;
    CommandLine expected;
};

class CommandLineReading : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineReading, SplitsDelayOptionsAndMap) {
    const LineCase& c = GetParam();
    const CommandLine line = read_command_line(c.arguments);
    if (!c.expected.problem.empty()) {
        EXPECT_FALSE(line.problem.empty());
        return;
    }
    EXPECT_TRUE(line.problem.empty()) << line.problem;
    EXPECT_EQ(line.delay, c.expected.delay);
    EXPECT_EQ(line.tiles, c.expected.tiles);
    EXPECT_EQ(line.objects, c.expected.objects);
    EXPECT_EQ(line.types, c.expected.types);
    EXPECT_EQ(line.map, c.expected.map);
    EXPECT_EQ(line.fast, c.expected.fast);
}

CommandLine with(std::string delay, std::string tiles, std::string objects, std::string types,
                 std::string map, bool fast = false, std::string problem = {}) {
    CommandLine line;
    line.delay = std::move(delay);
    line.tiles = std::move(tiles);
    line.objects = std::move(objects);
    line.types = std::move(types);
    line.map = std::move(map);
    line.fast = fast;
    line.problem = std::move(problem);
    return line;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineReading,
    ::testing::Values(
        LineCase{"nothing", {}, with("", "", "", "", "")},
        LineCase{"delay_alone", {"15"}, with("15", "", "", "", "")},
        LineCase{"unreadable_delay_stays_the_delay", {"12a"}, with("12a", "", "", "", "")},
        LineCase{"map_alone", {"DEMO.ZMP"}, with("", "", "", "", "DEMO.ZMP")},
        LineCase{"map_in_a_folder_without_dot", {"maps/village"}, with("", "", "", "", "maps/village")},
        LineCase{"everything",
                 {"$10", "--fast", "--tiles", "T.SPR", "--objects=O.SPR", "--types", "T.TYP", "M.ZMP"},
                 with("$10", "T.SPR", "O.SPR", "T.TYP", "M.ZMP", true)},
        LineCase{"delay_after_an_option", {"--fast", "15", "M.ZMP"}, with("15", "", "", "", "M.ZMP", true)},
        LineCase{"second_word_is_the_map", {"0", "village"}, with("0", "", "", "", "village")},
        LineCase{"unknown_option", {"--tile", "T.SPR"}, with("", "", "", "", "", false, "x")},
        LineCase{"option_without_its_file", {"--tiles"}, with("", "", "", "", "", false, "x")},
        LineCase{"empty_file_name", {"--types="}, with("", "", "", "", "", false, "x")},
        LineCase{"two_maps", {"A.ZMP", "B.ZMP"}, with("", "", "", "", "", false, "x")}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

const std::string quit = "polls 3\nkey F10\npolls 100\n";

TEST(CommandLineFiles, AreLoadedAsLoadLoadsThemAndPlotShowsTheMapsMiddle) {
    HeadlessFolder folder;
    folder.copy_data();
    const HeadlessResult result = folder.run(
        "polls 2\nexpect state mode 2\nexpect state width 64\nexpect state map_file_name DEMO.ZMP\n"
        "expect state tile_file_name TILES.SPR\nexpect state object_file_name OBJECTS.SPR\n"
        "expect state object_sprite_count 31\nexpect tones 0\n"
        "expect state view_column 23\nexpect state view_row 16\n" +
            quit,
        {"--fast", "--arg", "--objects", "--arg", "OBJECTS.SPR", "--arg", "--tiles", "--arg", "TILES.SPR",
         "--arg", "DEMO.ZMP"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

TEST(CommandLineFiles, KeepTheRefusalsOfTheLoadCommand) {
    HeadlessFolder folder;
    folder.copy_data();
    // A map and an object set need a tile set first: they are not loaded, and
    // standard error says why; a missing tile file beeps as LOAD does.
    const HeadlessResult no_tiles = folder.run(
        "polls 2\nexpect state width 320\nexpect state object_sprite_count 0\nexpect state mode 2\n" + quit,
        {"--fast", "--arg", "--objects", "--arg", "OBJECTS.SPR", "--arg", "DEMO.ZMP"});
    EXPECT_EQ(no_tiles.exit_code, 0) << no_tiles.err;
    EXPECT_NE(no_tiles.err.find("DEMO.ZMP not loaded"), std::string::npos) << no_tiles.err;
    EXPECT_NE(no_tiles.err.find("OBJECTS.SPR not loaded"), std::string::npos) << no_tiles.err;

    const HeadlessResult missing =
        folder.run("polls 2\nexpect tones 1\nexpect state tile_file_name none\n" + quit,
                   {"--fast", "--arg", "--tiles", "--arg", "NOSUCH.SPR"});
    EXPECT_EQ(missing.exit_code, 0) << missing.err;

    // A refused map changes nothing and says nothing, as LOAD does.
    std::ofstream(folder.path() / "BAD.ZMP") << "not a map";
    const HeadlessResult refused = folder.run(
        "polls 2\nexpect state width 320\nexpect state map_file_name DEFAULT.ZMP\nexpect tones 0\n" + quit,
        {"--fast", "--arg", "--tiles", "--arg", "TILES.SPR", "--arg", "BAD.ZMP"});
    EXPECT_EQ(refused.exit_code, 0) << refused.err;
}

TEST(CommandLineFiles, UnreadableLineEndsWithUsage) {
    HeadlessFolder folder;
    folder.copy_data();
    const HeadlessResult result = folder.run(quit, {"--arg", "--tile", "--arg", "TILES.SPR"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find("unknown option --tile"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Usage: tessellor"), std::string::npos) << result.err;
    EXPECT_EQ(result.out.find("XMS"), std::string::npos) << "nothing was started";
}

// Runs the editor in this process and tells the virtual time of its first poll.
class FastStart : public ::testing::Test {
protected:
    void SetUp() override {
        folder.copy_data();
        start_folder = fs::current_path();
        platform::set_backend(&backend);
        backend.on_poll = [this](platform::TestBackend& b) {
            if (b.polls == 1) {
                first_poll_ms = b.now_ms;
                platform::push_extended_key(platform::scan::f10);
            }
        };
    }
    void TearDown() override {
        fs::current_path(start_folder);
        platform::reset_platform(platform::PlatformSettings{});
        platform::set_backend(nullptr);
    }
    std::uint64_t run(const std::vector<std::string>& arguments) {
        platform::PlatformSettings settings;
        settings.argument = arguments.empty() ? "" : arguments[0].c_str();
        if (!arguments.empty()) settings.later_arguments.assign(arguments.begin() + 1, arguments.end());
        platform::reset_platform(settings);
        EXPECT_TRUE(platform::change_directory(folder.path().string()));
        editor() = EditorState{};
        backend.polls = 0;
        backend.now_ms = 0;
        first_poll_ms = 0;
        int code = run_editor_in_process();
        EXPECT_EQ(code, 0);
        return first_poll_ms;
    }
    platform::TestBackend backend;
    HeadlessFolder folder;
    fs::path start_folder;
    std::uint64_t first_poll_ms = 0;
};

TEST_F(FastStart, SkipsTheReportTitleAndColourAnalysisWaits) {
    // The report's 1.4 s, the title's two 2 s holds and its fades, and 50 ms for each of the 149 tiles.
    const std::uint64_t slow = run({"--tiles", "TILES.SPR"});
    EXPECT_GT(slow, 1400u + 4000u + 149u * 50u);
    const std::uint64_t fast = run({"--fast", "--tiles", "TILES.SPR"});
    EXPECT_LT(fast, 1000u);
    EXPECT_EQ(editor().tile_file_name, "TILES.SPR");
}

TEST(DataFile, FallsBackToTheInstalledCopyOnlyWhenTheCurrentFolderHasNone) {
    const fs::path start_folder = fs::current_path();
    HeadlessFolder here, installed;
    std::ofstream(installed.path() / "VORADE.DAT") << "data";
    ASSERT_TRUE(platform::change_directory(here.path().string()));
    const std::string local = platform::expand_name("VORADE.DAT");
    EXPECT_EQ(locate_data_file(""), local);
    EXPECT_EQ(locate_data_file((here.path() / "nothing").string()), local)
        << "the message names the current folder";
    EXPECT_EQ(locate_data_file(installed.path().string()), (installed.path() / "VORADE.DAT").string());
    std::ofstream(here.path() / "VORADE.DAT") << "data";
    EXPECT_EQ(locate_data_file(installed.path().string()), local);
    fs::current_path(start_folder);
}

}  // namespace

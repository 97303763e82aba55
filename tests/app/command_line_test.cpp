// The command line: which argument is the delay and which the files, the files
// loaded as LOAD loads them, --fast, and the installed data file.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/command_line.h"
#include "app/headless_run.h"
#include "app/startup.h"
#include "editor/editor_state.h"
#include "platform/files.h"
#include "platform/headless/scripted_backend.h"
#include "platform/keyboard.h"
#include "support/platform_fixture.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// One reading case: the test name, the words given to read_command_line, and the CommandLine
// expected back.
struct LineCase {
    const char* name;
    std::vector<std::string> arguments;
    CommandLine expected;
};

class CommandLineReading : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineReading, SplitsDelayOptionsAndMap) {
    const LineCase& c = GetParam();
    const CommandLine line = read_command_line(c.arguments);
    // A non-empty problem in the expectation only asks that reading reports some problem; neither
    // its text nor the other fields are compared then.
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

// Builds the expected CommandLine; fast defaults to false and problem to empty, which means the
// line must read without a problem.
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

// The cases show that the first bare word is the delay even when unreadable ("12a"), and that a
// word with a dot or slash is taken as the map instead. Options may come before the delay, and a
// file can follow its option as "=NAME" or as the next word. An unknown option, a missing or empty
// file name, or a second map each give a problem.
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

// F10 after three polls ends the editor; the 100 further polls give it time to finish.
const std::string quit = "polls 3\nkey F10\npolls 100\n";

// Each word the editor receives is preceded by --arg. The object set is named before the tile set
// here and both are still expected to load.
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

    // A tile file that does not exist sounds one tone and leaves no tile file name.
    const HeadlessResult missing =
        folder.run("polls 2\nexpect tones 1\nexpect state tile_file_name none\n" + quit,
                   {"--fast", "--arg", "--tiles", "--arg", "NOSUCH.SPR"});
    EXPECT_EQ(missing.exit_code, 0) << missing.err;

    // A refused map changes nothing and says nothing, as LOAD does.
    std::ofstream(folder.path() / "BAD.ZMP") << "not a map";
    // DEFAULT.ZMP is the map name that stays when the named map is refused.
    const HeadlessResult refused = folder.run(
        "polls 2\nexpect state width 320\nexpect state map_file_name DEFAULT.ZMP\nexpect tones 0\n" + quit,
        {"--fast", "--arg", "--tiles", "--arg", "TILES.SPR", "--arg", "BAD.ZMP"});
    EXPECT_EQ(refused.exit_code, 0) << refused.err;
}

// A file named on the command line that cannot be loaded is named on standard
// error with the reason; the editor opens as it would without it.
TEST(CommandLineFiles, AFileThatCannotBeLoadedIsSaidWithTheReason) {
    HeadlessFolder folder;
    folder.copy_data();
    // A folder, a FIFO, a map with a bad header and a too-short types file each produce a
    // different refusal reason below.
    fs::create_directory(folder.path() / "DIR.ZMP");
    ASSERT_EQ(::mkfifo((folder.path() / "PIPE.ZMP").c_str(), 0644), 0);
    std::ofstream(folder.path() / "BAD.ZMP") << "not a map";
    std::ofstream(folder.path() / "SHORT.TYP") << "short";
    // Each case is run after a good tile set, so only the named file's own refusal shows. The last
    // two expectations stop after the reason's start and are matched with find.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--arg", "GONE.ZMP"},
         "tessellor: GONE.ZMP not loaded: cannot be opened: No such file or directory"},
        {{"--arg", "DIR.ZMP"}, "tessellor: DIR.ZMP not loaded: is a folder, not a file"},
        {{"--arg", "PIPE.ZMP"}, "tessellor: PIPE.ZMP not loaded: is a FIFO, not a file"},
        {{"--arg", "BAD.ZMP"}, "tessellor: BAD.ZMP not loaded: version 28526 is not 8972 or 8973"},
        {{"--arg", "--types", "--arg", "SHORT.TYP"}, "tessellor: SHORT.TYP not loaded: "},
        {{"--arg", "--objects", "--arg", "GONE.SPR"}, "tessellor: GONE.SPR not loaded: cannot be opened: "},
    };
    for (const auto& [arguments, line] : cases) {
        SCOPED_TRACE(line);
        std::vector<std::string> options = {"--fast", "--arg", "--tiles", "--arg", "TILES.SPR"};
        options.insert(options.end(), arguments.begin(), arguments.end());
        const HeadlessResult run = folder.run("polls 2\nexpect state mode 2\n" + quit, options);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
    }
    // The FIFO given as the tile file gets the same refusal as when it is given as a map.
    const HeadlessResult tiles =
        folder.run("polls 2\n" + quit, {"--fast", "--arg", "--tiles", "--arg", "PIPE.ZMP"});
    EXPECT_EQ(tiles.exit_code, 0) << tiles.err;
    EXPECT_NE(tiles.err.find("tessellor: PIPE.ZMP not loaded: is a FIFO, not a file"), std::string::npos)
        << tiles.err;
}

// The exit code 2 together with the usage text, and no XMS line on standard output, show that the
// editor stopped before the start-up report.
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
    // The backend is installed in this process. On the first poll it records the virtual time and
    // pushes F10, so every run quits right after starting.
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
    // The first word goes to settings.argument and the rest to later_arguments. Editor state, poll
    // count and clock are reset on each call, so the two runs in one test do not see each other.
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
        // The exit code comes from the ProcessEnd that run_editor throws.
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
    // 1400 + 4000 + 149 × 50 = 12850 ms is the least the slow start can take before its first
    // poll.
    EXPECT_GT(slow, 1400u + 4000u + 149u * 50u);
    const std::uint64_t fast = run({"--fast", "--tiles", "TILES.SPR"});
    // With --fast, all those waits together must stay under one second.
    EXPECT_LT(fast, 1000u);
    EXPECT_EQ(editor().tile_file_name, "TILES.SPR");
}

// Checks the order of the lookup. The local copy is returned when the install folder is empty,
// when it lacks the file, and whenever the current folder has one; the install folder's copy is
// returned only otherwise.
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

namespace {

// An install's layout in a folder of its own: the program in bin/, the data
// file and the sample sets in share/tessellor/; started from an empty folder.
TEST(InstalledData, IsFoundBesideTheProgramAndSamplesOpenInPick) {
    HeadlessFolder empty;
    TempFolder prefix("tess-prefix");
    fs::create_directories(prefix.path() / "bin");
    fs::create_directories(prefix.path() / "share" / "tessellor");
    const fs::path program = prefix.path() / "bin" / "tessellor-headless";
    // The program is copied so that it sits in prefix/bin, with the data and sample sets in
    // prefix/share/tessellor.
    fs::copy_file(TESS_HEADLESS_EXE, program);
    for (const char* name : {"VORADE.DAT", "TILES.SPR", "OBJECTS.SPR"})
        fs::copy_file(fs::path(TESS_DATA_DIR) / name, prefix.path() / "share" / "tessellor" / name);
    const std::string script = (empty.files() / "script.txt").string();
    std::ofstream(script)
        << "polls 50\nexpect state mode 1\nexpect state tile_file_name TILES.SPR\n"
           "expect state object_file_name OBJECTS.SPR\nexpect state width 320\nkey F10\npolls 20\n";
    // The first --fast is the runner's own; the one after --arg goes to the editor, as does
    // --samples, which is expected to open the editor in mode 1 with both sample sets.
    const std::string command = "'" + program.string() + "' --dir '" + empty.path().string() +
                                "' --fast --arg --fast --arg --samples '" + script + "' >'" +
                                (empty.files() / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(empty.files() / "out.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0) << std::string(std::istreambuf_iterator<char>(out), {});
    // The editor was started in this folder and must leave it empty.
    EXPECT_TRUE(fs::is_empty(empty.path())) << "nothing is written where the editor was started";

    // Without the installed data, the start-up message as ever.
    fs::remove(prefix.path() / "share" / "tessellor" / "VORADE.DAT");
    // With the installed data file removed, the same command must exit with code 1.
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
}

TEST(CommandLineFiles, RecoverOpensTheNewestKeptWorkAndQuickSaveThenAsksWhere) {
    HeadlessFolder folder;
    folder.copy_data();
    TempFolder state("tess-state");
    fs::create_directories(state.path() / "tessellor");
    fs::copy_file(folder.path() / "DEMO.ZMP", state.path() / "tessellor" / "recovered-20261201-100000.ZMP");
    // The kept types file holds 200 bytes of value 5, so tile_types[1] reads 5 once it is opened.
    std::ofstream(state.path() / "tessellor" / "recovered-20261201-100000.TYP") << std::string(200, '\5');
    const char* outside = std::getenv("XDG_STATE_HOME");
    const std::string kept_setting = outside != nullptr ? outside : "";
    setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    // Ctrl+S on recovered work opens the save file selector rather than writing, and Esc leaves
    // it.
    const HeadlessResult result = folder.run(
        "polls 50\nexpect state width 64\nexpect state tile_types[1] 5\nexpect state mode 2\n"
        "key Ctrl+S\npolls 10\nexpect video 3\nexpect text 24 Select MAP FILE to SAVE\nkey Esc\npolls 20\n"
        "key F10\npolls 20\n",
        {"--fast", "--arg", "--recover"});
    // The second run starts only after the kept folder is removed, so it finds no work to recover.
    const HeadlessResult none = [&] {
        fs::remove_all(state.path() / "tessellor");
        return folder.run("polls 50\nexpect state width 320\nkey F10\npolls 20\n",
                          {"--fast", "--arg", "--recover"});
    }();
    // The state folder setting is put back before any check, so a failing expectation cannot leave
    // it pointing at the temporary folder.
    if (outside != nullptr)
        setenv("XDG_STATE_HOME", kept_setting.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.err.find("opened the work kept in " + (state.path() / "tessellor").string() +
                              "/recovered-20261201-100000.ZMP"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(none.exit_code, 0) << none.err;
    EXPECT_NE(none.err.find("no unsaved work is kept"), std::string::npos) << none.err;
}

}  // namespace

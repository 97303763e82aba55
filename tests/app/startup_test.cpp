// Start-up checks, their messages and exit codes, and the delay argument, run
// through the real headless executable.
#include <gtest/gtest.h>

#include "app/headless_run.h"

namespace {

// Every start-up case ends the same way: F10, then 100 polls.
const std::string quit_script = "key F10\npolls 100\n";

// has_line compares whole lines, so these texts have to match the output exactly.
const std::string memory_first = "The ZUL Tessellor requires at least 300 Kb of conventional memory";
const std::string memory_second = "to run. Please remove any memory resident programs and try again.";
const std::string mouse_first = "This program needs a mouse.";
const std::string mouse_second = "Go buy a mouse right now, and then run this program.";
const std::string data_first = "Can't find data file VORADE.DAT, this file must be";
const std::string data_second = "located in the current directory for VORADE to load properly.";
const std::string ready_line = "Initializing system.... Version 1.5";

// with_data decides whether copy_data puts the sample files, VORADE.DAT among them, into the
// folder; every line in present must appear in the output and every line in absent must not.
struct StartCase {
    const char* name;
    std::vector<std::string> options;
    bool with_data;
    int exit_code;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

class StartChecks : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartChecks, WriteTheirMessagesAndEndWithTheirCode) {
    const StartCase& c = GetParam();
    HeadlessFolder folder;
    if (c.with_data) {
        folder.copy_data();
    }
    const HeadlessResult result = folder.run(quit_script, c.options);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.out << result.err;
    for (const std::string& line : c.present) {
        EXPECT_TRUE(has_line(result.out, line)) << "missing: " << line << "\n" << result.out;
    }
    for (const std::string& line : c.absent) {
        EXPECT_FALSE(has_line(result.out, line)) << "unexpected: " << line << "\n" << result.out;
    }
}

// 307200 is 300 * 1024, so --heap 307199 is one byte short; even then the exit code stays 0.
INSTANTIATE_TEST_SUITE_P(
    Startup, StartChecks,
    ::testing::Values(
        // Below 300 KB nothing else happens: no extended-memory report either.
        StartCase{"memory_one_byte_short",
                  {"--heap", "307199"},
                  true,
                  0,
                  {memory_first, memory_second},
                  {"XMS Detected.......", ready_line}},
        StartCase{"memory_exactly_enough",
                  {"--heap", "307200"},
                  true,
                  0,
                  {ready_line},
                  {memory_first, memory_second}},
        StartCase{"no_mouse", {"--no-mouse"}, true, 1, {ready_line, mouse_first, mouse_second}, {data_first}},
        StartCase{"no_data_file", {}, false, 1, {ready_line, data_first, data_second}, {mouse_first}},
        // The mouse is checked first, so only its message appears.
        StartCase{"no_mouse_and_no_data_file",
                  {"--no-mouse"},
                  false,
                  1,
                  {mouse_first, mouse_second},
                  {data_first, data_second}},
        StartCase{"normal_quit", {}, true, 0, {ready_line}, {memory_first, mouse_first, data_first}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// Comparing the full list of lines proves the two memory lines are all there is: no version line
// and no other report.
TEST(Startup, MemoryMessageIsTheWholeOutput) {
    HeadlessFolder folder;
    folder.copy_data();
    const HeadlessResult result = folder.run(quit_script, {"--heap", "307199"});
    EXPECT_EQ(lines_of(result.out), (std::vector<std::string>{memory_first, memory_second}));
}

struct DelayCase {
    const char* name;
    const char* argument;
    const char* loop_delay;
};

class DelayArgument : public ::testing::TestWithParam<DelayCase> {};

// The exit code is the only check here, so the expect line in the script has to end the run with a
// non-zero code when loop_delay differs.
TEST_P(DelayArgument, GivesTheLoopDelay) {
    const DelayCase& c = GetParam();
    HeadlessFolder folder;
    folder.copy_data();
    const HeadlessResult result = folder.run(
        std::string("expect state loop_delay ") + c.loop_delay + "\n" + quit_script, {"--arg", c.argument});
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

// "$10" is read as hexadecimal, giving 16; "12a" gives 0 rather than 12, so trailing letters void
// the whole number; 65551 is 65536 + 15 and stays whole rather than being cut to 15; 4294967296 is
// 2^32 and falls back to 0.
INSTANTIATE_TEST_SUITE_P(Startup, DelayArgument,
                         ::testing::Values(DelayCase{"missing", "", "0"}, DelayCase{"decimal", "15", "15"},
                                           DelayCase{"hexadecimal", "$10", "16"},
                                           DelayCase{"letters", "abc", "0"},
                                           DelayCase{"digits_then_letter", "12a", "0"},
                                           DelayCase{"minus_one", "-1", "-1"},
                                           DelayCase{"above_16_bits", "65551", "65551"},
                                           DelayCase{"beyond_32_bits", "4294967296", "0"}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// None of the three may print the XMS report, so the start-up checks do not run, and each still
// ends with code 0.
TEST(Startup, HelpAndVersionPrintUsageAndExitZero) {
    HeadlessFolder folder;
    for (const char* argument : {"--help", "--version", "-h"}) {
        const HeadlessResult result = folder.run(quit_script, {"--arg", argument});
        EXPECT_EQ(result.exit_code, 0) << argument;
        EXPECT_NE(result.out.find("Tessellor"), std::string::npos) << argument;
        EXPECT_EQ(result.out.find("XMS"), std::string::npos) << argument;
    }
    const HeadlessResult help = folder.run(quit_script, {"--arg", "--help"});
    EXPECT_NE(help.out.find("VORADE.DAT"), std::string::npos);
    EXPECT_NE(help.out.find("F10"), std::string::npos);
    // Every key of the editor, the later ones beside the original.
    for (const char* key : {"F1", "F5", "F6", "F7", "Ctrl+Z", "Ctrl+Y", "Ctrl+S", "F11", "F12", "Alt+Enter"})
        EXPECT_NE(help.out.find(key), std::string::npos) << key;
    // -h has to print exactly the same text as --help, byte for byte.
    EXPECT_EQ(folder.run(quit_script, {"--arg", "-h"}).out, help.out);
}

}  // namespace

// The status window, the help window and the type field through the real
// editor: opened by their keys and the bar, closed, and the screen as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/headless_run.h"

namespace {

// A step in PICK or PLOT polls the mouse and then the keyboard; MAP mode waits
// for a movement, so the mouse moves a little at each poll.
std::string wiggle(int n) {
    std::string lines;
    for (int i = 0; i < n; ++i) lines += "mouse " + std::to_string(200 + i % 2) + " 190\npolls 1\n";
    return lines;
}

std::string click(int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return "mouse " + at + " 1\npolls 2\nmouse " + at + " 0\npolls 2\n";
}

const std::string quit = "key F10\n" + wiggle(6);

// The pointer comes to rest at (150, 100): in MAP mode the view then waits
// with its frame drawn there, in PLOT the same cell stays outlined.
const std::string settle = "mouse 150 100\npolls 6\n";
// A small move, which lets MAP mode's wait end so the loop takes a waiting key.
const std::string nudge = "mouse 151 100\npolls 6\n";

class WindowScript : public ::testing::Test {
protected:
    void SetUp() override { folder.copy_data(); }

    HeadlessResult run(const std::string& script) { return folder.run(script); }

    std::string shot(const std::string& name) {
        return "screenshot " + (folder.path() / name).string() + "\n";
    }

    std::string bytes_of(const std::string& name) {
        std::ifstream in(folder.path() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    HeadlessFolder folder;
};

TEST_F(WindowScript, StatusWindowOpensOnSAndLeavesTheScreenAsItWas) {
    for (const char* view : {"F6", "F7"}) {
        SCOPED_TRACE(view);
        const std::string script =
            std::string("key ") + view + "\n" + wiggle(6) + settle + shot("before.png") + "key s\n" + nudge +
            "expect pixel 11 11 253\nexpect pixel 12 12 254\n" + "expect pixel 200 100 0\n" +
            shot("open.png") + "key x\npolls 2\n" + settle + shot("after.png") + quit;
        const HeadlessResult result = run(script);
        ASSERT_EQ(result.exit_code, 0) << result.err;
        const std::string before = bytes_of("before.png");
        ASSERT_FALSE(before.empty());
        EXPECT_NE(before, bytes_of("open.png"));
        EXPECT_EQ(before, bytes_of("after.png"));
    }
}

TEST_F(WindowScript, StatusClosedByAKeyHandsItToTheLoop) {
    // F10 closes the window and quits in the same pass; nothing else follows.
    const HeadlessResult result = run("key s\n" + wiggle(4) + "expect pixel 12 12 254\nkey F10\npolls 20\n");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // F6 closes it and switches to PLOT.
    const HeadlessResult plot =
        run("key s\n" + wiggle(4) + "key F6\n" + wiggle(4) + "expect state mode 2\n" + quit);
    EXPECT_EQ(plot.exit_code, 0) << plot.err;
}

TEST_F(WindowScript, HelpWindowOnF1OutsideMapMode) {
    const std::string script = "key F6\n" + wiggle(6) + shot("before.png") + "key F1\n" + wiggle(4) +
                               "expect pixel 11 11 253\nexpect pixel 280 135 0\n" + shot("open.png") +
                               // A click closes it after the release; the loop does nothing with F1's keys.
                               "mouse 200 190 1\npolls 4\nexpect pixel 12 12 254\nmouse 200 190 0\n" +
                               wiggle(4) + shot("after.png") + "expect state mode 2\n" + quit;
    const HeadlessResult result = run(script);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string before = bytes_of("before.png");
    EXPECT_NE(before, bytes_of("open.png"));
    EXPECT_EQ(before, bytes_of("after.png"));
}

TEST_F(WindowScript, HelpClosedByF10DoesNotQuit) {
    const HeadlessResult result =
        run("key F1\n" + wiggle(4) + "key F10\n" + wiggle(6) + "expect state quit_requested 0\n" +
            "expect state last_key 0\nexpect state mode 1\n" + quit);
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

TEST_F(WindowScript, F1InMapModeDoesNothing) {
    const std::string script = "key F7\n" + wiggle(6) + settle + shot("before.png") + "key F1\n" + nudge +
                               settle + shot("after.png") + "expect state mode 3\n" + quit;
    const HeadlessResult result = run(script);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(bytes_of("before.png"), bytes_of("after.png"));
}

TEST_F(WindowScript, TypeBoxSetsTheChosenTilesTypes) {
    // Tiles 1 and 2 are chosen at start; the upper number is tile 1's, the lower tile 2's.
    const std::string script = "expect state left_tile 1\nexpect state right_tile 2\n" + click(120, 175) +
                               "type 42\nkey Enter\n" + wiggle(4) + "expect state tile_types[1] 42\n" +
                               click(120, 183) + "type 250\nkey Enter\n" + wiggle(4) +
                               "expect state tile_types[2] 0\n" + click(120, 183) + "type 200\nkey Enter\n" +
                               wiggle(4) + "expect state tile_types[2] 200\nexpect state tile_types[1] 42\n" +
                               // In PLOT mode too.
                               "key F6\n" + wiggle(4) + click(120, 170) + "key Enter\n" + wiggle(4) +
                               "expect state tile_types[1] 0\nexpect state mode 2\n" + quit;
    const HeadlessResult result = run(script);
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

}  // namespace

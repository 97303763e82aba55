// The window's close button (the runner's `close` line) in every state the
// editor can be in: each window leaves as its own abort key does, and the
// editor quits at once, without waiting for the mouse or a key.
#include <gtest/gtest.h>

#include "app/headless_run.h"

namespace {

const std::vector<std::string> sample = {"--fast",    "--arg", "--tiles",     "--arg", "TILES.SPR", "--arg",
                                         "--objects", "--arg", "OBJECTS.SPR", "--arg", "DEMO.ZMP"};

// A left click at (x, y), the pointer brought there first.
std::string click(int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return "mouse " + at + " 0\npolls 2\nmouse " + at + " 1\npolls 2\nmouse " + at + " 0\npolls 3\n";
}

struct CloseCase {
    const char* name;
    std::string open;  // brings the editor into the state, and shows that it is there
};

class CloseButton : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseButton, LeavesTheWindowAndQuits) {
    HeadlessFolder folder;
    folder.copy_data();
    // One close and nothing else: no key, no mouse movement follows it.
    const HeadlessResult result = folder.run("polls 2\n" + GetParam().open + "close\npolls 400\n", sample);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out.find("Unsaved work"), std::string::npos) << result.out;
}

const std::string load_tiles = click(60, 180) + click(150, 100);

INSTANTIATE_TEST_SUITE_P(
    States, CloseButton,
    ::testing::Values(CloseCase{"plot_mode", "expect state mode 2\n"},
                      CloseCase{"map_mode_pointer_still", "key F7\npolls 5\nexpect state mode 3\n"},
                      CloseCase{"object_mode", click(120, 192) + "expect state object_mode 1\n"},
                      CloseCase{"load_menu", click(60, 180) + "expect pixel 116 66 253\n"},
                      CloseCase{"file_selector", load_tiles + "expect video 3\n"},
                      CloseCase{"file_name_prompt",
                                load_tiles + "key F1\npolls 5\nexpect text 25 Filename:\n"},
                      CloseCase{"extension_prompt", load_tiles + "key F2\npolls 5\nexpect video 3\n"},
                      CloseCase{"map_size_dialog", click(10, 3) + "expect pixel 1 9 253\n"},
                      CloseCase{"tile_type_field", click(110, 175)},
                      CloseCase{"drawing_editor", click(170, 3) + "expect pixel 266 1 253\n"},
                      CloseCase{"status_window", "key S\npolls 5\nexpect pixel 11 11 253\n"},
                      CloseCase{"help_window", "key F1\npolls 5\nexpect pixel 11 11 253\n"},
                      CloseCase{"object_menu", click(120, 192) + "key O\npolls 5\nexpect pixel 11 11 253\n"},
                      CloseCase{"object_menu_field", click(120, 192) + "key O\npolls 5\n" + click(100, 60)}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace

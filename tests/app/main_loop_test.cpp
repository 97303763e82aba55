// The main loop's dispatch: keys and bar buttons with their conditions, run
// through the real headless executable, and the object-mode and shutdown
// paths run in-process.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editor/editor_state.h"
#include "app/headless_run.h"
#include "app/startup.h"
#include "editor/screen_areas.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/mouse_driver.h"
#include "platform/process.h"
#include "platform/text_screen.h"
#include "support/platform_fixture.h"
#include "support/scripted_user.h"

namespace {

// Moves the mouse a little at each of n polls; MAP mode waits for a movement
// before its step ends, so this lets steps pass in every mode.
std::string wiggle(int n) {
    std::string lines;
    for (int i = 0; i < n; ++i) {
        lines += "mouse " + std::to_string(100 + i % 2) + " 100\npolls 1\n";
    }
    return lines;
}

// Two polls each way: a step polls the mouse and then the keyboard, so one of
// the two is always a mouse read.
std::string click(int x, int y, int polls = 2) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return "mouse " + at + " 1\npolls " + std::to_string(polls) + "\nmouse " + at + " 0\npolls 2\n";
}

// In MAP mode the view's own wait loop polls the mouse until it moves, and a
// press it sees jumps to PLOT. A move ends that loop first; the press then
// comes at the keyboard poll and lasts into the next step's mouse read.
std::string click_from_map(int x, int y) {
    return "mouse " + std::to_string(x + 1) + " " + std::to_string(y) + "\npolls 1\n" + click(x, y);
}

const std::string quit = "key F10\n" + wiggle(6);

HeadlessResult run_script(const std::string& script) {
    HeadlessFolder folder;
    folder.copy_data();
    return folder.run(script);
}

struct ScriptCase {
    const char* name;
    std::string script;
};

class LoopScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(LoopScript, RunsToAnF10QuitWithEveryExpectMet) {
    const HeadlessResult result = run_script(GetParam().script + quit);
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    MainLoop, LoopScript,
    ::testing::Values(
        ScriptCase{"f10_in_pick", "expect state mode 1\n"},
        ScriptCase{"f10_in_plot", "key F6\n" + wiggle(3) + "expect state mode 2\n"},
        ScriptCase{"f10_in_map", "key F7\n" + wiggle(3) + "expect state mode 3\n"},
        ScriptCase{"function_keys_switch_views",
                   "key F6\n" + wiggle(3) + "expect state mode 2\nkey F7\n" + wiggle(3) +
                       "expect state mode 3\n" + click_from_map(220, 3) + wiggle(2) +
                       "expect state mode 1\nkey F7\n" + wiggle(3) + "expect state mode 3\n"},
        ScriptCase{"f5_f6_f7_ignored_in_map", "key F7\n" + wiggle(3) + "expect state mode 3\nkey F5\n" +
                                                  wiggle(3) + "expect state mode 3\nkey F6\n" + wiggle(3) +
                                                  "expect state mode 3\nkey F7\n" + wiggle(3) +
                                                  "expect state mode 3\n"},
        ScriptCase{"top_bar_view_buttons", click(260, 3) + wiggle(2) + "expect state mode 2\n" +
                                               click(300, 3) + wiggle(2) + "expect state mode 3\n" +
                                               click_from_map(220, 3) + wiggle(2) + "expect state mode 1\n" +
                                               click(300, 3) + wiggle(2) + "expect state mode 3\n" +
                                               click_from_map(260, 3) + wiggle(2) + "expect state mode 2\n"},
        // Button edges: PLOT starts at x 245, MAP ends at 316; 317..319 is no button.
        ScriptCase{"top_bar_button_edges", click(244, 7) + wiggle(2) + "expect state mode 1\n" +
                                               click(245, 0) + wiggle(2) + "expect state mode 2\n" +
                                               click(317, 3) + wiggle(2) + "expect state mode 2\n" +
                                               click(204, 3) + wiggle(2) + "expect state mode 1\n"},
        // Rows 8..167 are the work area, never a bar.
        ScriptCase{"work_area_is_no_bar", click(260, 8) + wiggle(2) + "expect state mode 1\n"},
        // The map size dialog opens and is left with ABORT; the drawing editor
        // opens with its panel shown and its quit button ends in MAP mode.
        ScriptCase{"map_size_button_opens_the_dialog",
                   click(20, 3) + click(95, 48) + wiggle(2) + "expect state mode 1\n"},
        ScriptCase{"drawing_editor_button_opens_the_editor",
                   click(180, 3) + click(292, 137, 4) + wiggle(2) + "expect state mode 3\n"},
        // OBJECTS without an object set, and the scroll pad outside PLOT, do nothing.
        ScriptCase{"buttons_refused_where_they_do_not_apply",
                   click(120, 192) + wiggle(2) + "expect state object_mode 0\n" + click(300, 185) +
                       wiggle(2) +
                       "expect state mode 1\nexpect state view_column 1\nexpect state view_row 1\n"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// The PICK outline keeps the screen under it in scratch_block; the paths that
// drop it leave scratch_block empty.
struct HighlightCase {
    const char* name;
    std::string action;
    const char* scratch_block;
};

class PickHighlight : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(PickHighlight, IsDroppedOnlyWhereTheLoopSays) {
    const HighlightCase& c = GetParam();
    const std::string script = "mouse 40 40\npolls 1\n" + wiggle(2) + "expect state scratch_block 16x16\n" +
                               c.action + "expect state scratch_block " + c.scratch_block + "\n" + quit;
    const HeadlessResult result = run_script(script);
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    MainLoop, PickHighlight,
    ::testing::Values(HighlightCase{"load_click", click(70, 180) + "key Esc\n" + wiggle(2), "empty"},
                      HighlightCase{"save_click", click(70, 195) + "key Esc\n" + wiggle(2), "empty"},
                      HighlightCase{"map_size_click", click(20, 3) + click(20, 48),
                                    "empty"},  // Use: MAP mode
                      HighlightCase{"pick_click_in_pick", click(220, 3), "empty"},
                      HighlightCase{"drawing_editor_click", click(180, 3) + click(292, 137, 4), "empty"},
                      HighlightCase{"status_key", "key s\n" + wiggle(1), "empty"},
                      HighlightCase{"extended_key", "key Up\n" + wiggle(1), "empty"},
                      HighlightCase{"plain_key", "key x\n" + wiggle(1), "16x16"},
                      HighlightCase{"bottom_bar_elsewhere", click(200, 190), "16x16"},
                      HighlightCase{"tile_type_box", click(120, 175) + "key Enter\n" + wiggle(1), "16x16"},
                      HighlightCase{"objects_button", click(120, 192), "16x16"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// The whole editor in this process, with each poll running the next action.
class EditorRun : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        folder.copy_data();
        start_directory = platform::get_directory();
        editor() = EditorState{};
        backend.on_poll = [this](platform::TestBackend&) { next_action(); };
    }

    void next_action() {
        if (backend.polls > 200000) {
            throw platform::ProcessEnd{-99};  // the loop never ended
        }
        if (!user.finished()) {
            user.poll();
        } else if (!quit_sent) {
            quit_sent = true;
            platform::push_extended_key(platform::scan::f10);
        }
    }

    int run() { return run_editor_in_process(); }

    HeadlessFolder folder;
    EnteredFolder entered{folder.path()};
    std::string start_directory;
    ScriptedUser user;  // acts once at each poll; F10 follows the last action
    bool quit_sent = false;
};

TEST_F(EditorRun, ShutdownLeavesTextModeTheStartFolderAndEveryByteReleased) {
    HeadlessFolder elsewhere;
    const std::uint32_t heap = platform::free_memory();
    user.act([&] { platform::change_directory(elsewhere.path().string()); });
    user.act([&] { EXPECT_NE(platform::get_directory(), start_directory); });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(platform::video_mode(), platform::VideoMode::text);
    EXPECT_EQ(platform::get_directory(), start_directory);
    EXPECT_EQ(platform::free_memory(), heap);
}

TEST_F(EditorRun, VanishedStartFolderStillEndsWithZero) {
    auto doomed = std::make_unique<HeadlessFolder>();
    doomed->copy_data();
    ASSERT_TRUE(platform::change_directory(doomed->path().string()));
    user.act([&] {
        platform::change_directory(folder.path().string());
        doomed.reset();
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(platform::video_mode(), platform::VideoMode::text);
}

TEST_F(EditorRun, ObjectModeIgnoresViewKeysAndTopBarButQuitsOnF10) {
    EditorState& s = editor();
    auto key = [](std::uint8_t code) { return [code] { platform::push_extended_key(code); }; };
    auto expect_mode = [&s](int mode) { return [&s, mode] { EXPECT_EQ(s.mode, mode); }; };
    const std::function<void()> actions[] = {
        key(platform::scan::f6),
        expect_mode(mode_plot),
        // Object mode is switched on by hand here: entering it arrives with later work.
        [&s] { s.object_mode = 1; },
        key(platform::scan::f5),
        expect_mode(mode_plot),
        key(platform::scan::f7),
        expect_mode(mode_plot),
        // In object mode the loop does not read the mouse; the bar tests see the last read.
        [&s] {
            s.mouse = MouseState{220, 3, 1};
        },
        expect_mode(mode_plot),
        [&s] {
            s.mouse = MouseState{300, 3, 1};
        },
        expect_mode(mode_plot),
        [&s] {
            s.mouse = MouseState{0, 0, 0};
        },
    };
    for (const auto& action : actions) user.act(action);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(user.finished());
}

TEST_F(EditorRun, LoopPausesForTheLow16BitsOfTheDelay) {
    settings.argument = "-1";
    PlatformTest::SetUp();
    ASSERT_TRUE(platform::change_directory(folder.path().string()));
    std::uint64_t before = 0;
    std::uint64_t after = 0;
    user.act([&] { before = backend.now_ms; });
    user.act([] {});
    user.act([&] { after = backend.now_ms; });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(editor().loop_delay, -1);
    // PICK mode pauses twice per step: once in the loop and once in its handler.
    EXPECT_EQ((after - before) % 65535, 0u);
    EXPECT_GE(after - before, 2u * 65535u);
}

TEST(MouseArea, TheBarsAndTheWorkAreaShareTheScreenRowByRow) {
    platform::TestBackend backend;
    platform::set_backend(&backend);
    // The rectangle the pointer is confined to after set_mouse_area(area).
    struct Limits {
        int x1, y1, x2, y2;
    };
    auto limits_of = [](MouseArea area) {
        platform::reset_platform(platform::PlatformSettings{});
        bool present = false;
        std::uint16_t buttons = 0;
        mouse_init(present, buttons);
        set_mouse_area(area);
        Limits l{};
        platform::driver_set_host_pointer(0, 0, 0);
        l.x1 = platform::driver_pointer_x(), l.y1 = platform::driver_pointer_y();
        platform::driver_set_host_pointer(319, 199, 0);
        l.x2 = platform::driver_pointer_x(), l.y2 = platform::driver_pointer_y();
        // Any other number leaves the limits alone.
        set_mouse_area(static_cast<MouseArea>(4));
        set_mouse_area(static_cast<MouseArea>(65535));
        platform::driver_set_host_pointer(319, 199, 0);
        EXPECT_EQ(platform::driver_pointer_y(), l.y2) << area;
        return l;
    };
    const Limits whole = limits_of(mouse_area_whole), top = limits_of(mouse_area_top_bar);
    const Limits work = limits_of(mouse_area_work), bottom = limits_of(mouse_area_bottom_bar);
    EXPECT_EQ((std::vector<int>{whole.x1, whole.y1, whole.x2, whole.y2}), (std::vector<int>{0, 0, 319, 199}));
    for (const Limits& band : {top, work, bottom}) {
        EXPECT_EQ(band.x1, 0);
        EXPECT_EQ(band.x2, 319);
    }
    // Top bar, work area and bottom bar follow one another without a gap or an overlap.
    EXPECT_EQ(top.y1, 0);
    EXPECT_EQ(work.y1, top.y2 + 1);
    EXPECT_EQ(bottom.y1, work.y2 + 1);
    EXPECT_EQ(bottom.y2, 199);
    // The work area holds ten rows of 16-pixel cells.
    EXPECT_EQ(work.y2 - work.y1 + 1, 160);
    platform::reset_platform(platform::PlatformSettings{});
    platform::set_backend(nullptr);
}

}  // namespace

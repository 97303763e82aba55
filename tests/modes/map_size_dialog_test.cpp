// The map size dialog run in-process on scripted mouse frames: the plus and
// minus limits, the hit areas, Use and ABORT on release, the cells and the view
// kept, the screen given back; and once through the real executable.
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "modes/modes_fixture.h"

#include "app/headless_run.h"
#include "kit/page.h"
#include "kit/text.h"
#include "modes/map_size_dialog.h"
#include "modes/mode_switch.h"
#include "platform/mouse_driver.h"

namespace {

// Points inside the Use and ABORT areas; both lie on row 48.
constexpr int use_x = 20, use_y = 48, abort_x = 95, abort_y = 48;

// A scripted mouse state: the pointer at (x, y) with `buttons` held for `polls` polls of the
// backend.
struct Frame {
    int x, y;
    std::uint16_t buttons;
    int polls;
    std::function<void()> check = {};  // runs when the frame begins
};

class SizeDialogTest : public ModesTest {
protected:
    // Fixed text colours let shows_text reproduce exactly what the dialog draws; every test starts
    // from a 100 x 50 map.
    void SetUp() override {
        ModesTest::SetUp();
        set_text_colour(252);
        set_text_background(254);
        set_text_mode(2);
        e.map.width = 100;
        e.map.height = 50;
    }

    void hold(int x, int y, std::uint16_t buttons, int polls) { frames.push_back({x, y, buttons, polls}); }
    // A press and a release, one poll each, which is enough for the dialog to act on the release.
    void click(int x, int y, std::uint16_t buttons = 1) {
        hold(x, y, buttons, 1);
        hold(x, y, 0, 1);
    }

    // On each poll the hook starts the next frame once the current frame's polls are used up, and
    // a frame with zero polls is passed over within the same poll. After the last frame the
    // pointer stays where that frame left it.
    void run_dialog() {
        std::size_t next = 0;
        int left = 0, total = 0;
        backend.on_poll = [&](platform::TestBackend&) {
            // Stops a dialog that never closes with an exception instead of letting the test spin
            // forever.
            if (++total > 100000) throw std::runtime_error("the dialog never closed");
            while (left == 0 && next < frames.size()) {
                const Frame& f = frames[next++];
                left = f.polls;
                platform::driver_set_host_pointer(f.x, f.y, f.buttons);
                if (f.check) f.check();
            }
            if (left > 0) --left;
        };
        map_size_dialog();
        // The hook captures run_dialog's locals by reference, so it is cleared before they go out
        // of scope.
        backend.on_poll = nullptr;
    }

    // Consumed in order by run_dialog; a test clears it before running the dialog a second time.
    std::vector<Frame> frames;
};

struct StepCase {
    const char* name;
    int width, height;
    int x, y;
    std::uint16_t buttons;
    // Polls the button is held; each poll is one pass, and each pass steps once.
    int passes;
    int expected_width, expected_height;
};

class SizeSteps : public SizeDialogTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SizeSteps, StepOncePerPassWithinTheLimits) {
    const StepCase p = GetParam();
    e.map.width = static_cast<std::uint16_t>(p.width);
    e.map.height = static_cast<std::uint16_t>(p.height);
    // Starting from PICK shows that Use leaves the dialog in MAP mode.
    set_mode(mode_pick);
    hold(p.x, p.y, p.buttons, p.passes);
    hold(p.x, p.y, 0, 1);
    click(use_x, use_y);
    run_dialog();
    EXPECT_EQ(e.map.width, p.expected_width);
    EXPECT_EQ(e.map.height, p.expected_height);
    EXPECT_EQ(e.mode, mode_map);
}

// The cases probe the edges of the hit areas. Width buttons answer at rows 19, 23 and 27 and
// height buttons at rows 29, 33 and 37, while rows 18, 28 and 38 miss. Minus answers at columns
// 70, 74 and 78 and plus at 112, 116 and 120, while columns 79, 95 and 111 miss. Each step moves
// one unit, so 317 with plus held for six passes stops at 320, and 100 with the right button held
// for four passes becomes 104.
INSTANTIATE_TEST_SUITE_P(
    Buttons, SizeSteps,
    ::testing::Values(StepCase{"width_plus_stops_at_320", 317, 50, 116, 23, 1, 6, 320, 50},
                      StepCase{"width_plus_at_320_does_nothing", 320, 50, 112, 19, 2, 3, 320, 50},
                      StepCase{"width_minus_stops_at_20", 23, 50, 74, 23, 1, 6, 20, 50},
                      StepCase{"height_plus_stops_at_200", 198, 198, 120, 33, 2, 6, 198, 200},
                      StepCase{"height_minus_stops_at_10", 40, 12, 70, 37, 1, 6, 40, 10},
                      StepCase{"right_button_steps_too", 100, 50, 120, 27, 2, 4, 104, 50},
                      StepCase{"both_buttons_step", 100, 50, 78, 29, 3, 4, 100, 46},
                      StepCase{"row_28_does_nothing", 100, 50, 116, 28, 1, 4, 100, 50},
                      StepCase{"row_38_does_nothing", 100, 50, 116, 38, 1, 4, 100, 50},
                      StepCase{"gap_between_columns_does_nothing", 100, 50, 95, 23, 1, 4, 100, 50},
                      StepCase{"right_of_minus_does_nothing", 100, 50, 79, 33, 1, 4, 100, 50},
                      StepCase{"left_of_plus_does_nothing", 100, 50, 111, 23, 1, 4, 100, 50},
                      StepCase{"above_the_buttons_does_nothing", 100, 50, 116, 18, 1, 4, 100, 50}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

struct PauseCase {
    const char* name;
    std::uint16_t buttons;
    int width;
    std::uint64_t expected_ms;  // loop_delay 10: one pass each poll
};

class HeldPause : public SizeDialogTest, public ::testing::WithParamInterface<PauseCase> {};

// Holding the left button on width plus for three polls steps three times and waits 90 ms after
// each step. The right button, or a width already at 320 that cannot step, costs only the 10 ms of
// each pass.
TEST_P(HeldPause, TheLeftButtonWaitsAFurther90MsAfterEachStep) {
    const PauseCase p = GetParam();
    e.loop_delay = 10;
    e.map.width = static_cast<std::uint16_t>(p.width);
    hold(116, 23, p.buttons, 3);
    hold(abort_x, abort_y, 1, 1);
    hold(abort_x, abort_y, 0, 1);
    const std::uint64_t start = backend.now_ms;
    run_dialog();
    EXPECT_EQ(backend.now_ms - start, p.expected_ms);
}

// For the left button: 4 x 10 + 3 x 90 = 310 ms.
INSTANTIATE_TEST_SUITE_P(Buttons, HeldPause,
                         ::testing::Values(PauseCase{"left", 1, 100, 4 * 10 + 3 * 90},
                                           PauseCase{"right", 2, 100, 4 * 10},
                                           PauseCase{"left_at_the_limit", 1, 320, 4 * 10}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// Height 100 stepped down to 99 is drawn as "99 ", so its trailing space covers the third digit of
// the earlier "100".
TEST_F(SizeDialogTest, NumbersArePaddedSoAShorterOneWipesALongerOne) {
    e.map.height = 100;
    hold(74, 33, 1, 1);
    hold(74, 33, 0, 1);
    // This frame's check runs after the release while the dialog is still open, reading the new
    // height at (85, 30) and the unchanged width at (85, 20).
    frames.push_back({50, 50, 0, 1, [&] {
                          EXPECT_TRUE(shows_text(85, 30, "99 "));
                          EXPECT_TRUE(shows_text(85, 20, "100"));
                          EXPECT_TRUE(platform::driver_pointer_visible());
                      }});
    click(abort_x, abort_y);
    run_dialog();
    // ABORT discards the step, so the height stays 100.
    EXPECT_EQ(e.map.height, 100);
}

struct ChoiceCase {
    const char* name;
    int press_x, press_y;
    std::uint16_t buttons;
    int release_x, release_y;
    // Whether the scripted press and release end the dialog on their own.
    bool closes;
    // Whether they end it through Use, keeping the new width.
    bool used;
};

class Choices : public SizeDialogTest, public ::testing::WithParamInterface<ChoiceCase> {};

// The area under the press decides the choice, and the release carries it out wherever it happens:
// a press on Use released far away still uses the new size, and a press on ABORT released on Use
// still aborts.
TEST_P(Choices, UseAndAbortActOnReleaseWhereverItHappens) {
    const ChoiceCase p = GetParam();
    set_mode(mode_pick);
    for (int i = 0; i < page_bytes; ++i) screen_page()[i] = static_cast<std::uint8_t>(i * 3 + i / 320);
    const std::vector<std::uint8_t> screen(screen_page(), screen_page() + page_bytes);
    hold(116, 23, 2, 5);  // width to 105 on display
    hold(p.press_x, p.press_y, p.buttons, 2);
    hold(p.release_x, p.release_y, p.buttons, 2);
    hold(p.release_x, p.release_y, 0, 2);
    // When the script leaves the dialog open, a final ABORT click ends it so the outcome can be
    // checked.
    if (!p.closes) click(abort_x, abort_y);
    run_dialog();

    EXPECT_EQ(e.map.width, p.used ? 105 : 100);
    EXPECT_EQ(e.mode, p.used ? mode_map : mode_pick);
    if (!p.used) {
        // An aborted dialog has released the scratch block, restored the page byte for byte and
        // shown the pointer.
        EXPECT_EQ(e.scratch_block, nullptr);
        EXPECT_EQ(std::memcmp(screen.data(), screen_page(), page_bytes), 0);
        EXPECT_TRUE(platform::driver_pointer_visible());
        platform::driver_set_host_pointer(300, 190, 0);  // the whole screen is free again
        EXPECT_EQ(platform::driver_pointer_x(), 300);
        EXPECT_EQ(platform::driver_pointer_y(), 190);
    }
}

// (5, 54) counts as Use and (119, 43) as ABORT, while (50, 48) between them and row 55 below them
// count as neither; the right button on Use chooses nothing.
INSTANTIATE_TEST_SUITE_P(
    Buttons, Choices,
    ::testing::Values(ChoiceCase{"use", use_x, use_y, 1, use_x, use_y, true, true},
                      ChoiceCase{"use_released_elsewhere", 5, 54, 1, 120, 10, true, true},
                      ChoiceCase{"abort", abort_x, abort_y, 1, abort_x, abort_y, true, false},
                      ChoiceCase{"abort_edge_released_on_use", 119, 43, 1, use_x, use_y, true, false},
                      ChoiceCase{"between_the_two_stays_open", 50, 48, 1, 50, 48, false, false},
                      ChoiceCase{"use_with_the_right_button_stays_open", use_x, use_y, 2, use_x, use_y, false,
                                 false},
                      ChoiceCase{"below_the_row_stays_open", use_x, 55, 1, use_x, 55, false, false}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(SizeDialogTest, ShrinkingKeepsCellsAndTheViewGrowingShowsThemAgain) {
    // Every cell byte gets a value, so the comparisons below catch any cell that a resize
    // rewrites.
    for (int i = 0; i < map_cell_bytes; ++i) e.map.cells[i] = static_cast<std::uint8_t>(i % 251);
    const std::vector<std::uint8_t> before(e.map.cells, e.map.cells + map_cell_bytes);
    e.view_column = 70;
    e.view_row = 30;
    set_mode(mode_plot);

    hold(74, 23, 2, 60);  // 100 -> 40
    hold(74, 33, 2, 30);  // 50 -> 20
    hold(74, 33, 0, 1);
    click(use_x, use_y);
    run_dialog();
    EXPECT_EQ(e.map.width, 40);
    EXPECT_EQ(e.map.height, 20);
    EXPECT_EQ(e.view_column, 70);  // the view is left alone
    EXPECT_EQ(e.view_row, 30);
    EXPECT_EQ(std::memcmp(before.data(), e.map.cells, map_cell_bytes), 0);
    // MAP mode holds the pointer where a 20 x 10 view fits the smaller map.
    EXPECT_EQ(e.mode, mode_map);
    // The view at (70, 30) lies beyond the 40 x 20 map, so MAP mode holds the pointer at the
    // lower-right corner of its limits, 40 - 20 and 20 - 10 past the overview's origin.
    EXPECT_EQ(platform::driver_pointer_x(), e.overview_x + 40 - 20);
    EXPECT_EQ(platform::driver_pointer_y(), e.overview_y + 20 - 10);

    // Back in PLOT, sixty right-button passes on width plus return the width to 100.
    set_mode(mode_plot);
    frames.clear();
    hold(116, 23, 2, 60);
    hold(116, 23, 0, 1);
    click(use_x, use_y);
    run_dialog();
    EXPECT_EQ(e.map.width, 100);
    EXPECT_EQ(std::memcmp(before.data(), e.map.cells, map_cell_bytes), 0);
    // Every cell of the top row, including the sixty hidden while the map was 40 wide, is painted
    // in its tile's colour in the overview again.
    for (int c = 1; c <= 100; ++c)
        EXPECT_EQ(pixel(e.overview_x + c - 1, e.overview_y), e.tile_colours[e.map.cell(c, 1)]);
}

// A 200 x 200 overview spans rows 0 to 199; without extended memory the area behind it is saved in
// scratch_block.
TEST_F(SizeDialogTest, OverMapModeWithoutExtendedMemoryTheSavedOverviewAndTheTopBarSurvive) {
    e.map.width = 200;
    e.map.height = 200;  // the overview covers both bars
    set_mode(mode_pick);
    for (int i = 0; i < page_bytes; ++i) screen_page()[i] = static_cast<std::uint8_t>(i * 3 + i / 320);
    const std::vector<std::uint8_t> behind(screen_page(), screen_page() + page_bytes);
    set_mode(mode_map);
    // Kept so the test can show that the dialog neither frees nor replaces the saved area.
    const BlockView map_area = e.scratch_block;
    ASSERT_NE(map_area, nullptr);
    const std::vector<std::uint8_t> overview(screen_page(), screen_page() + page_bytes);

    click(abort_x, abort_y);
    run_dialog();
    EXPECT_EQ(e.scratch_block, map_area);
    // After ABORT the same block is still in place and the overview is back exactly.
    EXPECT_EQ(std::memcmp(overview.data(), screen_page(), page_bytes), 0);

    set_mode(mode_none);
    // Leaving MAP puts back what was behind the overview, which shows that the saved area survived
    // the dialog.
    EXPECT_EQ(std::memcmp(behind.data(), screen_page(), page_bytes), 0);
}

// Runs the same script through the built executable twice, once with default options and once with
// --no-xms, each time in a fresh folder holding a copy of the data.
TEST(SizeDialogScript, ThroughTheRealEditor) {
    const std::string script =
        "polls 3000\n"
        "expect state mode 1\n"
        // open: the pointer is held inside the dialog
        "mouse 20 3 1\npolls 2\nmouse 20 3 0\npolls 2\n"
        // the left button on width minus steps once per pass
        "mouse 74 22 1\npolls 10\nmouse 74 22 0\npolls 1\n"
        "mouse 116 33 2\npolls 5\nmouse 116 33 0\npolls 1\n"
        "mouse 20 48 1\npolls 2\nmouse 20 48 0\npolls 3\n"
        "expect state width 310\nexpect state height 200\nexpect state mode 3\n"
        // from MAP mode again, this time ABORT
        "mouse 21 3 0\npolls 1\nmouse 20 3 1\npolls 2\nmouse 20 3 0\npolls 2\n"
        "mouse 116 22 2\npolls 5\nmouse 116 22 0\npolls 1\n"
        "mouse 95 48 1\npolls 2\nmouse 95 48 0\npolls 3\n"
        "expect state width 310\nexpect state mode 3\n"
        "key F10\nmouse 100 100 0\npolls 1\nmouse 101 100 0\npolls 1\nmouse 100 100 0\npolls 3\n";
    for (const auto& options : {std::vector<std::string>{}, std::vector<std::string>{"--no-xms"}}) {
        HeadlessFolder folder;
        folder.copy_data();
        const HeadlessResult result = folder.run(script, options);
        // A non-zero exit fails the test and prints the run's error output.
        EXPECT_EQ(result.exit_code, 0) << result.err;
    }
}

}  // namespace

// The title sequence and the state start-up leaves, watched from inside the
// run: the picture is read at the pause that follows the version line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "editor/editor_state.h"
#include "app/headless_run.h"
#include "app/startup.h"
#include "kit/page.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless/scripted_backend.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/process.h"
#include "support/platform_fixture.h"

namespace {

// Remembers what the screen and the colours were at the second 2000 ms pause,
// when the version line has just been drawn.
class TitleBackend : public platform::TestBackend {
public:
    void pause(std::uint32_t ms) override {
        TestBackend::pause(ms);
        if (ms == 2000 && ++long_pauses == 2) {
            title_screen.assign(platform::screen_page(), platform::screen_page() + platform::page_size);
            title_dac = platform::dac();
            title_scratch_empty = editor().scratch_block == nullptr;
            if (const char* dir = std::getenv("TESS_SCREENSHOT_DIR")) {
                platform::write_screenshot(std::string(dir) + "/title.png");
            }
        }
    }
    int long_pauses = 0;
    std::vector<std::uint8_t> title_screen;
    platform::Dac title_dac{};
    bool title_scratch_empty = false;
};

class TitleSequence : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_backend(&backend);
        platform::reset_platform(platform::PlatformSettings{});
        folder.copy_data();
        ASSERT_TRUE(platform::change_directory(folder.path().string()));
        editor() = EditorState{};
        backend.on_poll = [this](platform::TestBackend& b) {
            if (b.polls == 1) {
                first_poll_ms = b.now_ms;
                at_first_poll();
                platform::push_extended_key(platform::scan::f10);
            }
        };
    }
    void TearDown() override {
        platform::reset_platform(platform::PlatformSettings{});
        platform::set_backend(nullptr);
    }
    int run() { return run_editor_in_process(); }
    std::uint8_t title_pixel(int x, int y) const { return backend.title_screen.at(y * 320 + x); }

    TitleBackend backend;
    HeadlessFolder folder;
    std::uint64_t first_poll_ms = 0;
    std::function<void()> at_first_poll = [] {};
};

TEST_F(TitleSequence, WindowRestsBelowRow65WithTheVersionLineInside) {
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(backend.title_screen.size(), 64000u);
    EXPECT_TRUE(backend.title_scratch_empty);
    // The window came to rest at (90, 65)-(230, 105): face colour 8 inside it.
    EXPECT_EQ(title_pixel(100, 100), 8);
    EXPECT_EQ(title_pixel(228, 100), 8);
    // "   Version 1.5   " at (93, 68): the leading blanks show the text background 8,
    // and the letters are in colour 15 somewhere on rows 68..75.
    EXPECT_EQ(title_pixel(93, 68), 8);
    int letter_pixels = 0;
    for (int y = 68; y < 76; ++y) {
        for (int x = 93 + 3 * 8; x < 93 + 14 * 8; ++x) {
            letter_pixels += title_pixel(x, y) == 15;
        }
    }
    EXPECT_GT(letter_pixels, 20);
    // The title ramp is shown: entry 1 is grey 5, entry 15 white.
    EXPECT_EQ(backend.title_dac[3 * 1], 5);
    EXPECT_EQ(backend.title_dac[3 * 15 + 2], 63);
}

TEST_F(TitleSequence, EditorOpensInPickWithInterfaceColoursAndWorkAreaClip) {
    EditorState& s = editor();
    bool checked = false;
    at_first_poll = [&] {
        checked = true;
        EXPECT_EQ(s.mode, mode_pick);
        EXPECT_EQ(s.quit_requested, 0);
        EXPECT_EQ(s.scratch_block, nullptr);
        EXPECT_NE(s.work_page, nullptr);
        EXPECT_NE(s.backdrop_page, nullptr);
        const ClipRect& clip = kit_settings().clip;
        EXPECT_EQ(clip.x1, 0);
        EXPECT_EQ(clip.y1, 8);
        EXPECT_EQ(clip.x2, 319);
        EXPECT_EQ(clip.y2, 167);
        EXPECT_EQ(kit_settings().text_colour, 252);
        EXPECT_EQ(kit_settings().text_background, 254);
        EXPECT_EQ(kit_settings().text_mode, 2);
        EXPECT_TRUE(platform::driver_pointer_visible());
        const platform::Dac& dac = platform::dac();
        const struct {
            int entry, grey;
        } greys[] = {{0, 0},   {1, 0},    {14, 0},   {15, 63},  {16, 0},
                     {251, 0}, {252, 63}, {253, 50}, {254, 40}, {255, 30}};
        for (const auto& g : greys) {
            for (int c = 0; c < 3; ++c) EXPECT_EQ(dac[3 * g.entry + c], g.grey) << g.entry;
        }
        // The work area is black; the bars are drawn above and below it.
        EXPECT_EQ(platform::screen_page()[100 * 320 + 160], 0);
    };
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(checked);
    // Report pauses 1400 ms, the title 2 x 2000 ms plus fades of 64 steps:
    // two of 10 ms and one of 15 ms.
    EXPECT_GE(first_poll_ms, 1400u + 4000u + 2u * 64u * 10u + 64u * 15u);
}

}  // namespace

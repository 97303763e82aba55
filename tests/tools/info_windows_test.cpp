// The status and help windows: what they show, how they close, the key they
// hand back, and the screen exactly as it was once they are gone.
#include <ostream>
#include <string>

#include "platform/display.h"
#include "platform/memory.h"
#include "tools/help_window.h"
#include "tools/status_window.h"
#include "tools/windows_fixture.h"
#include "xms/xms.h"

namespace {

// What the extended-memory manager answers to "query free" (function 08h).
struct FakeXms {
    bool fails = false;
    std::uint16_t total_kb = 0;
    std::uint16_t largest_kb = 0;
};
FakeXms fake_xms;

void fake_driver(platform::XmsRegisters& regs, const std::uint8_t*) {
    if ((regs.ax >> 8) != 0x08) return;
    if (fake_xms.fails) {
        regs.ax = 0;
        regs.bx = 0xA0;  // all extended memory allocated
        return;
    }
    regs.ax = fake_xms.largest_kb;
    regs.dx = fake_xms.total_kb;
}

using Window = void (*)();

class InfoWindowTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        xms_init_driver();  // forgets the figures of any earlier query
        fake_xms = FakeXms{};
        xms_set_driver_call(fake_driver);
    }
    void TearDown() override {
        xms_set_driver_call(nullptr);
        WindowsTest::TearDown();
    }

    // Opens `window`; at its first wait `look` runs, then `closing` closes it.
    void open(Window window, std::function<void()> look, std::vector<std::function<void()>> closing) {
        user.act(std::move(look));
        for (auto& action : closing) user.act(std::move(action));
        window();
    }
};

// The status window's lines, as the screen should show them while it is open.
struct StatusCase {
    const char* name;
    std::uint8_t xms_present;
    FakeXms answer;
    std::uint16_t earlier_total_kb;  // a successful query before, 0: none
    const char* extended;
};
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class StatusLines : public InfoWindowTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusLines, ShowMemoryAndFileNames) {
    const StatusCase& c = GetParam();
    if (c.earlier_total_kb != 0) {
        fake_xms = FakeXms{false, c.earlier_total_kb, c.earlier_total_kb};
        std::uint16_t largest = 0, total = 0;
        ASSERT_EQ(xms_query_free(largest, total), 0);
    }
    fake_xms = c.answer;
    e.xms_present = c.xms_present;
    std::uint32_t heap = 0;
    open(status_window,
         [&] {
             heap = platform::free_memory();
             EXPECT_TRUE(shows_text(54, 13, "STATUS WINDOW"));
             EXPECT_TRUE(shows_text(25, 30, "Base Free: " + std::to_string(heap)));
             EXPECT_TRUE(shows_text(25, 39, std::string("Extended : ") + c.extended));
             EXPECT_TRUE(shows_text(15, 55, "Tiles  : none"));
             EXPECT_TRUE(shows_text(15, 64, "Map    : DEFAULT.ZMP"));
             EXPECT_TRUE(shows_text(15, 73, "Objects: none"));
             EXPECT_TRUE(shows_text(15, 82, "Types  : none"));
         },
         {hand::key('x')});
    EXPECT_GT(heap, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    StatusWindow, StatusLines,
    ::testing::Values(StatusCase{"no_extended_memory", 0, {false, 3072, 3072}, 0, "0"},
                      StatusCase{"three_megabytes", 1, {false, 3072, 3072}, 0, "3145728"},
                      StatusCase{"largest_block_does_not_count", 1, {false, 2880, 64}, 0, "2949120"},
                      StatusCase{"total_above_16_bits_of_bytes", 1, {false, 65535, 65535}, 0, "67107840"},
                      StatusCase{"failed_query_uses_the_last_good_one", 1, {true, 0, 0}, 1000, "1024000"},
                      StatusCase{"failed_query_with_none_before", 1, {true, 0, 0}, 0, "0"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(InfoWindowTest, StatusShowsTheRecordedFileNames) {
    e.tile_file_name = "TILES.SPR";
    e.map_file_name = "ISLAND12.ZMP";
    e.object_file_name = "OBJECTS.SPR";
    e.type_file_name = "DEMO.TYP";
    open(status_window,
         [&] {
             EXPECT_TRUE(shows_text(15, 55, "Tiles  : TILES.SPR"));
             EXPECT_TRUE(shows_text(15, 64, "Map    : ISLAND12.ZMP"));
             EXPECT_TRUE(shows_text(15, 73, "Objects: OBJECTS.SPR"));
             EXPECT_TRUE(shows_text(15, 82, "Types  : DEMO.TYP"));
         },
         {hand::key('x')});
}

TEST_F(InfoWindowTest, HelpTextsShowTheWindowBetweenTheLetters) {
    const char* const lines[] = {
        "F1      Display this summary",
        "ESC     Abort file selection",
        "F5      Enter PICK mode",
        "F6      Enter PLOT mode",
        "F7      Enter MAP mode",
        "F10     Quit program",
        "S       Status Window",
        "O       Object Menu",
        "Cursor  Move cursor (file select)",
        "+ and - Change object",
        "N       Toggles numerical display",
        "G       Toggles grid lock",
    };
    set_text_background(9);  // would show in the window if the texts drew their ground
    set_text_mode(1);
    open(help_window,
         [&] {
             set_text_mode(0);
             EXPECT_TRUE(shows_text(73, 13, "HELP WINDOW"));
             for (int k = 0; k < 12; ++k) EXPECT_TRUE(shows_text(15, 25 + 9 * k, lines[k])) << lines[k];
             set_text_mode(2);
             int ground = 0, glyph = 0;
             for (int y = 12; y <= 133; ++y)
                 for (int x = 12; x <= 278; ++x) {
                     const std::uint8_t p = pixel(x, y);
                     ground += p == 9;
                     glyph += p == 252;
                 }
             EXPECT_EQ(ground, 0);
             EXPECT_GT(glyph, 0);
             EXPECT_EQ(pixel(14, 25), 254);  // face left of the key column
         },
         {hand::key('x')});
    EXPECT_EQ(kit_settings().text_mode, 2);
}

// How each window closes and what it leaves in last_key and the key queue.
struct CloseCase {
    const char* name;
    Window window;
    std::vector<std::function<void()>> closing;
    std::uint8_t last_key;
    int keys_left;  // characters still waiting afterwards
};
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class Closing : public InfoWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, PutsTheScreenBackAndHandsOverTheKey) {
    const CloseCase& c = GetParam();
    e.last_key = 77;
    // Palette entry 252 pulses in object mode; a window makes it white.
    const std::uint8_t dim[3] = {20, 21, 22};
    platform::load_dac_block(252, 1, dim);
    e.palette[252 * 3] = 20;
    const std::vector<std::uint8_t> before = screen();
    std::vector<bool> open_at_poll;
    std::vector<std::function<void()>> closing;
    for (const auto& action : c.closing)
        closing.push_back([&, action] {
            open_at_poll.push_back(pixel(12, 12) == 254 && pixel(11, 11) == 253);
            action();
        });
    open(
        c.window, [] {}, closing);

    EXPECT_TRUE(user.finished());  // nothing closed it early
    EXPECT_TRUE(screen_is(before));
    EXPECT_EQ(e.last_key, c.last_key);
    int left = 0;
    while (platform::key_pressed()) {
        platform::read_key();
        ++left;
    }
    EXPECT_EQ(left, c.keys_left);
    for (bool open : open_at_poll) EXPECT_TRUE(open);
    EXPECT_EQ(platform::dac()[252 * 3], 63);
    EXPECT_EQ(platform::dac()[252 * 3 + 1], 63);
    EXPECT_EQ(platform::dac()[252 * 3 + 2], 63);
    EXPECT_EQ(e.palette[252 * 3], 63);
    EXPECT_TRUE(platform::driver_pointer_visible());
}

std::vector<std::function<void()>> click() {
    // Held over several polls: the window stays until the button is let go.
    return {hand::buttons(1), hand::nothing(), hand::nothing(),
            hand::buttons(3), hand::nothing(), hand::buttons(0)};
}

INSTANTIATE_TEST_SUITE_P(
    InfoWindows, Closing,
    ::testing::Values(
        CloseCase{"status_plain_key", status_window, {hand::key('o')}, 'o', 0},
        // The loop goes on with the scan code at once.
        CloseCase{"status_extended_key", status_window, {hand::extended(platform::scan::f10)}, 0, 1},
        CloseCase{"status_click", status_window, click(), 77, 0},
        CloseCase{"status_right_button",
                  status_window,
                  {hand::buttons(2), hand::nothing(), hand::buttons(0)},
                  77,
                  0},
        CloseCase{"help_plain_key", help_window, {hand::key('S')}, 'S', 0},
        // The scan code goes with its 0; Delete's 83 is no "S" at the next look.
        CloseCase{"help_extended_key", help_window, {hand::extended(platform::scan::del)}, 0, 0},
        CloseCase{"help_click", help_window, click(), 77, 0}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace

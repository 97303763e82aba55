/*
 * Checks the display, timer and tone layer against the test backend. It covers the mode flags and
 * the 256-entry DAC at start, after the switch to graphics and after a reset, and how a DAC block
 * is written. It also checks that pauses, retraces and tones reach the backend's counters. Each
 * test starts from the PlatformTest fixture, and reset_platform(settings) shows which of this
 * state a reset wipes.
 */
#include "platform/display.h"

#include "platform/timer.h"
#include "platform/tone.h"
#include "support/platform_fixture.h"

namespace platform {
namespace {

using DisplayTest = PlatformTest;

// Reads palette entry index as three components from dac(), which holds consecutive red, green and
// blue bytes, so entry 5 is dac()[15] to dac()[17].
std::array<int, 3> entry(int index) { return {dac()[index * 3], dac()[index * 3 + 1], dac()[index * 3 + 2]}; }

TEST_F(DisplayTest, StartsInTextModeWithABlackDac) {
    EXPECT_EQ(video_mode(), VideoMode::text);
    EXPECT_FALSE(graphics_ever_shown());
    for (std::uint8_t component : dac()) ASSERT_EQ(component, 0);
}

TEST_F(DisplayTest, GraphicsModeClearsThePageAndLoadsTheDefaultPalette) {
    screen_page()[123] = 9;
    set_graphics_screen();
    EXPECT_EQ(video_mode(), VideoMode::graphics);
    EXPECT_TRUE(graphics_ever_shown());
    EXPECT_EQ(screen_page()[123], 0);
    struct Case {
        int index;
        std::array<int, 3> rgb;
    };
    const Case cases[] = {
        {0, {0, 0, 0}},     {1, {0, 0, 42}},     {6, {42, 21, 0}},   {7, {42, 42, 42}},  {8, {21, 21, 21}},
        {15, {63, 63, 63}}, {16, {0, 0, 0}},     {17, {5, 5, 5}},    {31, {63, 63, 63}}, {32, {0, 0, 63}},
        {36, {63, 0, 63}},  {40, {63, 0, 0}},    {44, {63, 63, 0}},  {48, {0, 63, 0}},   {52, {0, 63, 63}},
        {33, {16, 0, 63}},  {56, {31, 31, 63}},  {80, {45, 45, 63}}, {104, {0, 0, 28}},  {128, {14, 14, 28}},
        {176, {0, 0, 16}},  {247, {11, 12, 16}}, {248, {0, 0, 0}},   {255, {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(entry(c.index), c.rgb) << "entry " << c.index;
    // Entries 16 to 31 must rise strictly in red, so the ramp from 17's (5,5,5) to 31's (63,63,63)
    // has no flat or falling step.
    for (int k = 17; k < 32; ++k) EXPECT_GT(entry(k)[0], entry(k - 1)[0]) << "grey ramp at " << k;
}

TEST_F(DisplayTest, DacBlockLoadsSixBitComponentsWithinTheTable) {
    const std::uint8_t rgb[] = {63, 0, 10, 255, 64, 1};
    // Components keep only six bits: 255 reads back as 63 and 64 as 0, their low six bits.
    load_dac_block(254, 2, rgb);
    EXPECT_EQ(entry(254), (std::array<int, 3>{63, 0, 10}));
    EXPECT_EQ(entry(255), (std::array<int, 3>{63, 0, 1}));
    // Writing stops at entry 255, so only the first triple lands and nothing past the table is
    // touched.
    load_dac_block(255, 2, rgb);  // the second entry would lie past 255
    EXPECT_EQ(entry(255), (std::array<int, 3>{63, 0, 10}));
    // The entry before 0 is skipped but the block goes on, so entry 0 takes the second triple,
    // {255, 64, 1} cut to six bits.
    load_dac_block(-1, 2, rgb);
    EXPECT_EQ(entry(0), (std::array<int, 3>{63, 0, 1}));
}

TEST_F(DisplayTest, ResetReturnsToTextModeAndForgetsGraphics) {
    set_graphics_screen();
    screen_page()[5] = 1;
    reset_platform(settings);
    EXPECT_EQ(video_mode(), VideoMode::text);
    EXPECT_FALSE(graphics_ever_shown());
    EXPECT_EQ(screen_page()[5], 0);
    // Entry 15 was (63,63,63) in the graphics palette, so black here shows the reset cleared the
    // DAC too.
    EXPECT_EQ(entry(15), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(DisplayTest, PausesRetracesAndTonesGoToTheBackend) {
    pause_ms(0);
    pause_ms(15);
    pause_ms(65535);
    // A zero pause adds nothing to the backend clock, and the two nonzero pauses add up whole.
    EXPECT_EQ(backend.now_ms, 15u + 65535u);
    wait_retrace();
    EXPECT_EQ(backend.retraces, 1);
    tone_on(330);
    EXPECT_TRUE(backend.tone_playing);
    EXPECT_EQ(backend.tone_hertz, 330u);
    tone_off();
    EXPECT_FALSE(backend.tone_playing);
    tone_on(330);
    tone_off();
    // tones_sounded counts tone_on calls, not tones still playing: both were switched off, yet it
    // reads 2.
    EXPECT_EQ(tones_sounded(), 2);
    reset_platform(settings);
    EXPECT_EQ(tones_sounded(), 0);
}

}  // namespace
}  // namespace platform

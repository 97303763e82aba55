/*
 * Tests the kit's palette functions against the platform's emulated colour table and the test
 * backend's retrace counter and clock. A Palette holds three components for each of 256 entries.
 * set_rgb only edits such an array, while set_palette_range and the fades copy parts of it to the
 * table. The fades are checked for their end state and timing, and, through a backend that records
 * the table at each retrace, for their value at every step.
 */
#include "kit/palette.h"

#include "kit_fixture.h"
#include "platform/display.h"

namespace {
Palette filled(std::uint8_t value) {
    Palette p;
    p.fill(value);
    return p;
}
}  // namespace

TEST_F(KitTest, SetRgbTouchesOnlyTheArray) {
    Palette p = filled(0);
    const platform::Dac before = platform::dac();
    // Entry 10 occupies components 30 to 32, and the other 765 of the 768 components stay 0.
    set_rgb(10, 1, 2, 3, p);
    EXPECT_EQ(p[30], 1);
    EXPECT_EQ(p[31], 2);
    EXPECT_EQ(p[32], 3);
    EXPECT_EQ(std::count(p.begin(), p.end(), 0), 765);
    EXPECT_EQ(platform::dac(), before);
}

TEST_F(KitTest, SetPaletteRangeEitherOrder) {
    for (auto [first, last] : {std::pair{0, 15}, std::pair{15, 0}, std::pair{250, 255}}) {
        platform::load_dac_block(0, 256, filled(0).data());
        Palette p = filled(33);
        const int retraces = backend.retraces;
        set_palette_range(first, last, p);
        // A range is loaded in one call that waits for exactly one retrace.
        EXPECT_EQ(backend.retraces, retraces + 1);
        const int lo = std::min(first, last), hi = std::max(first, last);
        for (int i = 0; i < 256; ++i) EXPECT_EQ(platform::dac()[i * 3], i >= lo && i <= hi ? 33 : 0) << i;
    }
    // Entries past 255 do not exist and are not read.
    Palette p = filled(12);
    // Only entry 255 and below are set, so entry 255 receives the array's value and nothing beyond
    // the array is touched.
    set_palette_range(200, 4000, p);
    EXPECT_EQ(platform::dac()[255 * 3 + 2], 12);
}

TEST_F(KitTest, FadesReachTheirTargetsIn64Steps) {
    struct Case {
        const char* name;
        bool fade_in;
        std::uint8_t colour;
        std::uint8_t delay;
    };
    const Case cases[] = {
        {"out from 63", false, 63, 10},
        {"out from 1", false, 1, 0},
        {"in to 63", true, 63, 10},
        {"in to 1", true, 1, 3},
    };
    for (const Case& c : cases) {
        Palette p = filled(c.colour);
        // Entry 20 gets distinct components so a fade that mixed up channels would show.
        set_rgb(20, 63, 0, 31, p);
        Palette outside = filled(50);
        // Entries outside 16 to 31 are preset to 50 so the test can see that the fades leave them
        // alone.
        platform::load_dac_block(0, 256, outside.data());
        const int retraces = backend.retraces;
        const std::uint64_t start = backend.now_ms;
        if (c.fade_in)
            fade_in(16, 31, p, c.delay);
        else
            fade_out(16, 31, p, c.delay);
        EXPECT_EQ(backend.retraces - retraces, 64) << c.name;
        // Each step is a retrace (14 ms on the test clock) and the pause.
        EXPECT_EQ(backend.now_ms - start, 64u * (14 + c.delay)) << c.name;
        for (int i = 0; i < 256; ++i)
            for (int k = 0; k < 3; ++k) {
                const int expected = (i < 16 || i > 31) ? 50 : c.fade_in ? p[i * 3 + k] : 0;
                EXPECT_EQ(platform::dac()[i * 3 + k], expected) << c.name << " entry " << i;
            }
        // The fade reads the caller's palette without changing it.
        EXPECT_EQ(p, [&] {
            Palette q = filled(c.colour);
            set_rgb(20, 63, 0, 31, q);
            return q;
        }());
    }
}

// Each component moves one unit per step and stops at its target: the value
// shown after step k, seen at the retrace that starts step k + 1.
TEST_F(KitTest, FadeStepsAreLinear) {
    struct Watcher : platform::TestBackend {
        std::vector<int> seen;
        void wait_retrace() override {
            // Recording before the base wait_retrace means each sample is the value the previous
            // step left.
            seen.push_back(platform::dac()[0]);
            TestBackend::wait_retrace();
        }
    };
    struct Case {
        bool fade_in;
        std::uint8_t colour;
        int after_step[4][2];  // (step, value)
    };
    const Case cases[] = {
        {false, 1, {{1, 0}, {2, 0}, {30, 0}, {63, 0}}},
        {false, 63, {{1, 62}, {10, 53}, {62, 1}, {63, 0}}},
        {true, 63, {{1, 1}, {10, 10}, {62, 62}, {63, 63}}},
        {true, 5, {{1, 1}, {5, 5}, {6, 5}, {63, 5}}},
    };
    for (const Case& c : cases) {
        Watcher watcher;
        // The watcher replaces the fixture's backend only for the fade, and the fixture's backend
        // is restored before anything is asserted.
        platform::set_backend(&watcher);
        const Palette p = filled(c.colour);
        if (c.fade_in)
            fade_in(0, 0, p, 1);
        else
            fade_out(0, 0, p, 1);
        platform::set_backend(&backend);
        ASSERT_EQ(watcher.seen.size(), 64u);
        // seen[0] is the value before any step. A fade-in counts up one unit a step from 0 and
        // stops at the colour, so a target of 5 holds from step 5 to step 63.
        for (const auto& [step, value] : c.after_step)
            EXPECT_EQ(watcher.seen[step], value) << "step " << step;
        EXPECT_EQ(platform::dac()[0], c.fade_in ? c.colour : 0);
    }
}

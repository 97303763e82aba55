// Palette arrays, loading them into the display's colour registers, and fades
// in 64 steps in time with the vertical retrace.
#include "kit/palette.h"

#include <algorithm>
#include <utility>

#include "platform/display.h"
#include "platform/timer.h"

namespace {
// Each step moves a component by at most one, so components up to 64 finish within the fade.
constexpr int fade_steps = 64;

// Entries outside 0..255 do not exist; ranges are cut to them.
std::uint16_t entry(int index) { return static_cast<std::uint16_t>(std::clamp(index, 0, 255)); }
}  // namespace

void set_rgb(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue, Palette& palette) {
    // Each entry takes three bytes, red then green then blue, so entry 2 starts at byte 6.
    palette[index * 3] = red;
    palette[index * 3 + 1] = green;
    palette[index * 3 + 2] = blue;
}

void wait_retrace() { platform::wait_retrace(); }

void set_palette_range(std::uint16_t first, std::uint16_t last, const Palette& palette) {
    // The retrace wait comes before the range check, so even a call that loads nothing still
    // waits.
    if (last < first) std::swap(first, last);
    wait_retrace();
    if (first > 255) return;
    // The range is cut at 255, so first 250 and last 300 load six entries.
    last = std::min<std::uint16_t>(last, 255);
    platform::load_dac_block(first, last - first + 1, palette.data() + first * 3);
}

void fade_out(std::int16_t first, std::int16_t last, const Palette& palette, std::uint8_t delay) {
    Palette work = palette;
    // The load bounds are clamped separately from the loop, so first -5 and last 10 step and load
    // entries 0 to 10.
    const std::uint16_t lo = entry(first), hi = entry(last);
    for (int step = 0; step < fade_steps; ++step) {
        // Works on a copy, so the caller's palette is untouched; each step dims every nonzero
        // component by one.
        for (int i = first < 0 ? 0 : first; i <= last && i <= 255; ++i)
            for (int k = 0; k < 3; ++k)
                if (work[i * 3 + k] > 0) --work[i * 3 + k];
        set_palette_range(lo, hi, work);
        platform::pause_ms(delay);
    }
}

void fade_in(std::int16_t first, std::int16_t last, const Palette& palette, std::uint8_t delay) {
    Palette remainder = palette;
    Palette work = palette;
    for (int i = first < 0 ? 0 : first; i <= last && i <= 255; ++i)
        for (int k = 0; k < 3; ++k) work[i * 3 + k] = 0;
    const std::uint16_t lo = entry(first), hi = entry(last);
    for (int step = 0; step < fade_steps; ++step) {
        for (int i = first < 0 ? 0 : first; i <= last && i <= 255; ++i)
            for (int k = 0; k < 3; ++k)
                if (remainder[i * 3 + k] > 0) {
                    // remainder holds the steps each component still has to climb, so a target of
                    // 40 stops rising after 40 steps.
                    ++work[i * 3 + k];
                    --remainder[i * 3 + k];
                }
        set_palette_range(lo, hi, work);
        platform::pause_ms(delay);
    }
}

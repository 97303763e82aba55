#include "platform/display.h"

#include <algorithm>

#include "platform/service_reset.h"

namespace platform {
namespace {

std::array<std::uint8_t, page_size> page{};
Dac colours{};
VideoMode mode = VideoMode::text;
bool graphics_shown = false;

void set_entry(int index, int red, int green, int blue) {
    colours[index * 3] = static_cast<std::uint8_t>(red);
    colours[index * 3 + 1] = static_cast<std::uint8_t>(green);
    colours[index * 3 + 2] = static_cast<std::uint8_t>(blue);
}

// Five component levels from `low` to `high`, as the BIOS steps its hue circle.
std::array<int, 5> levels(int low, int high) {
    std::array<int, 5> result{};
    for (int k = 0; k < 5; ++k) result[k] = low + (k * (high - low) + (k > 0 ? 1 : 0)) / 4;
    result[4] = high;
    return result;
}

// 24 hues around the colour circle blue, magenta, red, yellow, green, cyan,
// four steps per edge, between the levels l[0] (weakest) and l[4] (full).
void load_hue_circle(int first, const std::array<int, 5>& l) {
    int index = first;
    for (int k = 0; k < 4; ++k) set_entry(index++, l[k], l[0], l[4]);  // blue to magenta
    for (int k = 4; k > 0; --k) set_entry(index++, l[4], l[0], l[k]);  // magenta to red
    for (int k = 0; k < 4; ++k) set_entry(index++, l[4], l[k], l[0]);  // red to yellow
    for (int k = 4; k > 0; --k) set_entry(index++, l[k], l[4], l[0]);  // yellow to green
    for (int k = 0; k < 4; ++k) set_entry(index++, l[0], l[4], l[k]);  // green to cyan
    for (int k = 4; k > 0; --k) set_entry(index++, l[0], l[k], l[4]);  // cyan to blue
}

// The palette the video BIOS loads with mode 13h: the 16 text colours, a
// ramp of 16 greys, nine 24-hue circles (three intensities at three
// saturations each) and 8 blacks.
void load_default_palette() {
    colours.fill(0);
    for (int i = 0; i < 16; ++i) {
        const int bright = (i & 8) ? 21 : 0;
        const int red = ((i & 4) ? 42 : 0) + bright;
        const int green = (i == 6) ? 21 : ((i & 2) ? 42 : 0) + bright;  // brown, not dark yellow
        const int blue = ((i & 1) ? 42 : 0) + bright;
        set_entry(i, red, green, blue);
    }
    // The grey ramp climbs in steps that widen towards white, so it looks even to the eye.
    int grey = 0;
    for (int k = 0; k < 16; ++k) {
        if (k == 1) grey = 5;
        if (k > 1) grey += 3 + (k > 6) + (k > 11) + (k > 13) + (k > 14);
        set_entry(16 + k, grey, grey, grey);
    }
    int first = 32;
    for (int high : {63, 28, 16}) {
        load_hue_circle(first, levels(0, high));
        load_hue_circle(first + 24, levels(high / 2, high));
        load_hue_circle(first + 48, levels(high * 5 / 7, high));
        first += 72;
    }
}

}  // namespace

std::uint8_t* screen_page() { return page.data(); }

VideoMode video_mode() { return mode; }

void set_graphics_screen() {
    page.fill(0);
    load_default_palette();
    mode = VideoMode::graphics;
    graphics_shown = true;
}

bool graphics_ever_shown() { return graphics_shown; }

const Dac& dac() { return colours; }

void load_dac_block(int first, int count, const std::uint8_t* rgb) {
    if (rgb == nullptr) return;
    for (int i = 0; i < count; ++i) {
        const int index = first + i;
        if (index < 0) continue;
        if (index > 255) break;
        for (int c = 0; c < 3; ++c) colours[index * 3 + c] = rgb[i * 3 + c] & 0x3F;
    }
}

void detail::reset_display() {
    page.fill(0);
    colours.fill(0);
    mode = VideoMode::text;
    graphics_shown = false;
}

void detail::enter_text_mode() { mode = VideoMode::text; }

void reset_platform(const PlatformSettings& settings) {
    detail::reset_display();
    detail::reset_text_screen();
    detail::reset_mouse_driver(settings.mouse_driver);
    detail::reset_keyboard();
    detail::reset_tone();
    detail::reset_memory(settings.heap_bytes);
    detail::reset_xms(settings.xms_driver, settings.xms_total_kb, settings.xms_largest_kb);
    detail::reset_files();
    detail::reset_process(settings.argument, settings.later_arguments);
    detail::reset_close_request();
    detail::reset_timer(settings.fast);
}

}  // namespace platform

#pragma once
// The screen's fixed areas and the interface colours, named once for every
// mode, dialog and window.
#include <cstdint>

// A rectangle of screen pixels, corners included.
struct ScreenRect {
    std::int16_t x1, y1, x2, y2;
    constexpr bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

constexpr ScreenRect whole_screen{0, 0, 319, 199};
constexpr ScreenRect top_bar_area{0, 0, 319, 7};
constexpr ScreenRect work_area{0, 8, 319, 167};  // the view between the two bars
constexpr ScreenRect bottom_bar_area{0, 168, 319, 199};

// The interface greys, kept out of every tile set's colours 0..251.
constexpr std::uint8_t ui_text_colour = 252;
constexpr std::uint8_t ui_light_grey = 253;
constexpr std::uint8_t ui_mid_grey = 254;
constexpr std::uint8_t ui_dark_grey = 255;

enum MouseArea : std::uint16_t {
    mouse_area_whole = 0,
    mouse_area_top_bar = 1,
    mouse_area_work = 2,
    mouse_area_bottom_bar = 3,
};

// The kit's clip rectangle := the area (the work area between operations).
void set_clip_to(const ScreenRect& area);

// Confines the mouse to the area; a number outside the enum changes nothing.
void set_mouse_area(MouseArea area);
// Entries 0 and 252..255 of the editor's palette array (the display is not touched).
void set_ui_greys();

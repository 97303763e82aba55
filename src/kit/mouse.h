#pragma once
// The mouse driver interface; horizontal coordinates are doubled going out
// and halved coming in, since the driver counts 640 columns in mode 13h.
#include <cstdint>

struct MouseState {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint16_t buttons = 0;
};

void mouse_init(bool& present, std::uint16_t& button_count);
void mouse_show();
void mouse_hide();
void mouse_read(std::int16_t& x, std::int16_t& y, std::uint16_t& buttons);
void mouse_read(MouseState& state);
void mouse_set_limits(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void mouse_set_position(std::int16_t x, std::int16_t y);

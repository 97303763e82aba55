// The mouse driver calls. The driver counts 640 columns in mode 13h, so
// columns are doubled on the way out and halved on the way in.
#include "kit/mouse.h"

#include "platform/mouse_driver.h"

namespace {
platform::MouseRegisters call(std::uint16_t function, std::uint16_t cx = 0, std::uint16_t dx = 0) {
    platform::MouseRegisters regs;
    regs.ax = function;
    regs.cx = cx;
    regs.dx = dx;
    platform::mouse_interrupt(regs);
    return regs;
}

std::uint16_t doubled(std::int16_t x) { return static_cast<std::uint16_t>(x * 2); }
}  // namespace

void mouse_init(bool& present, std::uint16_t& button_count) {
    const platform::MouseRegisters regs = call(0);
    present = regs.ax != 0;
    button_count = regs.bx;
}

void mouse_show() { call(1); }

void mouse_hide() { call(2); }

void mouse_read(std::int16_t& x, std::int16_t& y, std::uint16_t& buttons) {
    const platform::MouseRegisters regs = call(3);
    x = static_cast<std::int16_t>(regs.cx >> 1);
    y = static_cast<std::int16_t>(regs.dx);
    buttons = regs.bx;
}

void mouse_read(MouseState& state) { mouse_read(state.x, state.y, state.buttons); }

void mouse_set_limits(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    call(7, doubled(x1), doubled(x2));
    call(8, static_cast<std::uint16_t>(y1), static_cast<std::uint16_t>(y2));
}

void mouse_set_position(std::int16_t x, std::int16_t y) {
    call(4, doubled(x), static_cast<std::uint16_t>(y));
}

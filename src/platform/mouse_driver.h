#pragma once
// The resident mouse driver (interrupt 33h) as the kit sees it: horizontal
// positions in the driver's virtual 640-wide range, vertical in pixels.
#include <cstdint>

namespace platform {

struct MouseRegisters {
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

// Raises "interrupt 33h" with the registers; results come back in them.
// Functions used: 0 reset, 1 show, 2 hide, 3 read, 4 set position,
// 7 horizontal limits, 8 vertical limits. Without a driver nothing changes.
void mouse_interrupt(MouseRegisters& regs);

// Backend side: where the host pointer is (320 x 200 pixels) and which
// buttons are down (bit 0 left, bit 1 right, bit 2 middle). The driver
// confines the position to its limits.
void driver_set_host_pointer(int x, int y, std::uint16_t buttons);
// The pointer as the driver now holds it, in 320 x 200 pixels.
int driver_pointer_x();
int driver_pointer_y();
std::uint16_t driver_buttons();
bool driver_pointer_visible();  // show counter is at 0 (shown)
bool driver_installed();

}  // namespace platform

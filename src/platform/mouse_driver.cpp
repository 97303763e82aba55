/*
 * Emulates an interrupt 33h mouse driver over one shared Driver state. The backend reports the
 * host pointer and buttons, mouse_interrupt answers the program's register calls, and the query
 * functions read the result back. The driver position is the host position clamped to the limits
 * and is recomputed by confine. So narrowing the limits pulls the pointer in, and widening them
 * lets it go back.
 */
#include "platform/mouse_driver.h"

#include <algorithm>
#include <utility>

#include "platform/backend.h"
#include "platform/close_request.h"
#include "platform/service_reset.h"

namespace platform {
namespace {

// The driver's own coordinates: 640 units across, 200 down.
constexpr int driver_width = 640;
constexpr int driver_height = 200;

struct Driver {
    bool installed = true;
    // Horizontal values are driver units, twice the 320-pixel picture: host x 100 is stored as 200
    // and read back as 100.
    int x = driver_width / 2, y = driver_height / 2;
    int host_x = driver_width / 2, host_y = driver_height / 2;  // where the host pointer is
    std::uint16_t buttons = 0;
    // Starts at -1, hidden; show raises it no higher than 0 but each hide lowers it, so after two
    // hides two shows are needed.
    int show_count = -1;  // 0 means shown
    int min_x = 0, max_x = driver_width - 1;
    int min_y = 0, max_y = driver_height - 1;
};

Driver driver;

// The limits confine the host pointer, as they would a real one.
void confine() {
    driver.x = std::clamp(driver.host_x, driver.min_x, driver.max_x);
    driver.y = std::clamp(driver.host_y, driver.min_y, driver.max_y);
}

void set_range(std::uint16_t low_register, std::uint16_t high_register, int size, int& low, int& high) {
    // Registers are read as signed 16-bit, so 0xFFFF becomes -1 and clamps to 0; limits given high
    // first are swapped.
    int a = std::clamp<int>(static_cast<std::int16_t>(low_register), 0, size - 1);
    int b = std::clamp<int>(static_cast<std::int16_t>(high_register), 0, size - 1);
    if (a > b) std::swap(a, b);
    low = a;
    high = b;
}

void report_move() { backend().pointer_moved(driver.x / 2, driver.y); }

void reset_driver_state() {
    // Function 0 resets everything except whether a driver is installed and which buttons are
    // held, since both come from the host.
    const bool installed = driver.installed;
    const std::uint16_t buttons = driver.buttons;
    driver = Driver{};
    driver.installed = installed;
    driver.buttons = buttons;
}

}  // namespace

void detail::reset_mouse_driver(bool installed) {
    driver = Driver{};
    driver.installed = installed;
}

void mouse_interrupt(MouseRegisters& regs) {
    if (!driver.installed) {
        // Nobody answers the interrupt; a read still lets time pass for the user.
        if (regs.ax == 3) {
            backend().poll();
            end_run_if_forced();
        }
        return;
    }
    switch (regs.ax) {
    case 0:
        reset_driver_state();
        // AX 0xFFFF reports the driver present, and BX its two buttons.
        regs.ax = 0xFFFF;
        regs.bx = 2;
        break;
    case 1:
        if (driver.show_count < 0) ++driver.show_count;
        break;
    case 2: --driver.show_count; break;
    case 3:
        backend().poll();
        end_run_if_forced();
        regs.cx = static_cast<std::uint16_t>(driver.x);
        regs.dx = static_cast<std::uint16_t>(driver.y);
        regs.bx = driver.buttons;
        break;
    case 4:
        driver.host_x = std::clamp<int>(static_cast<std::int16_t>(regs.cx), 0, driver_width - 1);
        driver.host_y = std::clamp<int>(static_cast<std::int16_t>(regs.dx), 0, driver_height - 1);
        confine();
        report_move();
        break;
    case 7:
        set_range(regs.cx, regs.dx, driver_width, driver.min_x, driver.max_x);
        confine();
        report_move();
        break;
    case 8:
        set_range(regs.cx, regs.dx, driver_height, driver.min_y, driver.max_y);
        confine();
        report_move();
        break;
    default: break;
    }
}

void driver_set_host_pointer(int x, int y, std::uint16_t buttons) {
    // Clamping to 0..319 before doubling keeps the stored x within 0..638.
    driver.host_x = std::clamp(x, 0, driver_width / 2 - 1) * 2;
    driver.host_y = std::clamp(y, 0, driver_height - 1);
    driver.buttons = buttons;
    confine();
}

int driver_pointer_x() { return driver.x / 2; }
int driver_pointer_y() { return driver.y; }
std::uint16_t driver_buttons() { return driver.buttons; }
bool driver_pointer_visible() { return driver.installed && driver.show_count == 0; }
bool driver_installed() { return driver.installed; }

}  // namespace platform

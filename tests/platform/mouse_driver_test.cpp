/*
 * Drives the mouse driver through mouse_interrupt, with a function number in ax and arguments in
 * cx and dx, as call does. It checks the registers the driver hands back and the pointer state it
 * keeps. Driver x runs at twice the host pointer's x: host x 319 reads as 638. Limit and
 * set-position calls warp the host pointer, and each function-3 read polls the backend once.
 * NoMouseDriverTest turns the driver off, so registers come back untouched.
 */
#include "platform/mouse_driver.h"

#include "support/platform_fixture.h"

namespace platform {
namespace {

class MouseDriverTest : public PlatformTest {
protected:
    // Fields not set here keep their MouseRegisters defaults; the returned copy holds what the
    // driver wrote.
    static MouseRegisters call(std::uint16_t function, std::uint16_t cx = 0, std::uint16_t dx = 0) {
        MouseRegisters regs;
        regs.ax = function;
        regs.cx = cx;
        regs.dx = dx;
        mouse_interrupt(regs);
        return regs;
    }
    // Function 0 resets; ax 0xFFFF and bx 2 are the answers expected from an installed driver.
    void reset_driver() {
        const MouseRegisters regs = call(0);
        ASSERT_EQ(regs.ax, 0xFFFF);
        ASSERT_EQ(regs.bx, 2);
    }
    static MouseRegisters read() { return call(3); }
};

TEST_F(MouseDriverTest, ResetHidesAndCentresThePointerWithFullLimits) {
    call(1);
    driver_set_host_pointer(10, 10, 0);
    call(7, 100, 200);
    reset_driver();
    EXPECT_FALSE(driver_pointer_visible());
    const MouseRegisters regs = read();
    // After a reset the pointer sits at (320, 100), and the limits span the whole screen, so host
    // 319,199 reads as 638,199.
    EXPECT_EQ(regs.cx, 320);
    EXPECT_EQ(regs.dx, 100);
    driver_set_host_pointer(319, 199, 0);
    EXPECT_EQ(read().cx, 638);
    EXPECT_EQ(read().dx, 199);
}

TEST_F(MouseDriverTest, ShowCounterStopsAtZeroAndCountsHides) {
    reset_driver();
    call(1);
    EXPECT_TRUE(driver_pointer_visible());
    call(1);  // a second show does not bank a hide
    call(2);
    EXPECT_FALSE(driver_pointer_visible());
    // The counter now sits two below visible, so the show that follows leaves the pointer hidden
    // and only the second shows it.
    call(2);
    call(1);
    EXPECT_FALSE(driver_pointer_visible());
    call(1);
    EXPECT_TRUE(driver_pointer_visible());
}

TEST_F(MouseDriverTest, EveryReadIsOnePollAndSeesWhatThePollSet) {
    reset_driver();
    backend.on_poll = [](TestBackend& b) { driver_set_host_pointer(static_cast<int>(b.polls), 50, 1); };
    MouseRegisters regs = read();
    EXPECT_EQ(backend.polls, 1u);
    // The first poll set host x to 1, which reads as cx 2.
    EXPECT_EQ(regs.cx, 2);
    EXPECT_EQ(regs.dx, 50);
    EXPECT_EQ(regs.bx, 1);
    regs = read();
    EXPECT_EQ(backend.polls, 2u);
    EXPECT_EQ(regs.cx, 4);
}

TEST_F(MouseDriverTest, LimitsConfineTheHostPointerAndRememberWhereItIs) {
    reset_driver();
    driver_set_host_pointer(300, 190, 0);
    // The x limits 0 to 200 in driver units clamp host x 300 to 100, the y limits 8 to 167 clamp
    // 190 to 167, and the host pointer is warped there.
    call(7, 0, 2 * 100);
    call(8, 8, 167);
    EXPECT_EQ(driver_pointer_x(), 100);
    EXPECT_EQ(driver_pointer_y(), 167);
    EXPECT_EQ(backend.warp_x, 100);
    EXPECT_EQ(backend.warp_y, 167);
    // Widening the limits again gives back the host position, not the clamped one.
    call(7, 0, 639);
    call(8, 0, 199);
    EXPECT_EQ(driver_pointer_x(), 300);
    EXPECT_EQ(driver_pointer_y(), 190);
    // Each of the four limit calls warped the pointer once.
    EXPECT_EQ(backend.warps, 4);
}

TEST_F(MouseDriverTest, LimitsGivenBackwardsAreSwapped) {
    reset_driver();
    driver_set_host_pointer(0, 0, 0);
    // Limits 638 to 320 are taken as 320 to 638, so host x 0 reads as 320; the y limits 167 to 8
    // likewise put y at 8.
    call(7, 638, 320);
    call(8, 167, 8);
    EXPECT_EQ(read().cx, 320);
    EXPECT_EQ(read().dx, 8);
}

TEST_F(MouseDriverTest, SetPositionReplacesTheHostPositionAndIsClamped) {
    reset_driver();
    // 320 in driver units is host x 160.
    call(4, 2 * 160, 100);
    EXPECT_EQ(read().cx, 320);
    EXPECT_EQ(backend.warp_x, 160);
    EXPECT_EQ(backend.warp_y, 100);
    call(7, 0, 200);
    EXPECT_EQ(driver_pointer_x(), 100);
    call(7, 0, 639);
    EXPECT_EQ(driver_pointer_x(), 160);  // the position set, not an older host one
    call(4, 0xFFFF, 500);                // -1 and past the bottom
    // 0xFFFF is taken as -1 and clamped to 0, and y 500 is clamped to 199.
    EXPECT_EQ(read().cx, 0);
    EXPECT_EQ(read().dx, 199);
}

TEST_F(MouseDriverTest, ButtonsPassThroughUnchanged) {
    reset_driver();
    for (std::uint16_t buttons : {0, 1, 2, 3, 4}) {
        driver_set_host_pointer(5, 5, buttons);
        EXPECT_EQ(read().bx, buttons);
    }
}

class NoMouseDriverTest : public MouseDriverTest {
protected:
    NoMouseDriverTest() { settings.mouse_driver = false; }
};

TEST_F(NoMouseDriverTest, NothingAnswersTheInterrupt) {
    EXPECT_FALSE(driver_installed());
    // Without a driver, ax stays 0 after function 0, and function 3 leaves ax, cx and dx as they
    // went in.
    EXPECT_EQ(call(0).ax, 0);
    MouseRegisters regs = call(3, 11, 12);
    EXPECT_EQ(regs.ax, 3);
    EXPECT_EQ(regs.cx, 11);
    EXPECT_EQ(regs.dx, 12);
    call(1);
    EXPECT_FALSE(driver_pointer_visible());
}

}  // namespace
}  // namespace platform

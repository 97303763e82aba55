/*
 * Drives the kit's mouse functions against the platform's emulated mouse driver, which the tests
 * also call directly through mouse_interrupt with register values. The driver's columns run twice
 * as wide as the kit's 320, so the tests check halving on reading and doubling on writing. They
 * also cover clamping to set limits, the show/hide counter, and mouse_init with no driver present.
 */
#include "kit/mouse.h"

#include "kit_fixture.h"
#include "platform/mouse_driver.h"

namespace {
void driver_call(std::uint16_t ax, std::uint16_t cx = 0, std::uint16_t dx = 0) {
    platform::MouseRegisters r;
    r.ax = ax;
    r.cx = cx;
    r.dx = dx;
    platform::mouse_interrupt(r);
}
}  // namespace

TEST_F(KitTest, MouseColumnsAreHalvedComingIn) {
    bool present = false;
    std::uint16_t buttons = 0;
    mouse_init(present, buttons);
    ASSERT_TRUE(present);
    EXPECT_EQ(buttons, 2);
    struct Case {
        std::uint16_t driver_x;
        std::int16_t x;
    };
    // Halving drops the low bit: 639 and 638 both give 319, 1 gives 0 and 321 gives 160, while y
    // passes through unchanged.
    for (const Case& c : {Case{639, 319}, Case{638, 319}, Case{0, 0}, Case{1, 0}, Case{321, 160}}) {
        // Function 4 sets the driver's position from cx and dx.
        driver_call(4, c.driver_x, 77);
        MouseState m;
        mouse_read(m);
        EXPECT_EQ(m.x, c.x) << c.driver_x;
        EXPECT_EQ(m.y, 77);
    }
    platform::driver_set_host_pointer(10, 20, 3);
    std::int16_t x = 0, y = 0;
    std::uint16_t b = 0;
    mouse_read(x, y, b);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(b, 3);
}

TEST_F(KitTest, MouseColumnsAreDoubledGoingOut) {
    bool present = false;
    std::uint16_t buttons = 0;
    mouse_init(present, buttons);
    mouse_set_position(160, 100);
    platform::MouseRegisters r;
    // Function 3 returns the driver's position in cx and dx, so column 160 reads back as 320.
    r.ax = 3;
    platform::mouse_interrupt(r);
    EXPECT_EQ(r.cx, 320);
    EXPECT_EQ(r.dx, 100);
    mouse_set_limits(0, 8, 319, 167);
    // Limits are given in kit columns: the host pointer at (319, 199) is held to row 167 and
    // reported as column 638.
    platform::driver_set_host_pointer(319, 199, 0);
    r = {};
    r.ax = 3;
    platform::mouse_interrupt(r);
    EXPECT_EQ(r.cx, 638);
    EXPECT_EQ(r.dx, 167);
    platform::driver_set_host_pointer(0, 0, 0);
    MouseState m;
    mouse_read(m);
    EXPECT_EQ(m.x, 0);
    EXPECT_EQ(m.y, 8);
    mouse_set_limits(100, 50, 120, 60);
    platform::driver_set_host_pointer(0, 0, 0);
    mouse_read(m);
    EXPECT_EQ(m.x, 100);
    EXPECT_EQ(m.y, 50);
}

TEST_F(KitTest, MouseShowHideCount) {
    bool present = false;
    std::uint16_t buttons = 0;
    mouse_init(present, buttons);
    // The pointer starts hidden and shows only once calls to mouse_show outnumber calls to
    // mouse_hide, so after two hides a single show is not enough.
    EXPECT_FALSE(platform::driver_pointer_visible());
    mouse_show();
    EXPECT_TRUE(platform::driver_pointer_visible());
    mouse_hide();
    mouse_hide();
    mouse_show();
    EXPECT_FALSE(platform::driver_pointer_visible());
    mouse_show();
    EXPECT_TRUE(platform::driver_pointer_visible());
}

class NoMouseTest : public KitTest {
public:
    // Set in the constructor so the value is in place before the fixture's SetUp runs.
    NoMouseTest() { settings.mouse_driver = false; }
};

TEST_F(NoMouseTest, InitReportsNoDriver) {
    // present starts true so the test can see mouse_init clear it.
    bool present = true;
    std::uint16_t buttons = 9;
    mouse_init(present, buttons);
    EXPECT_FALSE(present);
}

#pragma once
// An editor in PLOT mode over a small map of solid tiles, with a few object
// images drawn by the test, and a mouse that follows a list of readings.
#include <cstdint>
#include <deque>

#include "modes/modes_fixture.h"

#include "kit/page.h"
#include "support/scripted_user.h"

struct MouseReading {
    int x, y;
    std::uint16_t buttons;
};

class ObjectsTest : public ModesTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Image n: a w x h Block of colour `colour` with a transparent (0) pixel in its top-left corner.
    void load_image(int n, int width, int height, std::uint8_t colour);
    // Each poll takes the next reading; the last one stays.
    void mouse_sequence(std::deque<MouseReading> readings);
    // A page of its own with a distinct byte at every pixel of the work area.
    static void paint_picture(Page page);
    // A copy of a page, freed with the fixture (at most four per test).
    Page snapshot(Page page);

    ScriptedUser user;
    OwnedPage snapshots_[4];
    int snapshot_count_ = 0;
};

/*
 * Prepares the object-mode fixture on top of the modes fixture: solid tiles, a map whose cells
 * vary, and backend polls that advance a scripted user. Tests draw their own object images, queue
 * mouse readings that the user applies one per poll, paint a patterned page and copy pages into
 * fixture-owned snapshots. TearDown releases the sprites and the snapshot pages and clears the
 * object mode before the base teardown runs.
 */
#include "objects/objects_fixture.h"

#include <cstring>
#include <limits>

#include "kit/block.h"
#include "modes/mode_switch.h"
#include "objects/sprite_overlay.h"
#include "platform/mouse_driver.h"

void ObjectsTest::SetUp() {
    ModesTest::SetUp();
    load_solid_tiles(10);
    // A map whose cells differ, so a view at another place shows another picture.
    for (int r = 1; r <= 200; ++r)
        for (int c = 1; c <= 320; ++c) e.map.cell(c, r) = static_cast<std::uint8_t>((c + 3 * r) % 10 + 1);
    // The cells are filled over 320 x 200 before the map reports 64 x 40, so any view of the map
    // finds varied cells.
    e.map.width = 64;
    e.map.height = 40;
    // Each backend poll lets the scripted user act once, which is how mouse_sequence steps through
    // its readings.
    backend.on_poll = [this](platform::TestBackend&) { user.poll(); };
}

void ObjectsTest::TearDown() {
    release_sprites();
    // Every snapshot slot is passed to free_page, including slots that a test left unused.
    for (OwnedPage& p : snapshots_) free_page(p);
    e.object_mode = 0;
    ModesTest::TearDown();
}

void ObjectsTest::load_image(int n, int width, int height, std::uint8_t colour) {
    Block& slot = e.object_sprites.slot(n);
    free_block(slot);
    slot = solid_block(width, height, colour);
    // Pixel 0 is the top-left corner; a 0 there gives every test image one transparent pixel.
    block_pixels(slot)[0] = 0;
}

void ObjectsTest::mouse_sequence(std::deque<MouseReading> readings) {
    user = ScriptedUser{};
    user.limit = std::numeric_limits<std::uint64_t>::max();  // the last reading stays for good
    const MouseReading first = readings.front();
    // The first reading is applied at once, so the pointer is already in place before the first
    // poll.
    platform::driver_set_host_pointer(first.x, first.y, first.buttons);
    for (const MouseReading m : readings)
        user.act([m] { platform::driver_set_host_pointer(m.x, m.y, m.buttons); });
}

void ObjectsTest::paint_picture(Page page) {
    for (int y = 0; y < page_height; ++y)
        for (int x = 0; x < page_width; ++x)
            page[y * page_width + x] = static_cast<std::uint8_t>((x * 7 + y * 13) % 200 + 20);
}

Page ObjectsTest::snapshot(Page page) {
    OwnedPage& copy = snapshots_[snapshot_count_++];
    // A page is allocated only the first time its slot is used.
    if (copy == nullptr) alloc_page(copy);
    std::memcpy(copy, page, page_bytes);
    return copy;
}

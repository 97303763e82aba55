/*
 * Builds a fresh editor for each modes test and takes it down again. SetUp brings up the platform,
 * the kit, the mouse with a visible pointer, VGA mode, the editor state and the work and backdrop
 * pages; TearDown releases these. The helpers draw solid tiles, place the pointer, and read
 * pixels, text and grid cells back from the current screen page. Grid cell (column, row) starts at
 * x = 16 * column - 16 and y = 16 * row - 8, so row 1 begins just under the 8-pixel top bar.
 */
#include "modes/modes_fixture.h"

#include <cstring>

#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/sprite_file.h"
#include "kit/text.h"
#include "platform/mouse_driver.h"
#include "xms/screen_buffers.h"
#include "xms/xms.h"

void ModesTest::SetUp() {
    PlatformTest::SetUp();
    init_kit();
    bool present = false;
    std::uint16_t buttons = 0;
    mouse_init(present, buttons);
    mouse_show();  // the driver starts with the pointer hidden
    set_vga_mode();
    init_editor_state();
    // Tests start without extended memory and with no loop delay; use_xms and HeldPause change
    // these.
    e.xms_present = 0;
    e.loop_delay = 0;
    alloc_page(e.work_page);
    alloc_page(e.backdrop_page);
    // Clips to the work area, rows 8 to 167.
    set_clip(0, 8, 319, 167);
}

void ModesTest::TearDown() {
    free_block(e.scratch_block);
    free_sprite_table(e.tile_sprites);
    free_sprite_table(e.object_sprites);
    free_page(e.work_page);
    free_page(e.backdrop_page);
    release_cell_buffer();
    // Screen buffers exist only if use_xms(true) ran.
    if (xms_on) release_screen_buffers();
    e.xms_present = 0;
    // Leaves mode_none, so no mode counts as shown when the next test begins.
    e.mode = mode_none;
    PlatformTest::TearDown();
}

void ModesTest::use_xms(bool on) {
    if (on) {
        xms_init_driver();
        // setup_screen_buffers reports whether the buffers were obtained, and the assertion stops
        // the test if they were not.
        editor().xms_present = setup_screen_buffers() ? 1 : 0;
        xms_on = true;
        ASSERT_EQ(e.xms_present, 1);
    } else {
        e.xms_present = 0;
    }
}

Block ModesTest::solid_block(int width, int height, std::uint8_t colour) {
    Block block = new_block(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
    // The width is widened to size_t before the multiplication.
    std::memset(block_pixels(block), colour, static_cast<std::size_t>(width) * height);
    return block;
}

void ModesTest::load_solid_tiles(int count) {
    for (int t = 1; t <= count; ++t)
        e.tile_sprites.slot(t) = solid_block(16, 16, static_cast<std::uint8_t>(t));
}

void ModesTest::point(int x, int y, std::uint16_t buttons) {
    platform::driver_set_host_pointer(x, y, buttons);
    // Also sets e.mouse, so code reading the last stored state sees this position without a
    // mouse_read.
    e.mouse = MouseState{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), buttons};
}

std::uint8_t ModesTest::pixel(int x, int y) { return screen_page()[y * page_width + x]; }

bool ModesTest::shows_text(int x, int y, std::string_view text) {
    // Drawn again on a page of its own, under the whole-page clip.
    OwnedPage reference;
    alloc_page(reference);
    // The reference starts as a copy of the screen and differs only where draw_text changes a
    // pixel, so equality means the text is already shown.
    std::memcpy(reference, screen_page(), page_bytes);
    const Page page = current_page();
    const ClipRect clip = kit_settings().clip;
    set_page(reference);
    set_clip(0, 0, 319, 199);
    draw_text(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), text);
    // The caller's page and clip are put back before the comparison.
    set_page(page);
    set_clip(static_cast<std::int16_t>(clip.x1), static_cast<std::int16_t>(clip.y1),
             static_cast<std::int16_t>(clip.x2), static_cast<std::int16_t>(clip.y2));
    const bool same = std::memcmp(reference, screen_page(), page_bytes) == 0;
    free_page(reference);
    return same;
}

bool ModesTest::cell_solid(int column, int row, std::uint8_t colour, bool rim_too) {
    const int x0 = 16 * column - 16, y0 = 16 * row - 8;
    // An edge of 1 skips the one-pixel rim where PICK draws its outline.
    const int edge = rim_too ? 0 : 1;
    for (int y = y0 + edge; y < y0 + 16 - edge; ++y)
        for (int x = x0 + edge; x < x0 + 16 - edge; ++x)
            if (pixel(x, y) != colour) return false;
    return true;
}

// Checks all four 16-pixel edges of the cell.
bool ModesTest::cell_outlined(int column, int row, std::uint8_t colour) {
    const int x0 = 16 * column - 16, y0 = 16 * row - 8;
    for (int k = 0; k < 16; ++k) {
        if (pixel(x0 + k, y0) != colour || pixel(x0 + k, y0 + 15) != colour) return false;
        if (pixel(x0, y0 + k) != colour || pixel(x0 + 15, y0 + k) != colour) return false;
    }
    return true;
}

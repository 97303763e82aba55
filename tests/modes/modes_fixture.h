#pragma once
// An editor on a fresh platform: graphics mode, mouse, the two pages, and a
// small tile set drawn by the test (tile t is one solid colour, t).
#include <cstdint>
#include <string_view>

#include "support/platform_fixture.h"

#include "editor/editor_state.h"
#include "kit/block.h"

class ModesTest : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Switches extended memory on (three screen buffers) or off.
    void use_xms(bool on);
    // Tiles 1..count, each 16 x 16 of its own number as colour.
    void load_solid_tiles(int count);
    static Block solid_block(int width, int height, std::uint8_t colour);

    // The pointer as the driver and as the last read see it.
    void point(int x, int y, std::uint16_t buttons);
    static std::uint8_t pixel(int x, int y);
    // True when `text` in the current text colours is what the screen shows at (x, y).
    static bool shows_text(int x, int y, std::string_view text);
    // True when grid cell (column, row) is solid `colour`; without `rim_too` its outline row is not looked
    // at.
    static bool cell_solid(int column, int row, std::uint8_t colour, bool rim_too = true);
    static bool cell_outlined(int column, int row, std::uint8_t colour);

    EditorState& e = editor();
    bool xms_on = false;
};

// Allocations a user's file or action can drive refuse the action when the
// heap cannot hold them: a beep, "NOT ENOUGH MEMORY" in a message window, and
// the editor lives on with nothing lost (where they used to end the run with
// "Runtime error 203").
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/headless_run.h"
#include "editor/memory_reserve.h"
#include "files/files_fixture.h"
#include "kit/sprite_file.h"
#include "tools/help_window.h"
#include "modes/pick_mode.h"
#include "files/load_save.h"
#include "formats/map_format.h"
#include "formats/sprite_format.h"
#include "kit/page.h"
#include "kit/shapes.h"
#include "modes/mode_switch.h"
#include "objects/sprite_overlay.h"
#include "platform/memory.h"
#include "platform/mouse_driver.h"
#include "tools/drawing_editor.h"
#include "tools/drawing_tools.h"

namespace {

// Images 250 pixels wide, 250 rows high but for the last, whose Blocks take
// about `bytes` of the heap together.
std::vector<std::optional<formats::Image>> images_taking(long bytes) {
    std::vector<std::optional<formats::Image>> images;
    while (bytes > 4 + 250) {
        const int rows = static_cast<int>(std::min<long>(250, (bytes - 4) / 250));
        images.push_back(formats::Image{250, static_cast<std::uint16_t>(rows),
                                        std::vector<std::uint8_t>(std::size_t(250) * rows, 3)});
        bytes -= 4 + 250L * rows;
    }
    return images;
}

class OutOfMemory : public FilesTest {
protected:
    void TearDown() override {
        give_back();
        FilesTest::TearDown();
    }
    // Takes from the heap until only `left` bytes stay free (the rest of the
    // program, say a large sprite set, holding them).
    void leave_free(std::uint32_t left) {
        if (taken.empty()) free_before_taking = platform::free_memory();
        while (platform::free_memory() > left) {
            const auto size =
                std::min<std::size_t>(platform::largest_allocation, platform::free_memory() - left);
            taken.push_back(platform::allocate(size));
        }
    }
    // Everything taken goes back; then the heap must be as it was before the
    // taking, or the refused action kept something.
    void give_back() {
        if (taken.empty()) return;
        taken.clear();
        EXPECT_EQ(platform::free_memory(), free_before_taking) << "memory was not given back";
    }
    // The message window's light edge, where nothing else draws in these tests.
    static bool message_shown() { return pixel(106, 96) == 253 && pixel(214, 112) == 255; }
    void dismiss_message() {
        user.until(message_shown);
        user.press(160, 100, 1);
        user.skip(2);
        user.press(160, 100, 0);
    }
    std::vector<std::uint8_t> screen_copy() const { return {screen_page(), screen_page() + page_bytes}; }
    std::vector<std::uint8_t> cells() const { return {e.map.cells, e.map.cells + map_cell_bytes}; }

    std::uint32_t free_before_taking = 0;
    std::vector<platform::HeapBlock> taken;
};

// Without extended memory MAP mode keeps the screen under the overview, up
// to 322 x 202 bytes, on the heap.
TEST_F(OutOfMemory, MapModeWithoutRoomForTheOverviewIsRefusedAndTheViewStays) {
    load_solid_tiles(3);
    e.map.width = map_max_width;
    e.map.height = map_max_height;
    for (std::uint8_t view : {mode_pick, mode_plot}) {
        set_mode(view);
        const std::vector<std::uint8_t> before = screen_copy();
        const std::uint16_t overview_x = e.overview_x;
        leave_free(60000);
        const int tones = backend.tones_started;
        dismiss_message();
        EXPECT_NO_THROW(set_mode(mode_map));
        EXPECT_TRUE(user.finished());
        EXPECT_EQ(e.mode, view);
        EXPECT_EQ(backend.tones_started, tones + 1);
        EXPECT_TRUE(screen_copy() == before) << "the message window was not taken away";
        EXPECT_EQ(e.overview_x, overview_x);
        EXPECT_EQ(e.scratch_block, nullptr);
        EXPECT_EQ(platform::free_memory(), 60000u);
        EXPECT_TRUE(platform::driver_pointer_visible());
        give_back();
    }
    // With room again the overview comes up.
    set_mode(mode_map);
    EXPECT_EQ(e.mode, mode_map);
    set_mode(mode_plot);
}

TEST_F(OutOfMemory, AViewAskedForAfreshWithoutRoomForMapIsDrawnAsPlot) {
    load_solid_tiles(3);
    e.map.width = map_max_width;
    e.map.height = map_max_height;
    set_mode(mode_plot);
    e.mode = mode_none;  // as a command does when it wants the view redrawn
    leave_free(1000);
    dismiss_message();
    EXPECT_NO_THROW(set_mode(mode_map));
    EXPECT_EQ(e.mode, mode_plot);
    EXPECT_EQ(backend.tones_started, 1);
}

// The drawing editor's flood fill keeps its work list on the heap; a fill
// that needs more than is free (this one about 32000 entries) finishes all the
// same and gives it all back.
TEST_F(OutOfMemory, FloodFillOnAFullHeapFinishes) {
    const auto maze = [] {
        set_page(editor().work_page);
        set_clip(0, 0, 319, 199);
        // Comb teeth from alternate sides: every tooth is a span of its own.
        for (int y = 0; y < page_height; ++y)
            for (int x = 0; x < page_width; ++x)
                editor().work_page[y * page_width + x] =
                    (x % 2 == 1 && (x % 4 == 1 ? y > 0 : y < 199)) ? 9 : 1;
        set_colour(5);
    };
    maze();
    const std::vector<std::uint8_t> before(e.work_page.get(), e.work_page.get() + page_bytes);
    leave_free(0);
    EXPECT_NO_THROW(flood_fill(0, 0));
    // The corridors form one snake through the whole page: every 1 becomes 5.
    for (int i = 0; i < page_bytes; ++i)
        ASSERT_EQ(e.work_page[i], before[i] == 1 ? 5 : 9)
            << "pixel " << i % page_width << "," << i / page_width;
    EXPECT_EQ(platform::free_memory(), 0u);
    set_page(screen_page());
    set_clip(0, 8, 319, 167);
}

// The object cursor keeps the picture under its image, as large as the object
// set's images; on a full heap the image is not drawn and nothing is left behind.
TEST_F(OutOfMemory, ObjectCursorOnAFullHeapLeavesThePictureWhole) {
    load_solid_tiles(3);
    set_mode(mode_plot);
    e.object_sprites.slot(1) = solid_block(250, 150, 7);
    init_sprites();
    const std::vector<std::uint8_t> picture(e.backdrop_page.get(), e.backdrop_page.get() + page_bytes);
    leave_free(1000);
    EXPECT_NO_THROW({
        sprite_on(1, 30, 20, 1);
        draw_sprites();
        erase_sprites();
        sprite_on(1, 60, 40, 1);
        draw_sprites();
        erase_sprites();
        sprite_off(1);
        draw_sprites();
    });
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), e.backdrop_page.get()));
    give_back();
    sprite_on(1, 30, 20, 1);  // with room the image is drawn
    draw_sprites();
    EXPECT_EQ(e.backdrop_page[100 * page_width + 100], 7);
    release_sprites();
    free_block(e.object_sprites.slot(1));
    set_page(screen_page());
}

// Every window of the interface opens on the reserve that sprite loads and MAP
// mode leave: the help window, the largest, with the PICK highlight kept too.
TEST_F(OutOfMemory, TheLargestWindowOpensOnTheReserve) {
    load_solid_tiles(20);
    set_mode(mode_pick);
    point(40, 30, 0);
    pick_step();  // the highlight under the pointer is kept
    ASSERT_NE(e.scratch_block, nullptr);
    leave_free(interface_reserve - block_bytes(e.scratch_block));
    user.skip(2);
    user.keys("\x1b");
    EXPECT_NO_THROW(help_window());
    EXPECT_TRUE(user.finished());
}

// A sprite set that fits but would leave less than the reserve is refused as
// one that does not fit: the set empty, the palette and the name as they were.
TEST_F(OutOfMemory, ASetThatLeavesLessThanTheReserveIsRefused) {
    load_solid_tiles(3);
    e.tile_file_name = "SOLID.SPR";
    set_mode(mode_pick);
    std::uint32_t old_set = 0;
    for (int slot = 1; slot <= sprite_slots; ++slot) old_set += block_bytes(e.tile_sprites.slot(slot));
    const std::uint32_t free_then = platform::free_memory() + old_set;
    // Images that leave 1000 bytes less than the reserve.
    formats::SpriteFile big;
    big.palette.fill(33);  // colours the editor must not keep
    big.slots = images_taking(static_cast<long>(free_then) - static_cast<long>(interface_reserve) + 1000);
    const std::vector<std::uint8_t> bytes = formats::write_sprites(big);
    make_file("BIG.SPR", std::string(bytes.begin(), bytes.end()));
    const Palette palette = e.palette;
    user.menu_click(160, 102);
    user.type_name("BIG.SPR");
    dismiss_message();
    EXPECT_NO_THROW(load_command());
    EXPECT_TRUE(user.finished());
    EXPECT_EQ(backend.tones_started, 1);
    EXPECT_EQ(e.tile_file_name, "SOLID.SPR");
    EXPECT_FALSE(e.tile_sprites.filled(1));
    // The tile set's own colours 1..251 (0 and 252..255 are the interface's).
    EXPECT_TRUE(std::equal(palette.begin() + 3, palette.begin() + 3 * 252, e.palette.begin() + 3));
    EXPECT_EQ(platform::free_memory(), free_then);
}

// The whole editor through the runner without extended memory: a large object
// set leaves too little for the screen under the overview of a 320 x 200 map,
// so loading that map (which shows MAP mode) says NOT ENOUGH MEMORY, the map
// is loaded all the same, PICK stays, and F10 ends the run with 0.
TEST(OutOfMemoryRun, MapModeRefusedThroughTheRunnerWithoutExtendedMemory) {
    HeadlessFolder folder;
    folder.copy_data();
    const std::string load = "mouse 70 180 1\npolls 2\nmouse 70 180 0\npolls 4\n";
    const auto kind = [](int y) {
        return "mouse 160 " + std::to_string(y) + " 1\npolls 2\nmouse 160 " + std::to_string(y) +
               " 0\npolls 4\n";
    };
    const auto named = [](const std::string& name) {
        return "key F1\ntype " + name + "\nkey Enter\npolls 30\n";
    };
    const std::string start = "polls 3000\n" + load + kind(102) + named("TILES.SPR");

    // The free memory once the tiles are in, read from a failing expect.
    const HeadlessResult probe = folder.run(start + "expect state free_memory 0\n", {"--no-xms"});
    const std::size_t at = probe.err.find("actual:   free_memory = ");
    ASSERT_NE(at, std::string::npos) << probe.err;
    const long free_after_tiles = std::stol(probe.err.substr(at + 24));

    // Object images that leave the interface's reserve and 20000 bytes more: far less
    // than the 322 x 202 the overview needs besides.
    formats::SpriteFile objects;
    objects.slots = images_taking(free_after_tiles - static_cast<long>(interface_reserve) - 20000);
    const std::vector<std::uint8_t> sprite_bytes = formats::write_sprites(objects);
    std::ofstream(folder.path() / "BIG.SPR", std::ios::binary)
        .write(reinterpret_cast<const char*>(sprite_bytes.data()),
               static_cast<std::streamsize>(sprite_bytes.size()));
    formats::MapFile map;
    map.width = 320;
    map.height = 200;
    map.cells.assign(64000, 1);
    const std::vector<std::uint8_t> map_bytes = formats::write_map(map);
    std::ofstream(folder.path() / "BIG.ZMP", std::ios::binary)
        .write(reinterpret_cast<const char*>(map_bytes.data()),
               static_cast<std::streamsize>(map_bytes.size()));

    const std::string script =
        start + load + kind(126) + named("BIG.SPR") + "expect state object_file_name BIG.SPR\n" + load +
        kind(114) + named("BIG.ZMP") +
        "expect tones 1\n"
        "mouse 160 100 1\npolls 2\nmouse 160 100 0\npolls 6\n"
        "expect state mode 1\nexpect state width 320\nexpect state map_file_name BIG.ZMP\n"
        "key F10\npolls 10\n";
    const HeadlessResult result = folder.run(script, {"--no-xms"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err.find("Runtime error"), std::string::npos) << result.err;
}

class DrawingEditorMemory : public OutOfMemory {
protected:
    void SetUp() override {
        OutOfMemory::SetUp();
        use_xms(true);
        e.data_file_path = std::string(TESS_DATA_DIR) + "/VORADE.DAT";
        e.map.width = 40;
        e.map.height = 20;
        for (int r = 1; r <= e.map.height; ++r)
            for (int c = 1; c <= e.map.width; ++c) e.map.cell(c, r) = static_cast<std::uint8_t>(c % 9 + 1);
        set_mode(mode_plot);
    }
    static bool panel_open() { return drawing::session().panel_open == 1; }
    void click(int x, int y) {
        user.press(x, y, 1);
        user.skip(2);
        user.press(x, y, 0);
        user.skip(2);
    }
    void quit_editor() {
        user.keys("\r");
        user.until(panel_open);
        user.skip(1);
        user.press(292, 137, 1);
        user.skip(2);
        user.press(292, 137, 0);
    }
};

TEST_F(DrawingEditorMemory, EditorWithoutRoomForTheOverviewAndPanelIsRefused) {
    const std::vector<std::uint8_t> before = screen_copy();
    const std::vector<std::uint8_t> map = cells();
    leave_free(4 + 40 * 20);  // the overview fits, the panel picture does not
    dismiss_message();
    EXPECT_NO_THROW(map_drawing_editor());
    EXPECT_TRUE(user.finished());
    EXPECT_EQ(backend.tones_started, 1);
    EXPECT_EQ(e.mode, mode_plot);
    EXPECT_TRUE(cells() == map);
    EXPECT_TRUE(screen_copy() == before);
}

TEST_F(DrawingEditorMemory, CutWithoutRoomForTheClipIsRefusedAndTheEditorGoesOn) {
    const std::vector<std::uint8_t> map = cells();
    const int x0 = 160 - 20, y0 = 100 - 10;
    user.until(panel_open);
    const std::uint32_t heap = platform::free_memory();
    user.then([this, heap] {
        leave_free(700);            // one 30 x 15 clip picture of 454 bytes fits, not two
        free_before_taking = heap;  // the editor gives back its own blocks too
        return true;
    });
    user.skip(3);    // past the editor's wait for released buttons
    click(292, 77);  // the cut tool
    user.keys("\r");
    user.skip(3);
    user.press(x0 + 4, y0 + 4, 1);
    user.skip(2);
    user.press(x0 + 33, y0 + 18, 1);
    user.skip(2);
    user.press(x0 + 33, y0 + 18, 0);
    dismiss_message();
    user.then([] {
        EXPECT_EQ(drawing::session().clip_colours, nullptr);
        EXPECT_EQ(drawing::session().clip_tiles, nullptr);
        EXPECT_EQ(drawing::session().tool, drawing::cut);
        EXPECT_TRUE(platform::driver_pointer_visible());
        return true;
    });
    user.skip(3);
    // A smaller cut still fits and switches to pasting.
    user.press(x0 + 1, y0 + 1, 1);
    user.skip(2);
    user.press(x0 + 5, y0 + 5, 1);
    user.skip(2);
    user.press(x0 + 5, y0 + 5, 0);
    user.skip(3);
    user.then([] { return drawing::session().tool == drawing::paste; });
    quit_editor();
    EXPECT_NO_THROW(map_drawing_editor());
    EXPECT_TRUE(user.finished());
    EXPECT_EQ(backend.tones_started, 1);
    EXPECT_TRUE(cells() == map);
    EXPECT_EQ(e.mode, mode_map);
    set_mode(mode_plot);
}

}  // namespace

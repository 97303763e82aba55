// The map drawing editor run in-process on scripted mouse frames: the cells
// each tool changes, cut and paste, flood fill at the clip edges, the write
// back on leaving, the panel, and the screen given back afterwards.
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "modes/modes_fixture.h"

#include "app/headless_run.h"
#include "kit/library.h"
#include "kit/page.h"
#include "kit/shapes.h"
#include "modes/mode_switch.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "tools/drawing_editor.h"
#include "tools/drawing_tools.h"

namespace {

// These are the tile numbers held on the left and right buttons; the tests expect them in cells
// drawn with button 1 or button 2.
constexpr std::uint8_t left = 11, right = 12;

// A frame is one piece of scripted input. At the poll where the frame starts, the pointer and
// buttons are set, the key is pushed and the check runs. The frame then lasts `polls` polls before
// the next frame is taken.
struct Frame {
    int x, y;  // -1: the pointer stays where it is
    std::uint16_t buttons;
    int polls;
    std::uint8_t key;
    std::function<void()> check;
};

using Shape = void (*)(std::int16_t, std::int16_t, std::int16_t, std::int16_t);

class DrawingEditorTest : public ModesTest {
protected:
    void SetUp() override {
        ModesTest::SetUp();
        // Extended memory is turned on because without it the editor returns at once, as
        // WithoutExtendedMemoryNothingHappens shows.
        use_xms(true);
        e.data_file_path = std::string(TESS_DATA_DIR) + "/VORADE.DAT";
        e.left_tile = left;
        e.right_tile = right;
        // Each tile number gets a colour from 1 to 240. For example, tile 11 gets 77 % 240 + 1 =
        // 78 and tile 12 gets 85, so the two button tiles look different.
        for (int v = 0; v < 256; ++v) e.tile_colours[v] = static_cast<std::uint8_t>((v * 7) % 240 + 1);
    }

    // A map of the given size over a buffer patterned everywhere, beyond the map too.
    void make_map(int width, int height) {
        e.map.width = static_cast<std::uint16_t>(width);
        e.map.height = static_cast<std::uint16_t>(height);
        // The pattern fills the buffer up to the largest map size. A write outside the map
        // therefore changes a byte that the expected copy still holds at its pattern value.
        for (int r = 1; r <= map_max_height; ++r)
            for (int c = 1; c <= map_max_width; ++c)
                e.map.cell(c, r) = static_cast<std::uint8_t>((c * 7 + r * 3) % 50 + 1);
        // The overview is centred on the 320 x 200 screen. A 40 x 20 map starts at pixel (140,
        // 90), and a 320 x 200 map starts at (0, 0).
        x0 = 160 - width / 2;
        y0 = 100 - height / 2;
    }
    std::vector<std::uint8_t> cells() const { return {e.map.cells, e.map.cells + map_cell_bytes}; }
    static std::uint8_t& in(std::vector<std::uint8_t>& grid, int c, int r) {
        // This indexes a copy of the buffer the way cells are stored: rows of map_stride bytes,
        // with column and row both counting from 1.
        return grid[(r - 1) * map_stride + (c - 1)];
    }
    // Each cell is one pixel of the overview. On a 40-wide map, column 3 is at x = 140 + 2 = 142.
    int px(int column) const { return x0 + column - 1; }
    int py(int row) const { return y0 + row - 1; }

    void hold(int x, int y, std::uint16_t buttons, int polls = 4) {
        frames.push_back({x, y, buttons, polls, 0, {}});
    }
    // Key 13 is Enter, which closes or opens the panel. Tests press it after choosing a tool so
    // they can draw, and again to bring the panel back for quitting.
    void enter() { frames.push_back({-1, -1, 0, 4, 13, {}}); }
    // This is a one-poll frame that leaves the pointer and buttons as they are and runs f while
    // the editor is still inside its loop.
    void check(std::function<void()> f) { frames.push_back({-1, -1, 0, 1, 0, std::move(f)}); }
    // The press and the release are each held for four polls, so the editor's loop sees both
    // states.
    void click(int x, int y, std::uint16_t buttons = 1) {
        hold(x, y, buttons);
        hold(x, y, 0);
    }
    void click_cell(int c, int r, std::uint16_t buttons) { click(px(c), py(r), buttons); }
    void drag(int c1, int r1, int c2, int r2, std::uint16_t buttons) {
        hold(px(c1), py(r1), buttons);
        hold(px(c2), py(r2), buttons);
        hold(px(c2), py(r2), 0);
    }
    // This clicks tool k's row of the panel at x = 292: tool 1 at y = 17, tool 3 at y = 57 and
    // tool 6 at y = 117.
    void select_tool(int k) { click(292, 20 * k - 3); }
    // Opens the panel (the paste preview goes) and clicks quit.
    void quit() {
        enter();
        click(292, 137);
    }

    void run_editor() {
        std::size_t next = 0;
        int left_polls = 0;
        int total = 0;
        // The first frame holds start_buttons for two polls, so a test can begin with a button
        // still down from the click that opened the editor.
        frames.insert(frames.begin(), Frame{-1, -1, start_buttons, 2, 0, {}});
        // A frame is taken only when the previous one's polls are used up. A frame of 4 polls is
        // applied at poll 1, counts down to 0 by poll 4, and the next frame starts at poll 5.
        // After the last frame, the pointer and buttons stay as they were.
        backend.on_poll = [&](platform::TestBackend&) {
            // Frames that never reach quit would leave the editor polling forever; this count
            // turns that into an exception after 100000 polls.
            if (++total > 100000) throw std::runtime_error("the editor never quit");
            while (left_polls == 0 && next < frames.size()) {
                const Frame& f = frames[next++];
                left_polls = f.polls;
                const int x = f.x < 0 ? platform::driver_pointer_x() : f.x;
                const int y = f.y < 0 ? platform::driver_pointer_y() : f.y;
                platform::driver_set_host_pointer(x, y, f.buttons);
                if (f.key != 0) platform::push_key(f.key);
                if (f.check) f.check();
            }
            if (left_polls > 0) --left_polls;
        };
        map_drawing_editor();
        // The hook captures this function's locals by reference, so it has to be cleared before
        // they go out of scope.
        backend.on_poll = nullptr;
    }

    // The pixels a kit shape covers between two cells, as the set of cells.
    std::vector<bool> covered(Shape shape, int c1, int r1, int c2, int r2) const {
        OwnedPage reference;
        alloc_page(reference);
        // The shape is drawn in colour 1 on a zeroed scratch page, so a covered cell is one whose
        // pixel reads 1.
        std::memset(reference, 0, page_bytes);
        // The current page and clip are saved here and put back afterwards, so the editor's run
        // starts from the state SetUp left.
        const Page page = current_page();
        const ClipRect clip = kit_settings().clip;
        set_page(reference);
        set_clip(0, 0, 319, 199);
        set_colour(1);
        shape(static_cast<std::int16_t>(px(c1)), static_cast<std::int16_t>(py(r1)),
              static_cast<std::int16_t>(px(c2)), static_cast<std::int16_t>(py(r2)));
        set_page(page);
        set_clip(static_cast<std::int16_t>(clip.x1), static_cast<std::int16_t>(clip.y1),
                 static_cast<std::int16_t>(clip.x2), static_cast<std::int16_t>(clip.y2));
        std::vector<bool> hit(map_cell_bytes, false);
        for (int r = 1; r <= e.map.height; ++r)
            for (int c = 1; c <= e.map.width; ++c)
                hit[(r - 1) * map_stride + c - 1] = reference[py(r) * page_width + px(c)] == 1;
        free_page(reference);
        return hit;
    }

    // Every overview pixel on the display is the colour of the tile number under it on work_page.
    void expect_pictures_in_step() const {
        int wrong = 0;
        for (int y = y0; y < y0 + e.map.height; ++y)
            for (int x = x0; x < x0 + e.map.width && x < 265; ++x)
                if (pixel(x, y) != e.tile_colours[e.work_page[y * page_width + x]]) ++wrong;
        EXPECT_EQ(wrong, 0);
    }

    // After leaving: MAP mode shows the edited map.
    void expect_map_shown() {
        EXPECT_EQ(e.mode, mode_map);
        // After leaving, MAP mode must place the overview exactly where make_map centred it.
        EXPECT_EQ(e.overview_x, x0);
        EXPECT_EQ(e.overview_y, y0);
        int wrong = 0;
        for (int r = 1; r <= e.map.height; ++r)
            for (int c = 1; c <= e.map.width; ++c)
                if (pixel(px(c), py(r)) != e.tile_colours[e.map.cell(c, r)]) ++wrong;
        EXPECT_EQ(wrong, 0);
    }

    std::vector<Frame> frames;
    std::uint16_t start_buttons = 0;  // buttons still held when the editor opens
    // This is the overview's top-left pixel, set by make_map and used by px and py.
    int x0 = 0, y0 = 0;
};

// tool is the panel row chosen with select_tool. buttons is 1 or 2 for one button, or 3 for both,
// a press that must draw nothing.
struct ToolCase {
    const char* name;
    int tool;
    int c1, r1, c2, r2;
    std::uint16_t buttons;
    Shape shape;  // nullptr: the cell tool, one pixel
};

class ToolCells : public DrawingEditorTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ToolCells, ChangeExactlyTheCellsTheKitShapeCovers) {
    const ToolCase p = GetParam();
    make_map(40, 20);
    set_mode(mode_plot);
    std::vector<std::uint8_t> expected = cells();
    // Button 1 draws the left tile and button 2 the right one. For 3 the tile chosen here is never
    // used, since expected stays as it is.
    const std::uint8_t tile = p.buttons == 1 ? left : right;
    if (p.buttons != 3) {
        if (p.shape == nullptr) {
            in(expected, p.c1, p.r1) = tile;
        } else {
            // The expected cells come from the kit's own drawing of the same shape between the
            // same pixels, which holds each tool to the kit's line and bar rules.
            const std::vector<bool> hit = covered(p.shape, p.c1, p.r1, p.c2, p.r2);
            for (int i = 0; i < map_cell_bytes; ++i)
                if (hit[i]) expected[i] = tile;
        }
    }

    // The test chooses the tool, closes the panel with Enter and draws. It then reopens the panel,
    // checks the display while the editor still runs, and quits at (292, 137).
    select_tool(p.tool);
    enter();
    if (p.shape == nullptr) {
        click_cell(p.c1, p.r1, p.buttons);
    } else {
        drag(p.c1, p.r1, p.c2, p.r2, p.buttons);
    }
    enter();
    check([&] { expect_pictures_in_step(); });
    click(292, 137);
    run_editor();

    // Comparing the whole buffer also catches any write outside the map's 40 x 20 cells.
    EXPECT_EQ(cells(), expected);
    expect_map_shown();
}

// cell_right draws in the bottom-right cell (40, 20). The line_backwards and corners_reversed
// cases give the end before the start. rectangle_whole_map covers every cell of the map.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolCells,
    ::testing::Values(ToolCase{"cell_left", 1, 3, 4, 3, 4, 1, nullptr},
                      ToolCase{"cell_right", 1, 40, 20, 40, 20, 2, nullptr},
                      ToolCase{"cell_both_buttons_draw_nothing", 1, 7, 7, 7, 7, 3, nullptr},
                      ToolCase{"line_left", 2, 5, 5, 20, 10, 1, draw_line},
                      ToolCase{"line_backwards_right", 2, 20, 10, 5, 5, 2, draw_line},
                      ToolCase{"line_steep", 2, 2, 1, 6, 20, 1, draw_line},
                      ToolCase{"line_one_cell", 2, 9, 9, 9, 9, 2, draw_line},
                      ToolCase{"line_both_buttons_draw_nothing", 2, 5, 5, 20, 10, 3, draw_line},
                      ToolCase{"rectangle_left", 3, 3, 3, 12, 8, 1, fill_bar},
                      ToolCase{"rectangle_corners_reversed", 3, 30, 18, 25, 2, 2, fill_bar},
                      ToolCase{"rectangle_whole_map", 3, 1, 1, 40, 20, 1, fill_bar}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(DrawingEditorTest, AShapeDrawnWithoutMovingStillShowsOnTheDisplay) {
    // The second line starts and ends where the first one ended, with the other tile.
    make_map(40, 20);
    select_tool(2);
    enter();
    drag(5, 5, 9, 9, 1);
    // This is a drag of zero length from the first line's end. Only cell (9, 9) takes the right
    // tile, and (5, 5) keeps the left one.
    drag(9, 9, 9, 9, 2);
    enter();
    check([&] { expect_pictures_in_step(); });
    click(292, 137);
    run_editor();
    EXPECT_EQ(e.map.cell(9, 9), right);
    EXPECT_EQ(e.map.cell(5, 5), left);
    expect_map_shown();
}

TEST_F(DrawingEditorTest, CutAndPasteCopiesTileNumbersNotColours) {
    make_map(60, 30);
    // With every colour the same, a paste that copied colours would not restore the source's tile
    // numbers, so the test can tell the two kinds of copy apart.
    e.tile_colours.fill(7);  // every tile looks the same
    std::vector<std::uint8_t> expected = cells();
    // The 10 x 4 cut from (5, 5) to (14, 8) is expected with its top-left at (30, 15), in columns
    // 30 to 39 and rows 15 to 18.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 10; ++c) in(expected, 30 + c, 15 + r) = e.map.cell(5 + c, 5 + r);

    select_tool(4);
    enter();
    drag(5, 5, 14, 8, 1);
    hold(px(40), py(3), 0);  // the preview wanders first
    click_cell(30, 15, 1);
    quit();
    run_editor();

    EXPECT_EQ(cells(), expected);
    expect_map_shown();
}

TEST_F(DrawingEditorTest, APastedClipNeverPassesTheMapsRightOrBottomEdge) {
    make_map(60, 30);
    std::vector<std::uint8_t> expected = cells();
    // Cut from the bottom-right corner towards the top-left: the same 10 x 4 cells.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 10; ++c) in(expected, 51 + c, 27 + r) = e.map.cell(5 + c, 5 + r);

    select_tool(4);
    enter();
    // The cut is made with the right button and dragged backwards; it still takes the same
    // rectangle.
    drag(14, 8, 5, 5, 2);
    check([&] {
        // The pointer is held where the clip still fits.
        platform::driver_set_host_pointer(319, 199, 0);
        // The pointer asks for the screen's bottom-right pixel, but it is held at cell (51, 27).
        // From there the 10 x 4 clip ends exactly at column 51 + 10 - 1 = 60 and row 27 + 4 - 1 =
        // 30.
        EXPECT_EQ(platform::driver_pointer_x(), px(51));
        EXPECT_EQ(platform::driver_pointer_y(), py(27));
    });
    // A click at the screen corner pastes at the held position.
    click(319, 199, 1);
    enter();
    check([&] { expect_pictures_in_step(); });
    click(292, 137);
    run_editor();

    EXPECT_EQ(cells(), expected);
}

TEST_F(DrawingEditorTest, PastingWhereThePreviewWasNotLeavesNoGhostOnTheDisplay) {
    make_map(60, 30);
    const std::uint8_t corner = e.map.cell(1, 1);
    // corner is the clip's top-left tile. Cell (40, 20) must keep its own tile even though the
    // preview was drawn over it.
    const std::uint8_t under_preview = e.map.cell(40, 20);
    select_tool(4);
    enter();
    drag(1, 1, 4, 4, 1);
    hold(px(40), py(20), 0, 3);  // preview drawn at (40, 20)
    hold(px(10), py(10), 1, 2);  // pressed somewhere else at once
    hold(px(10), py(10), 0);
    enter();
    check([&] { expect_pictures_in_step(); });
    click(292, 137);
    run_editor();
    // The paste put the clip's top-left at the pressed cell (10, 10).
    EXPECT_EQ(e.map.cell(10, 10), corner);
    EXPECT_EQ(e.map.cell(40, 20), under_preview);
    expect_map_shown();
}

TEST_F(DrawingEditorTest, FloodFillStaysInsideTheOverviewThoughStalePixelsAroundItMatch) {
    make_map(40, 20);
    // Tile 9 in column 20 splits the map, so a fill from (3, 3) must cover columns 1 to 19 and
    // nothing else.
    for (int r = 1; r <= 20; ++r)
        for (int c = 1; c <= 40; ++c) e.map.cell(c, r) = c == 20 ? 9 : 7;
    std::memset(e.work_page, 7, page_bytes);  // stale bytes around the overview match the region
    std::vector<std::uint8_t> expected = cells();
    for (int r = 1; r <= 20; ++r)
        for (int c = 1; c <= 19; ++c) in(expected, c, r) = left;

    // Tool 6 is the flood fill.
    select_tool(6);
    enter();
    click_cell(3, 3, 1);
    enter();
    check([&] { expect_pictures_in_step(); });
    click(292, 137);
    run_editor();

    EXPECT_EQ(cells(), expected);
    expect_map_shown();
}

TEST_F(DrawingEditorTest, FloodFillWithTheTileTheRegionHoldsChangesNothing) {
    make_map(40, 20);
    // This is a checkerboard of the left tile and tile 3. Cell (2, 2) holds the left tile because
    // 2 + 2 is even.
    for (int r = 1; r <= 20; ++r)
        for (int c = 1; c <= 40; ++c) e.map.cell(c, r) = (c + r) % 2 == 0 ? left : 3;
    const std::vector<std::uint8_t> expected = cells();
    select_tool(6);
    enter();
    click_cell(2, 2, 1);
    quit();
    run_editor();
    EXPECT_EQ(cells(), expected);
}

TEST_F(DrawingEditorTest, FloodFillOfTheLargestMapReachesEveryEdgeOfThePage) {
    // A 320 x 200 map starts at pixel (0, 0), so its cells reach every edge of the page.
    make_map(320, 200);
    for (int r = 1; r <= 200; ++r)
        for (int c = 1; c <= 320; ++c) e.map.cell(c, r) = 201;
    e.map.cell(160, 100) = 3;  // one cell the fill goes round
    select_tool(6);
    enter();
    // The fill starts from the bottom-right cell with the right tile. Every byte of the buffer
    // except the one at (160, 100) must end up holding that tile.
    click_cell(320, 200, 2);
    quit();
    run_editor();
    int filled = 0;
    for (int i = 0; i < map_cell_bytes; ++i) filled += e.map.cells[i] == right;
    EXPECT_EQ(filled, map_cell_bytes - 1);
    EXPECT_EQ(e.map.cell(160, 100), 3);
}

struct LeaveCase {
    const char* name;
    std::uint8_t from_mode;
    int width, height;
};

class LeaveUnchanged : public DrawingEditorTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveUnchanged, KeepsTheMapShowsMapModeAndGivesTheScreenBack) {
    const LeaveCase p = GetParam();
    make_map(p.width, p.height);
    load_solid_tiles(5);
    set_mode(p.from_mode);
    // The screen is filled with a pattern so the test can check that leaving MAP mode puts back
    // exactly these bytes.
    for (int i = 0; i < page_bytes; ++i) screen_page()[i] = static_cast<std::uint8_t>(i * 3 + i / 320);
    const std::vector<std::uint8_t> screen(screen_page(), screen_page() + page_bytes);
    const std::vector<std::uint8_t> before = cells();

    click(292, 137);  // the editor opens with the panel shown
    run_editor();

    EXPECT_EQ(cells(), before);
    expect_map_shown();
    // After quitting, the pointer is hidden, the clip covers the whole screen, and the session no
    // longer holds the overview copy or the panel picture.
    EXPECT_FALSE(platform::driver_pointer_visible());
    EXPECT_EQ(kit_settings().clip.y1, 0);  // MAP mode keeps the whole screen
    EXPECT_EQ(drawing::session().saved_overview, nullptr);
    EXPECT_EQ(drawing::session().panel_picture, nullptr);

    set_mode(mode_none);  // leaving MAP puts back what it covered
    EXPECT_EQ(std::memcmp(screen.data(), screen_page(), page_bytes), 0);
    EXPECT_TRUE(platform::driver_pointer_visible());
    // Outside MAP mode the clip starts at row 8 again.
    EXPECT_EQ(kit_settings().clip.y1, 8);
}

INSTANTIATE_TEST_SUITE_P(Modes, LeaveUnchanged,
                         ::testing::Values(LeaveCase{"from_pick", mode_pick, 100, 50},
                                           LeaveCase{"from_plot", mode_plot, 100, 50},
                                           LeaveCase{"from_plot_largest", mode_plot, 320, 200},
                                           LeaveCase{"from_pick_smallest", mode_pick, 20, 10}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(DrawingEditorTest, OpenedOverMapModeShowsTheEditedMapAndKeepsThePictureBehindIt) {
    make_map(320, 200);
    // The pattern is drawn in PICK mode and then covered by MAP mode. The editor opens over MAP
    // and must leave the picture behind it untouched.
    set_mode(mode_pick);
    for (int i = 0; i < page_bytes; ++i) screen_page()[i] = static_cast<std::uint8_t>(i * 5 + i / 320);
    const std::vector<std::uint8_t> behind(screen_page(), screen_page() + page_bytes);
    set_mode(mode_map);

    enter();
    // With the panel closed for drawing, the pointer is shown.
    check([&] { EXPECT_TRUE(platform::driver_pointer_visible()); });
    // On this 320 x 200 map, cell (100, 50) is pixel (99, 49).
    click_cell(100, 50, 1);
    quit();
    run_editor();

    EXPECT_EQ(e.map.cell(100, 50), left);
    expect_map_shown();
    EXPECT_FALSE(platform::driver_pointer_visible());
    set_mode(mode_none);
    EXPECT_EQ(std::memcmp(behind.data(), screen_page(), page_bytes), 0);
    EXPECT_TRUE(platform::driver_pointer_visible());
}

TEST_F(DrawingEditorTest, ThePanelShowsItsPictureAndMovesTheMarkersToTheChosenTool) {
    make_map(100, 50);
    Block picture;
    set_library(e.data_file_path);
    // The panel picture is 45 x 172 and is expected on the display with its top-left at (270, 0).
    load_block_file("EDIT.BLK", picture);
    set_library("");
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(block_width(picture), 45);
    ASSERT_EQ(block_height(picture), 172);

    check([&] {
        const std::uint8_t* pixels = block_pixels(picture);
        int wrong = 0;
        for (int y = 0; y < 172; ++y)
            for (int x = 0; x < 45; ++x) {
                // The pixels around the markers at (277, 17) and (307, 17) are skipped, because
                // the markers are drawn over the picture.
                const bool near_marker = y >= 14 && y <= 20 && ((x >= 4 && x <= 10) || (x >= 34 && x <= 40));
                if (!near_marker && pixel(270 + x, y) != pixels[y * 45 + x]) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(pixel(277, 17), 253);
        EXPECT_EQ(pixel(307, 17), 253);
        EXPECT_EQ(pixel(266, 100), 253);  // the panel window's light edge
    });
    // Choosing tool 3 moves both markers from row 17 to row 20 x 3 - 3 = 57, and their old spots
    // show the window colour 254.
    select_tool(3);
    check([&] {
        EXPECT_EQ(pixel(277, 17), 254);
        EXPECT_EQ(pixel(307, 17), 254);
        EXPECT_EQ(pixel(277, 57), 253);
        EXPECT_EQ(pixel(307, 57), 253);
        EXPECT_EQ(drawing::session().tool, 3);
    });
    enter();
    check([&] {
        EXPECT_EQ(pixel(300, 100), 0);  // the panel is gone, the black around the overview is back
        EXPECT_EQ(drawing::session().panel_open, 0);
        EXPECT_TRUE(platform::driver_pointer_visible());
        platform::driver_set_host_pointer(319, 199, 0);
        // The 100 x 50 overview starts at (110, 75), so its last pixel is (110 + 99, 75 + 49) =
        // (209, 124).
        EXPECT_EQ(platform::driver_pointer_x(), 209);  // held inside the overview
        EXPECT_EQ(platform::driver_pointer_y(), 124);
    });
    quit();
    run_editor();
    free_block(picture);
}

struct PanelRowCase {
    int y;
    std::uint16_t tool;
};

TEST_F(DrawingEditorTest, PanelRowsChooseToolsEvenWithoutThePicture) {
    // A data file that cannot be found leaves the panel without its picture, but the rows still
    // work.
    e.data_file_path = "/nonexistent/VORADE.DAT";
    make_map(100, 50);
    // The rows change every 20 pixels: y 10 to 28 choose tool 1, 29 to 48 tool 2, and so on. Both
    // 125 and 127 still choose tool 6.
    const PanelRowCase rows[] = {{10, 1}, {28, 1}, {29, 2},  {48, 2},  {49, 3},  {68, 3}, {69, 4},
                                 {88, 4}, {89, 5}, {108, 5}, {109, 6}, {125, 6}, {127, 6}};
    check([&] { EXPECT_EQ(pixel(290, 50), 254); });  // an empty window
    for (const PanelRowCase& row : rows) {
        click(290, row.y);
        check([&, row] { EXPECT_EQ(drawing::session().tool, row.tool) << "row " << row.y; });
    }
    // The clicks at x = 284 and x = 300 are beside the icon column, so tool 6 stays chosen.
    click(284, 30);  // left of the icon column
    click(300, 30);  // right of it
    check([&] { EXPECT_EQ(drawing::session().tool, 6); });
    // The quit button also answers at y = 145.
    click(292, 145);
    run_editor();
    EXPECT_EQ(e.mode, mode_map);
}

TEST_F(DrawingEditorTest, TheClickThatOpensTheEditorCannotQuitIt) {
    // The view's top-left cell lies under the quit button once the pointer is held in the panel.
    make_map(320, 200);
    e.view_column = 293;
    e.view_row = 136;
    start_buttons = 1;  // still held from the top bar
    // The button stays down for the two start polls plus six more and is then released; the editor
    // must not take this release as a quit.
    hold(-1, -1, 1, 6);
    hold(-1, -1, 0);
    check([&] { EXPECT_EQ(drawing::session().quit, 0); });
    click(292, 137);
    run_editor();
    EXPECT_EQ(e.mode, mode_map);
}

TEST_F(DrawingEditorTest, WithoutExtendedMemoryNothingHappens) {
    e.xms_present = 0;
    make_map(40, 20);
    set_mode(mode_pick);
    // This is called with no frames. Without extended memory the editor returns and the mode stays
    // PICK.
    map_drawing_editor();
    EXPECT_EQ(e.mode, mode_pick);
}

// The options go to the headless run. The expectations are script lines placed after quitting and
// before the closing keys.
struct ScriptRun {
    const char* name;
    std::vector<std::string> options;
    std::string expectations;
};

class EditorScript : public ::testing::TestWithParam<ScriptRun> {};

// The untouched 320 x 200 map fills the display: cell (c, r) is pixel (c - 1, r - 1).
TEST_P(EditorScript, ThroughTheRealEditor) {
    // After 3000 polls, a click on the top bar at (180, 3) opens the editor. Enter closes the
    // panel, and a left click at (9, 9) draws cell (10, 10). Row 37 chooses tool 2, and a right
    // drag from (29, 19) to (49, 24) draws a line from cell (30, 20) to (50, 25). Finally (292,
    // 137) quits.
    const std::string script =
        "polls 3000\n"
        "mouse 180 3 1\npolls 2\nmouse 180 3 0\npolls 2\n"
        "key Enter\npolls 4\n"
        "mouse 9 9 1\npolls 4\nmouse 9 9 0\npolls 4\n"
        "key Enter\npolls 4\nmouse 292 37 1\npolls 4\nmouse 292 37 0\npolls 4\nkey Enter\npolls 4\n"
        "mouse 29 19 2\npolls 4\nmouse 49 24 2\npolls 4\nmouse 49 24 0\npolls 4\n"
        "key Enter\npolls 4\nmouse 292 137 1\npolls 4\nmouse 292 137 0\npolls 6\n" +
        GetParam().expectations +
        "key F10\nmouse 100 100 0\npolls 1\nmouse 101 100 0\npolls 1\nmouse 100 100\npolls 3\n";
    HeadlessFolder folder;
    folder.copy_data();
    const HeadlessResult result = folder.run(script, GetParam().options);
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

// In these runs cells drawn with the left button read 1, cells drawn with the right button read 2,
// and untouched cells read 201. With --no-xms, mode 1 stays and cell (10, 10) keeps 201.
INSTANTIATE_TEST_SUITE_P(
    Runs, EditorScript,
    ::testing::Values(ScriptRun{"draws_a_cell_and_a_line",
                                {},
                                "expect state mode 3\nexpect cell 10 10 1\nexpect cell 11 10 201\n"
                                "expect cell 30 20 2\nexpect cell 50 25 2\nexpect cell 40 22 2\n"
                                "expect cell 40 20 201\n"},
                      ScriptRun{"without_extended_memory_the_button_does_nothing",
                                {"--no-xms"},
                                "expect state mode 1\nexpect cell 10 10 201\n"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace

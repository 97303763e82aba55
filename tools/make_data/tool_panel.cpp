// The drawing editor's tool panel picture, shown at (270, 0) inside the panel
// window: six tool icons and the quit button in the column x 285..299, at the
// rows the panel's clicks answer to, with the marker places at x 277 and 307
// left plain.
#include "canvas.h"
#include "kit/page.h"
#include "kit/shapes.h"
#include "kit/text.h"

namespace make_data {

namespace {

constexpr int panel_x = 270;  // where the program puts the picture

// Icon box of tool k: 15 x 15, centred on the markers' row 20k - 3.
void icon_box(int top) { bevel_box(285 - panel_x, top, 299 - panel_x, top + 14, 253, 254, 255); }

}  // namespace

Image draw_tool_panel() {
    begin_picture();
    set_colour(254);
    fill_bar(0, 0, 44, 171);
    set_colour(0);
    draw_line(0, 0, 44, 0);  // the panel window's outer ring and light edge
    set_colour(253);
    draw_line(0, 1, 44, 1);
    centred_text(0, 44, 2, "TOOLS", 252);

    const int x1 = 285 - panel_x + 2, x2 = 299 - panel_x - 2;  // icon face 17..27
    for (int k = 1; k <= 6; ++k) {
        int top = 20 * k - 10;
        icon_box(top);
        int y1 = top + 2, y2 = top + 12;
        int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
        set_colour(0);
        switch (k) {
        case 1:  // one cell
            fill_bar(cx - 1, cy - 1, cx + 1, cy + 1);
            break;
        case 2:  // a line
            draw_line(x1, y2, x2, y1);
            draw_line(x1 + 1, y2, x2, y1 + 1);
            break;
        case 3:  // a filled rectangle
            fill_bar(x1, y1 + 2, x2, y2 - 2);
            break;
        case 4:  // cut: a dashed outline
            for (int x = x1; x <= x2; x += 2) put_pixel(x, y1 + 1, 0), put_pixel(x, y2 - 1, 0);
            for (int y = y1 + 1; y <= y2 - 1; y += 2) put_pixel(x1, y, 0), put_pixel(x2, y, 0);
            break;
        case 5:  // paste: a sheet with a block coming down onto it
            draw_rectangle(x1, y1 + 4, x2, y2);
            fill_bar(cx - 2, y1, cx + 2, y1 + 2);
            draw_line(cx, y1 + 3, cx, y1 + 6);
            fill_bar(x1 + 2, y2 - 3, x2 - 2, y2 - 2);
            break;
        default:  // flood fill: a tipped bucket and the spill
            draw_line(x1 + 1, y1 + 1, x1 + 6, y1 + 6);
            draw_line(x1 + 1, y1 + 1, x1 - 0, y1 + 5);
            draw_line(x1, y1 + 5, x1 + 4, y1 + 9);
            draw_line(x1 + 4, y1 + 9, x1 + 6, y1 + 6);
            set_colour(252);
            fill_bar(x1 + 6, y1 + 7, x2, y2);
            set_colour(0);
            draw_rectangle(x1 + 6, y1 + 7, x2, y2);
            break;
        }
    }
    // Quit, rows 130..145.
    draw_window(285 - panel_x, 130, 299 - panel_x, 145, 253, 255, 0);
    set_colour(252);
    draw_line(x1 + 1, 133, x2 - 1, 142);
    draw_line(x1 + 1, 142, x2 - 1, 133);
    draw_line(x1 + 2, 133, x2, 142);
    draw_line(x1 + 2, 142, x2, 133);

    set_text_mode(0);
    set_text_colour(252);
    centred_text(0, 44, 152, "ENTER", 252);
    centred_text(0, 44, 162, "HIDES", 252);
    return cut_picture(0, 0, 44, 171);
}

}  // namespace make_data

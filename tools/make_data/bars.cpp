// The top bar (mode buttons, map name) and the bottom bar (tile boxes, LOAD
// and SAVE, tile types, objects, read-outs, scroll pad), in the interface
// colours 0 and 252..255 only, since a tile load replaces every other entry.
#include "canvas.h"
#include "kit/page.h"
#include "kit/shapes.h"
#include "kit/text.h"

namespace make_data {

namespace {

void top_button(int x1, int x2, const char* label) {
    // The bar is as tall as a letter, so the button keeps only its side edges.
    set_colour(255);
    fill_bar(x1, 0, x2, 7);
    set_colour(253);
    draw_line(x1, 0, x1, 7);
    set_colour(0);
    draw_line(x2, 0, x2, 7);
    centred_text(x1, x2, 0, label, 252);
}

// One 9 x 9 cell of the scroll pad with an arrow pointing (dx, dy).
void pad_cell(int x, int y, int dx, int dy) {
    bevel_box(x, y, x + 8, y + 8, 253, 254, 255);
    set_colour(252);
    int cx = x + 4, cy = y + 4;
    if (dx == 0 && dy == 0) {
        fill_bar(cx - 1, cy - 1, cx + 1, cy + 1);
        return;
    }
    set_colour(0);
    if (dx == 0 || dy == 0) {
        // A triangle of three rows pointing along the direction.
        for (int k = 0; k < 3; ++k) {
            int tip = 2 - k;
            if (dy != 0)
                draw_line(cx - k, cy + dy * tip - dy, cx + k, cy + dy * tip - dy);
            else
                draw_line(cx + dx * tip - dx, cy - k, cx + dx * tip - dx, cy + k);
        }
        if (dy != 0)
            put_pixel(cx, cy - dy * 2, 0);
        else
            put_pixel(cx - dx * 2, cy, 0);
        return;
    }
    // Diagonal: a corner of three pixels each way and a short shaft.
    int tx = cx + dx * 2, ty = cy + dy * 2;
    draw_line(tx, ty, tx - dx * 3, ty);
    draw_line(tx, ty, tx, ty - dy * 3);
    draw_line(tx, ty, tx - dx * 4, ty - dy * 4);
}

}  // namespace

Image draw_top_bar() {
    begin_picture();
    set_colour(0);
    fill_bar(0, 0, 319, 7);
    top_button(0, 41, "SIZE");
    // The well where the program writes the 12-character map name at (55, 0).
    set_colour(254);
    fill_bar(53, 0, 152, 7);
    set_colour(255);
    draw_line(52, 0, 52, 7);
    set_colour(253);
    draw_line(153, 0, 153, 7);
    top_button(162, 203, "EDIT");
    top_button(204, 244, "PICK");
    top_button(245, 281, "PLOT");
    top_button(282, 316, "MAP");
    return cut_picture(0, 0, 319, 7);
}

Image draw_bottom_bar() {
    begin_picture();
    // Drawn at y 0 here; the bar is shown at y 168, so screen row = 168 + row.
    draw_window(0, 0, 319, 31, 253, 254, 255);

    // The two tile boxes, framed and labelled.
    const int boxes[2] = {9, 29};
    const char* labels[2] = {"L", "R"};
    for (int k = 0; k < 2; ++k) {
        int x = boxes[k];
        sunken_frame(x - 2, 10, x + 17, 29);
        set_colour(0);
        draw_rectangle(x - 1, 11, x + 16, 28);
        fill_bar(x, 12, x + 15, 27);
        centred_text(x, x + 15, 2, labels[k], 252);
    }

    // LOAD and SAVE.
    draw_window(50, 10, 90, 20, 253, 255, 0);
    centred_text(50, 90, 11, "LOAD", 252);
    draw_window(50, 21, 90, 31, 253, 255, 0);
    centred_text(50, 90, 22, "SAVE", 252);

    // Tile types: labels left of the two numbers at (130, 171) and (130, 179).
    sunken_frame(97, 2, 181, 19);
    set_text_mode(0);
    set_text_colour(252);
    draw_text(106, 3, "TL:");
    draw_text(106, 11, "TR:");

    // The objects button below the type area (rows 188..197 on screen).
    draw_window(96, 20, 158, 30, 253, 255, 0);
    centred_text(96, 158, 21, "OBJECTS", 252);

    // The well where object mode shows GRID at (175, 190) and NUMBERS at (220, 190).
    sunken_frame(172, 21, 279, 30);

    // Column and row read-outs at (250, 171) and (250, 180).
    set_text_colour(252);
    draw_text(218, 3, "COL:");
    draw_text(218, 12, "ROW:");

    // The scroll pad: 3 x 3 cells of 9 x 9 at 290..316 x 171..197.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            pad_cell(290 + column * 9, 3 + row * 9, column - 1, row - 1);
    return cut_picture(0, 0, 319, 31);
}

}  // namespace make_data

// The title picture: big bevelled lettering over a night sky, mountains and a
// tiled plane running to the horizon, in the title's grey ramp (colours 0..15).
#include <cmath>

#include "canvas.h"
#include "kit/page.h"
#include "kit/shapes.h"
#include "kit/text.h"

namespace make_data {

namespace {

// 5 x 7 letter shapes of the title word.
struct Glyph {
    char letter;
    // Each row is five characters, with '#' marking ink.
    const char* rows[7];
};
constexpr Glyph glyphs[] = {
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.##.", "#..##", "#...#"}},
};
// Linear search; a letter not in the table falls back to the first glyph.
const Glyph& glyph(char c) {
    for (const Glyph& g : glyphs)
        if (g.letter == c) return g;
    return glyphs[0];
}
// Out-of-range cells count as blank, so the bevel tests in letter() draw edges along a glyph's
// border.
bool ink_at(const Glyph& g, int column, int row) {
    return column >= 0 && column < 5 && row >= 0 && row < 7 && g.rows[row][column] == '#';
}

// Each glyph cell becomes a 6x6 block, so a letter is 30x42 pixels.
constexpr int cell = 6;

// The shadow pass draws a colour-1 block offset 3 pixels down and right; the face pass shades each
// block and bevels it.
void letter(const Glyph& g, int x0, int y0, bool shadow_pass) {
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 5; ++column) {
            if (!ink_at(g, column, row)) continue;
            int x = x0 + column * cell, y = y0 + row * cell;
            if (shadow_pass) {
                set_colour(1);
                fill_bar(x + 3, y + 3, x + cell + 2, y + cell + 2);
                continue;
            }
            // Lighter at the top of the word, darker at its foot, like polished stone.
            for (int line_y = 0; line_y < cell; ++line_y) {
                // Level runs from 14 on the glyph's top line to 11 on its last: (6*6+5)*4/42 = 3.
                int level = 14 - (row * cell + line_y) * 4 / (7 * cell);
                set_colour(static_cast<std::uint8_t>(level));
                draw_line(x, y + line_y, x + cell - 1, y + line_y);
            }
            // Edges get colour 15 on top and left and 6 on bottom and right only where the
            // neighbouring cell is blank, so joins between inked cells stay unlined.
            set_colour(15);
            if (!ink_at(g, column, row - 1)) draw_line(x, y, x + cell - 1, y);
            if (!ink_at(g, column - 1, row)) draw_line(x, y, x, y + cell - 1);
            set_colour(6);
            if (!ink_at(g, column, row + 1)) draw_line(x, y + cell - 1, x + cell - 1, y + cell - 1);
            if (!ink_at(g, column + 1, row)) draw_line(x + cell - 1, y, x + cell - 1, y + cell - 1);
        }
}

// Row 124 splits the sky and mountains above from the tiled plane below.
constexpr int horizon = 124;

void sky() {
    for (int y = 0; y < horizon; ++y) {
        // A dithered ramp from the darkest grey at the top to a glow at the horizon.
        double level = 1.0 + 5.0 * y / horizon;
        for (int x = 0; x < 320; ++x) {
            // The fractional part of level is compared with a position-based threshold in
            // sixteenths; at level 3.25 four of the sixteen thresholds (0 to 3/16) lie below .25,
            // so those pixels get 4 and the rest 3.
            double threshold = ((x * 7 + y * 13) % 16) / 16.0;
            int colour = static_cast<int>(level) + ((level - std::floor(level)) > threshold ? 1 : 0);
            put_pixel(x, y, static_cast<std::uint8_t>(colour));
        }
    }
    // A fixed seed gives the same stars each run: 70 of them in the top 70 rows, colours 9 plus
    // below(7).
    Random rng(2024);
    for (int k = 0; k < 70; ++k) {
        int x = rng.below(320), y = rng.below(70);
        put_pixel(x, y, static_cast<std::uint8_t>(9 + rng.below(7)));
    }
    // A crescent moon.
    set_colour(14);
    fill_circle(284, 72, 9);
    // A second circle, shifted up-right, covers most of the first and leaves a crescent.
    set_colour(2);
    fill_circle(289, 68, 8);
}

void mountains() {
    for (int x = 0; x < 320; ++x) {
        // The far ridge is drawn first around row 92 and the near ridge around row 106 after it,
        // so the near one overlaps; each has a two-row lighter crest.
        double far = 92 + 10 * std::sin(x * 0.031) + 6 * std::sin(x * 0.083 + 1.0) + 3 * std::sin(x * 0.21);
        double near = 106 + 8 * std::sin(x * 0.045 + 2.0) + 4 * std::sin(x * 0.13);
        for (int y = static_cast<int>(far); y < horizon; ++y) put_pixel(x, y, y < far + 2 ? 6 : 4);
        for (int y = static_cast<int>(near); y < horizon; ++y) put_pixel(x, y, y < near + 2 ? 5 : 3);
    }
}

// The plane of tiles running to the horizon, a map seen at a low angle.
void tiled_plane() {
    for (int y = horizon; y < 200; ++y) {
        // Depth falls as rows approach the viewer: 400 at the horizon row, 2400/81 (about 29.6) at
        // row 199, and u scales the offset from column 160 by it.
        double depth = 2400.0 / (y - horizon + 6);
        for (int x = 0; x < 320; ++x) {
            double u = (x - 160) * depth / 160.0;
            double v = depth;
            double fu = u / 16.0 - std::floor(u / 16.0), fv = v / 16.0 - std::floor(v / 16.0);
            int tu = static_cast<int>(std::floor(u / 16.0)), tv = static_cast<int>(std::floor(v / 16.0));
            int shade_level = ((tu + tv) & 1) ? 5 : 7;
            if (((tu * 7 + tv * 3) & 7) == 0) shade_level = 9;  // some lighter tiles, like paths
            // The threshold shrinks from 0.9 at the horizon toward 0.65 at the bottom, so grout
            // lines widen nearer the viewer.
            double edge = 0.9 - 0.25 * (y - horizon) / 76.0;
            if (fu > edge || fv > edge) shade_level = 10;
            // Fade into the haze near the horizon.
            if (y < horizon + 10) shade_level = (shade_level + 6) / 2;
            put_pixel(x, y, static_cast<std::uint8_t>(shade_level + (y > 170 ? 1 : 0)));
        }
    }
}

}  // namespace

Image draw_title_picture() {
    begin_picture();
    sky();
    mountains();
    tiled_plane();
    const char* word = "TESSELLOR";
    // Nine letters of 30 pixels plus eight 4-pixel gaps make 302, so x0 is 9.
    const int width = 9 * 5 * cell + 8 * 4;
    const int x0 = (320 - width) / 2, y0 = 8;
    // All shadows are drawn in pass 0 before any face, so no letter's shadow falls over its
    // neighbour's face.
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; word[k] != 0; ++k) letter(glyph(word[k]), x0 + k * (5 * cell + 4), y0, pass == 0);
    set_text_mode(0);
    // Each line of text is drawn twice, a dark copy one pixel down and right and then the bright
    // copy over it.
    set_text_colour(1);
    draw_text(101, 58, "TILE  MAP  EDITOR");
    set_text_colour(13);
    draw_text(100, 57, "TILE  MAP  EDITOR");
    set_text_colour(2);
    draw_text(65, 190, "F1 HELP   F10 QUIT   S STATUS");
    set_text_colour(15);
    draw_text(64, 189, "F1 HELP   F10 QUIT   S STATUS");
    // The full 320x200 area is cut out as the returned image.
    return cut_picture(0, 0, 319, 199);
}

}  // namespace make_data

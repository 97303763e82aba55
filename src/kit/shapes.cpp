// Lines, outlines, bars, filled circles and the bevelled window, in the
// current colour, under the clip rectangle.
#include "kit/shapes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kit/page.h"

namespace {

// One byte fill of row y from x1 to x2, cut to the bounds.
void fill_row(const DrawBounds& b, int y, int x1, int x2, std::uint8_t colour) {
    // Rows outside the bounds are dropped; after the columns are clamped, x1 > x2 means the run
    // lay wholly outside.
    if (y < b.y1 || y > b.y2) return;
    x1 = std::max(x1, b.x1);
    x2 = std::min(x2, b.x2);
    if (x1 > x2) return;
    std::memset(current_page() + y * page_width + x1, colour, static_cast<std::size_t>(x2 - x1 + 1));
}

void plot(const DrawBounds& b, int x, int y, std::uint8_t colour) {
    if (b.contains(x, y)) current_page()[y * page_width + x] = colour;
}

}  // namespace

// Vertical and horizontal lines inside the bounds take fast paths. Every other line is plotted
// point by point, and each point is tested against the bounds.
void draw_line(std::int16_t x1_in, std::int16_t y1_in, std::int16_t x2_in, std::int16_t y2_in) {
    const DrawBounds b = draw_bounds();
    if (b.empty()) return;
    const std::uint8_t colour = kit_settings().colour;
    int x1 = x1_in, y1 = y1_in, x2 = x2_in, y2 = y2_in;
    if (x1 == x2 && x1 >= b.x1 && x1 <= b.x2) {
        if (y1 > y2) std::swap(y1, y2);
        // Only the rows are clamped, since the column was checked above; a line wholly above or
        // below leaves y1 past y2, so nothing is drawn.
        y1 = std::max(y1, b.y1);
        y2 = std::min(y2, b.y2);
        std::uint8_t* p = current_page() + x1;
        for (int y = y1; y <= y2; ++y) p[y * page_width] = colour;
        return;
    }
    if (y1 == y2 && y1 >= b.y1 && y1 <= b.y2) {
        if (x1 > x2) std::swap(x1, x2);
        fill_row(b, y1, x1, x2, colour);
        return;
    }
    // Bresenham-style walk with an error sum over n = max(columns, rows) points.
    const int ax = std::abs(x2 - x1) + 1;
    const int ay = std::abs(y2 - y1) + 1;
    const int sx = x2 >= x1 ? 1 : -1;
    const int sy = y2 >= y1 ? 1 : -1;
    // n counts both ends. For (0,0) to (3,1), ax is 4, ay is 2 and n is 4, which plots (0,0),
    // (1,0), (2,1) and (3,1): e reaches 4 after the second and fourth points and steps y.
    const int n = std::max(ax, ay);
    int x = x1, y = y1, e = 0;
    if (ax >= ay) {
        for (int i = 0; i < n; ++i) {
            plot(b, x, y, colour);
            e += ay;
            if (e >= n) {
                e -= n;
                y += sy;
            }
            x += sx;
        }
    } else {
        // In the steep case y moves at every point, and x moves each time the error sum, growing
        // by ax, reaches n.
        for (int i = 0; i < n; ++i) {
            plot(b, x, y, colour);
            e += ax;
            y += sy;
            if (e >= n) {
                e -= n;
                x += sx;
            }
        }
    }
}

void draw_rectangle(std::int16_t x1_in, std::int16_t y1_in, std::int16_t x2_in, std::int16_t y2_in) {
    const DrawBounds b = draw_bounds();
    if (b.empty()) return;
    const std::uint8_t colour = kit_settings().colour;
    int x1 = x1_in, y1 = y1_in, x2 = x2_in, y2 = y2_in;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // A rectangle wholly outside the bounds returns early. Otherwise the sides are plotted only
    // over the visible rows, and fill_row clips the top and bottom rows.
    if (y1 > b.y2 || x1 > b.x2 || y2 < b.y1 || x2 < b.x1) return;
    for (int y = std::max(y1, b.y1); y <= std::min(y2, b.y2); ++y) {
        plot(b, x1, y, colour);
        plot(b, x2, y, colour);
    }
    fill_row(b, y1, x1, x2, colour);
    fill_row(b, y2, x1, x2, colour);
}

void fill_bar(std::int16_t x1_in, std::int16_t y1_in, std::int16_t x2_in, std::int16_t y2_in) {
    const DrawBounds b = draw_bounds();
    if (b.empty()) return;
    const std::uint8_t colour = kit_settings().colour;
    int x1 = x1_in, y1 = y1_in, x2 = x2_in, y2 = y2_in;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x1 > b.x2 || y1 > b.y2 || y2 < b.y1 || x2 < b.x1) return;
    y1 = std::max(y1, b.y1);
    y2 = std::min(y2, b.y2);
    for (int y = y1; y <= y2; ++y) fill_row(b, y, x1, x2, colour);
}

// Midpoint circle; a run of half-width h covers the 2h columns xc-h .. xc+h-1.
void fill_circle(std::int16_t xc_in, std::int16_t yc_in, std::int16_t r_in) {
    const DrawBounds b = draw_bounds();
    if (b.empty()) return;
    const std::uint8_t colour = kit_settings().colour;
    const int xc = xc_in, yc = yc_in, r = r_in;
    // Only circles lying wholly right of or below the bounds are rejected here; all other clipping
    // is left to fill_row.
    if (xc - r > b.x2 || yc - r > b.y2) return;
    // spans mirrors one octant step into the rows yc ± c and yc ± a; a zero half-width gives no
    // run.
    auto spans = [&](int a, int c) {
        if (a > 0) {
            fill_row(b, yc + c, xc - a, xc + a - 1, colour);
            fill_row(b, yc - c, xc - a, xc + a - 1, colour);
        }
        if (c > 0) {
            fill_row(b, yc + a, xc - c, xc + c - 1, colour);
            fill_row(b, yc - a, xc - c, xc + c - 1, colour);
        }
    };
    // With r = 1, d starts at 1 and spans(0, 1) fills row yc from xc - 1 to xc. Then y drops to 0
    // and x rises to 1, which ends the loop.
    int d = 3 - 2 * r, x = 0, y = r;
    while (x < y) {
        spans(x, y);
        if (d < 0) {
            d += 4 * x + 6;
        } else {
            d += 4 * (x - y) + 10;
            --y;
        }
        ++x;
    }
    // After the loop, spans(y, y) fills the rows at the octant boundary where x and y meet.
    if (y >= 0) spans(y, y);
}

void draw_window(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t light,
                 std::uint8_t face, std::uint8_t shadow) {
    const std::uint8_t kept = kit_settings().colour;
    auto at = [](int v) { return static_cast<std::int16_t>(v); };
    set_colour(0);
    // Order matters here. The full bar in colour 0 leaves a one-pixel border, the face fills from
    // two pixels in, and the light and shadow lines then draw the ring between them.
    fill_bar(x1, y1, x2, y2);
    set_colour(face);
    fill_bar(at(x1 + 2), at(y1 + 2), at(x2 - 2), at(y2 - 2));
    set_colour(light);
    draw_line(at(x1 + 1), at(y1 + 1), at(x2 - 1), at(y1 + 1));
    draw_line(at(x1 + 1), at(y1 + 1), at(x1 + 1), at(y2 - 1));
    set_colour(shadow);
    // The shadow lines stop at y1 + 2 and x1 + 2, so the light lines keep the top-right and
    // bottom-left corner pixels.
    draw_line(at(x2 - 1), at(y2 - 1), at(x2 - 1), at(y1 + 2));
    draw_line(at(x2 - 1), at(y2 - 1), at(x1 + 2), at(y2 - 1));
    set_colour(kept);
}

// Pages, the kit-wide settings, clipping, fills, pixels and rectangle copies.
#include "kit/page.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/display.h"
#include "platform/memory.h"

namespace {
KitSettings settings;
}

KitSettings& kit_settings() { return settings; }

Page screen_page() { return platform::screen_page(); }

void init_kit() {
    settings = KitSettings{};
    settings.current_page = screen_page();
}

void set_vga_mode() { platform::set_graphics_screen(); }

void alloc_page(OwnedPage& page) {
    if (page.bytes_.empty()) page.bytes_ = platform::allocate(page_bytes);
}

// The display is no OwnedPage, so it is never released, whoever asks.
void free_page(OwnedPage& page) { page.bytes_.reset(); }

void set_page(Page page) { settings.current_page = page; }

Page current_page() { return settings.current_page; }

void clear_page(std::uint8_t colour) {
    if (settings.current_page != nullptr) std::memset(settings.current_page, colour, page_bytes);
}

void fill_clip_area(std::uint8_t colour) {
    const DrawBounds b = draw_bounds();
    if (b.empty()) return;
    const int w = b.x2 - b.x1 + 1;
    if (w == page_width) {
        std::memset(settings.current_page + b.y1 * page_width, colour,
                    static_cast<std::size_t>((b.y2 - b.y1 + 1) * page_width));
        return;
    }
    for (int y = b.y1; y <= b.y2; ++y)
        std::memset(settings.current_page + y * page_width + b.x1, colour, static_cast<std::size_t>(w));
}

void set_colour(std::uint8_t colour) { settings.colour = colour; }

void set_clip(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    if (y1 > y2) std::swap(y1, y2);
    if (x1 > x2) std::swap(x1, x2);
    settings.clip = ClipRect{static_cast<std::uint16_t>(x1), static_cast<std::uint16_t>(y1),
                             static_cast<std::uint16_t>(x2), static_cast<std::uint16_t>(y2)};
}

void put_pixel(std::int16_t x, std::int16_t y, std::uint8_t colour) {
    const DrawBounds b = draw_bounds();
    if (b.contains(x, y)) settings.current_page[y * page_width + x] = colour;
}

void copy_region(std::int16_t sx1_in, std::int16_t sy1_in, std::int16_t sx2_in, std::int16_t sy2_in,
                 const std::uint8_t* source, std::int16_t dx_in, std::int16_t dy_in, Page destination) {
    if (source == nullptr || destination == nullptr) return;
    // The copy names its own pages; only the clip rectangle matters here.
    const DrawBounds c = clip_on_page(settings.clip);
    if (c.empty()) return;
    int sx1 = sx1_in, sy1 = sy1_in, sx2 = sx2_in, sy2 = sy2_in, dx = dx_in, dy = dy_in;
    if (dy > c.y2 || dx > c.x2 || dx + std::abs(sx2 - sx1) < c.x1 || dy + std::abs(sy2 - sy1) < c.y1) return;
    if (sx1 > sx2) std::swap(sx1, sx2);
    if (sy1 > sy2) std::swap(sy1, sy2);
    sx1 = std::max(sx1, c.x1);
    sy1 = std::max(sy1, c.y1);
    sx2 = std::min(sx2, c.x2);
    sy2 = std::min(sy2, c.y2);
    int w = sx2 - sx1 + 1;
    int h = sy2 - sy1 + 1;
    // The destination corner moves to the clip edge; the source corner stays.
    dx = std::max(dx, c.x1);
    dy = std::max(dy, c.y1);
    if (dy + h > c.y2) h = c.y2 - dy + 1;
    if (dx + w > c.x2) w = c.x2 - dx + 1;
    if (w <= 0 || h <= 0) return;
    if (w == page_width && h == page_height) {
        std::memmove(destination, source, page_bytes);
        return;
    }
    // Within one page, rows go bottom up when the copy moves down, so no row
    // is overwritten before it is read.
    const bool upward = source == destination && dy > sy1;
    for (int i = 0; i < h; ++i) {
        const int r = upward ? h - 1 - i : i;
        std::memmove(destination + (dy + r) * page_width + dx, source + (sy1 + r) * page_width + sx1,
                     static_cast<std::size_t>(w));
    }
}

#pragma once
// Pages of 320 x 200 palette indices, the kit-wide drawing settings, clipping,
// fills, pixels and rectangle copies.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/memory.h"

// A page reference: empty (nullptr) or 64000 bytes, row-major, 320 per row,
// kept alive by their owner (an OwnedPage, or the display itself).
using Page = std::uint8_t*;

constexpr int page_width = 320;
constexpr int page_height = 200;
constexpr int page_bytes = page_width * page_height;

// An off-screen page and the memory it lives in: empty, or 64000 bytes owned
// by this holder alone. Moving hands it on; the memory goes back to the free
// figure when the holder frees it or goes out of scope. Drawing reaches it as
// a Page.
class OwnedPage {
public:
    OwnedPage() = default;
    OwnedPage(std::nullptr_t) {}

    Page get() const { return bytes_.get(); }
    operator Page() const { return bytes_.get(); }
    bool operator==(std::nullptr_t) const { return bytes_.empty(); }

private:
    friend void alloc_page(OwnedPage& page);
    friend void free_page(OwnedPage& page);
    platform::HeapBlock bytes_;
};

// Both edges inclusive.
struct ClipRect {
    std::uint16_t x1 = 0, y1 = 0, x2 = 319, y2 = 199;
};

// The kit-wide settings, set by init_kit and changed only by the setters.
struct KitSettings {
    Page current_page = nullptr;
    ClipRect clip;
    std::uint8_t colour = 0;
    std::uint8_t transparent_colour = 0;
    std::uint8_t text_mode = 2;
    std::uint8_t text_colour = 1;
    std::uint8_t text_background = 0;
    // Cursor shape of the text input field: rows and columns of its bar.
    std::uint8_t cursor_first_row = 7, cursor_last_row = 7;
    std::uint8_t cursor_first_column = 0, cursor_last_column = 7;
    std::string library_name;      // empty: plain files
    std::string library_password;  // de-scrambled from the last library opened
    std::int32_t library_seed = 0;
};

KitSettings& kit_settings();

// A clip rectangle cut to the page, its bounds read as signed numbers, so a clip
// set partly off the page keeps its on-page part and nothing outside the page
// is ever touched.
struct DrawBounds {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    bool empty() const { return x1 > x2 || y1 > y2; }
    bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
inline DrawBounds clip_on_page(const ClipRect& c) {
    DrawBounds b;
    b.x1 = std::max<int>(static_cast<std::int16_t>(c.x1), 0);
    b.y1 = std::max<int>(static_cast<std::int16_t>(c.y1), 0);
    b.x2 = std::min<int>(static_cast<std::int16_t>(c.x2), page_width - 1);
    b.y2 = std::min<int>(static_cast<std::int16_t>(c.y2), page_height - 1);
    return b;
}
// Where drawing may touch the current page; empty when there is none.
inline DrawBounds draw_bounds() {
    const KitSettings& s = kit_settings();
    return s.current_page == nullptr ? DrawBounds{} : clip_on_page(s.clip);
}

// The display memory as a page.
Page screen_page();

void init_kit();
void set_vga_mode();
// Gives an empty page its memory; a page that has memory keeps it and its content.
void alloc_page(OwnedPage& page);
void free_page(OwnedPage& page);
void set_page(Page page);
Page current_page();
void clear_page(std::uint8_t colour);
void fill_clip_area(std::uint8_t colour);
void set_colour(std::uint8_t colour);
void set_clip(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void put_pixel(std::int16_t x, std::int16_t y, std::uint8_t colour);
void copy_region(std::int16_t sx1, std::int16_t sy1, std::int16_t sx2, std::int16_t sy2,
                 const std::uint8_t* source, std::int16_t dx, std::int16_t dy, Page destination);

#include "objects/sprite_overlay.h"

#include <algorithm>

#include "editor/editor_state.h"
#include "kit/page.h"

namespace {

struct Rect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct SpriteEngine {
    std::array<SpriteSlot, sprite_slot_count> slots{};
    std::array<std::uint16_t, sprite_image_count> width{};
    std::array<std::uint16_t, sprite_image_count> height{};
};

SpriteEngine& engine() {
    static SpriteEngine e;
    return e;
}

bool valid_slot(int n) { return n >= 1 && n <= sprite_slot_count; }

Page composition_page() { return editor().backdrop_page; }

// The rectangle of image i at (x, y), reaching one pixel beyond the image.
Rect image_rect(int x, int y, int image) {
    return Rect{x, y, x + sprite_width(image), y + sprite_height(image)};
}

// Saves the picture under `r` from the current page, cut to the page so the
// Block never outgrows its limit and nothing outside the page is read.
void save_under(SpriteSlot& slot, const Rect& r) {
    free_block(slot.background);
    const int x1 = std::max(r.x1, 0), y1 = std::max(r.y1, 0);
    const int x2 = std::min(r.x2, page_width - 1), y2 = std::min(r.y2, page_height - 1);
    slot.saved_x = static_cast<std::int16_t>(x1);
    slot.saved_y = static_cast<std::int16_t>(y1);
    if (x1 > x2 || y1 > y2) return;  // wholly off the page: nothing to keep
    // An image as large as a user's object set may hold can outgrow a full heap;
    // without its background kept the image is then not drawn (see draw_sprites).
    try_get_block(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1), static_cast<std::int16_t>(x2),
                  static_cast<std::int16_t>(y2), slot.background);
}

// Widens the dirty rectangle so it covers the candidate too, then clamps it to the page.
// Both edges may move: a candidate wider than the rectangle on both sides would
// otherwise leave part of the image off the display.
void grow_dirty_rect(SpriteSlot& slot, const Rect& cand) {
    slot.dirty_x1 = static_cast<std::int16_t>(std::max(std::min<int>(slot.dirty_x1, cand.x1), 0));
    slot.dirty_y1 = static_cast<std::int16_t>(std::max(std::min<int>(slot.dirty_y1, cand.y1), 0));
    slot.dirty_x2 =
        static_cast<std::int16_t>(std::min(std::max<int>(slot.dirty_x2, cand.x2), page_width - 1));
    slot.dirty_y2 =
        static_cast<std::int16_t>(std::min(std::max<int>(slot.dirty_y2, cand.y2), page_height - 1));
}

}  // namespace

SpriteSlot& sprite_slot(int n) {
    return engine().slots[static_cast<std::size_t>(std::clamp(n, 1, sprite_slot_count) - 1)];
}

std::uint16_t sprite_width(int image) {
    return image >= 1 && image <= sprite_image_count ? engine().width[static_cast<std::size_t>(image - 1)]
                                                     : 0;
}

std::uint16_t sprite_height(int image) {
    return image >= 1 && image <= sprite_image_count ? engine().height[static_cast<std::size_t>(image - 1)]
                                                     : 0;
}

void init_sprites() {
    SpriteEngine& e = engine();
    const SpriteTable& images = editor().object_sprites;
    // An image missing now keeps the size measured for it before.
    for (int i = 1; i <= sprite_image_count; ++i) {
        if (!images.filled(i)) continue;
        e.width[static_cast<std::size_t>(i - 1)] = block_width(images.slot(i));
        e.height[static_cast<std::size_t>(i - 1)] = block_height(images.slot(i));
    }
    for (SpriteSlot& slot : e.slots) {
        free_block(slot.background);
        slot.state = sprite_hidden;
        slot.dirty_x1 = slot.dirty_y1 = slot.dirty_x2 = slot.dirty_y2 = 0;
    }
    copy_region(0, 0, 319, 199, screen_page(), 0, 0, composition_page());
}

void sprite_on(std::uint16_t n, std::int16_t x, std::int16_t y, std::uint16_t image) {
    if (!valid_slot(n)) return;
    SpriteSlot& slot = sprite_slot(n);
    slot.x = x;
    slot.y = y;
    slot.image = image;
    slot.state = sprite_shown;
    save_under(slot, image_rect(x, y, image));
}

void sprite_off(std::uint16_t n) {
    if (!valid_slot(n)) return;
    SpriteSlot& slot = sprite_slot(n);
    if (slot.state != sprite_shown) return;
    free_block(slot.background);
    slot.state = sprite_leaving;
}

void erase_sprites() {
    set_page(composition_page());
    for (SpriteSlot& slot : engine().slots) {
        if (slot.state != sprite_shown || slot.background == nullptr) continue;
        Rect cand = image_rect(slot.x, slot.y, slot.image);
        cand.x1 = slot.saved_x;
        cand.y1 = slot.saved_y;
        put_block(slot.saved_x, slot.saved_y, slot.background, 0);
        slot.dirty_x1 = static_cast<std::int16_t>(slot.x - 1);
        slot.dirty_y1 = static_cast<std::int16_t>(slot.y - 1);
        slot.dirty_x2 = static_cast<std::int16_t>(slot.x + 1);
        slot.dirty_y2 = static_cast<std::int16_t>(slot.y + 1);
        grow_dirty_rect(slot, cand);
    }
}

void draw_sprites() {
    const Page composition = composition_page();
    set_page(composition);
    SpriteEngine& e = engine();
    // Every background is saved before any image is drawn, so none holds another sprite.
    for (SpriteSlot& slot : e.slots) {
        if (slot.state != sprite_shown) continue;
        const Rect cand = image_rect(slot.x, slot.y, slot.image);
        save_under(slot, cand);
        grow_dirty_rect(slot, cand);
    }
    const SpriteTable& images = editor().object_sprites;
    std::uint32_t total = 0;
    for (const SpriteSlot& slot : e.slots) {
        if (slot.state != sprite_shown) continue;
        // Only over a kept background, so erasing always leaves the picture whole.
        if (images.filled(slot.image) && slot.background != nullptr)
            put_block(slot.x, slot.y, images.slot(slot.image), 1);
        total +=
            static_cast<std::uint32_t>((slot.dirty_x2 - slot.dirty_x1) * (slot.dirty_y2 - slot.dirty_y1));
    }
    if (total >= 64000) {
        copy_region(0, 0, 319, 199, composition, 0, 0, screen_page());
        return;
    }
    for (SpriteSlot& slot : e.slots) {
        if (slot.state == sprite_hidden) continue;
        copy_region(slot.dirty_x1, slot.dirty_y1, slot.dirty_x2, slot.dirty_y2, composition, slot.dirty_x1,
                    slot.dirty_y1, screen_page());
        if (slot.state == sprite_leaving) slot.state = sprite_hidden;
    }
}

void release_sprites() {
    SpriteEngine& e = engine();
    for (SpriteSlot& slot : e.slots) free_block(slot.background);
    e = SpriteEngine{};
}

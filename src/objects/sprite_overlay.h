#pragma once
// The sprite overlay engine: images moved over a picture without disturbing
// it. Everything is composed on backdrop_page; only the changed rectangle of
// each slot is copied to the display. The images are those of object_sprites.
#include <array>
#include <cstdint>

#include "kit/block.h"

constexpr int sprite_slot_count = 1;  // slot 1 is the object cursor
constexpr int sprite_image_count = 1000;

// Slot states.
constexpr std::uint8_t sprite_hidden = 0;
constexpr std::uint8_t sprite_shown = 1;
constexpr std::uint8_t sprite_leaving = 2;  // switched off, the display not yet cleaned

struct SpriteSlot {
    std::uint16_t image = 0;
    std::int16_t x = 0, y = 0;              // where the image goes on the next draw_sprites
    std::int16_t saved_x = 0, saved_y = 0;  // top-left corner of what `background` holds
    std::uint8_t state = sprite_hidden;
    std::int16_t dirty_x2 = 0, dirty_y2 = 0;
    std::int16_t dirty_x1 = 0, dirty_y1 = 0;
    Block background = nullptr;  // owned by the slot; empty while the slot is off
};

// Slot n, counted from 1.
SpriteSlot& sprite_slot(int n);
// The size of image i as last measured by init_sprites (0 x 0 if never).
std::uint16_t sprite_width(int image);
std::uint16_t sprite_height(int image);

// Measures the images, turns every slot off and copies the display into the composition page.
void init_sprites();
// Shows `image` in `slot` at (x, y), saving the picture under it from the current page.
void sprite_on(std::uint16_t slot, std::int16_t x, std::int16_t y, std::uint16_t image);
// Switches a shown slot off; the next draw_sprites cleans the display.
void sprite_off(std::uint16_t slot);
// Composition page current; the saved picture is put back under every shown slot.
void erase_sprites();
// Composition page current; saves under, draws every shown slot and copies the changed rectangles.
void draw_sprites();
// Releases the saved pictures and forgets every slot and measured size (shutdown).
void release_sprites();

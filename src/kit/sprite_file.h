#pragma once
// Sprite files: a palette and up to 1000 numbered images.
#include <array>
#include <cstdint>
#include <string_view>

#include "kit/block.h"
#include "kit/palette.h"

constexpr int sprite_slots = 1000;

// Slots 1..1000; each empty or one Block owned by the table, so a table is
// moved, never copied, and gives its images back when it goes.
struct SpriteTable {
    std::array<Block, sprite_slots> slots{};
    Block& slot(int n) { return slots[n - 1]; }
    BlockView slot(int n) const { return slots[n - 1]; }
    bool filled(int n) const { return n >= 1 && n <= sprite_slots && slots[n - 1] != nullptr; }
};

enum class SpriteLoad {
    loaded,            // the images (those before a record cut short) and the palette
    refused,           // missing, or not a sprite file: the table empty, the palette as it was
    not_enough_memory  // an image did not fit the free memory: the same as refused
};

// Empties the slots, giving back what they held, then reads the file.
SpriteLoad load_sprite_file(std::string_view name, SpriteTable& table, Palette& palette);
void free_sprite_table(SpriteTable& table);

/*
 * Lays out every slot of a sprite file in one grid picture. cell_of picks a single cell size from
 * the largest images. contact_sheet_size and contact_sheet derive the grid from that size by the
 * same arithmetic, so a caller can pass the size to sheet_refusal before contact_sheet allocates
 * anything. contact_sheet then picks a background entry that no image uses, fills the sheet with
 * it, and draws each slot's number and image into its cell.
 */
#include "companion/contact_sheet.h"

#include <algorithm>
#include <array>
#include <string>

#include "formats/size_limits.h"

namespace companion {

namespace {

constexpr int label_strip = 8;  // the height of a slot number's strip

// Each cell as large as the largest image (at least 32 wide with numbers).
struct Cell {
    int width = 16, height = 16;
};
// Empty and zero-sized slots do not count towards the size; when no slot counts, the cell is 16 by
// 16. For example, images of 24 x 40 and 10 x 10 with numbers give a 32 x 40 cell.
Cell cell_of(const formats::SpriteFile& sprites, bool numbers) {
    int width = 1, height = 1;
    bool any = false;
    for (const auto& slot : sprites.slots) {
        if (!slot || slot->width == 0 || slot->height == 0) continue;
        width = std::max<int>(width, slot->width);
        height = std::max<int>(height, slot->height);
        any = true;
    }
    if (!any) width = height = 16;
    if (numbers) width = std::max(width, 32);
    return {width, height};
}

}  // namespace

SheetSize contact_sheet_size(const formats::SpriteFile& sprites, int columns, bool numbers) {
    const Cell cell = cell_of(sprites, numbers);
    // An empty file still gets one cell, so neither side is zero. For example, 45 slots in 20
    // columns give 3 rows of 20 columns, while 5 slots give 1 row of 5, since min(across, count)
    // narrows a sheet holding fewer slots than columns.
    const std::uint64_t count = std::max<std::uint64_t>(sprites.slots.size(), 1);
    const std::uint64_t across = static_cast<std::uint64_t>(std::max(columns, 1));
    const std::uint64_t rows = (count + across - 1) / across;
    return {std::min(across, count) * static_cast<std::uint64_t>(cell.width),
            rows * static_cast<std::uint64_t>(cell.height + (numbers ? label_strip : 0))};
}

std::string sheet_refusal(SheetSize size) {
    // Each side fits 32 bits (1000 cells of 65535 pixels), so the product cannot overflow.
    if (size.width * size.height <= formats::max_picture_pixels) return {};
    return "the sheet would be " + std::to_string(size.width) + " x " + std::to_string(size.height) +
           " pixels, more than the " + std::to_string(formats::max_picture_pixels) +
           " pixels a picture may hold";
}

IndexedImage contact_sheet(const formats::SpriteFile& sprites, int columns, bool numbers, bool objects) {
    columns = std::max(columns, 1);
    const Cell cell = cell_of(sprites, numbers);
    const int cell_width = cell.width, cell_height = cell.height;
    const int label_height = numbers ? label_strip : 0;
    const int count = std::max<int>(static_cast<int>(sprites.slots.size()), 1);
    const int rows = (count + columns - 1) / columns;
    const int used_columns = std::min(columns, count);

    // What no image covers is transparent, in an entry no image uses, so png2spr
    // leaves empty slots empty; when every entry is in use it is colour 0.
    std::array<bool, 256> used{};
    for (const auto& slot : sprites.slots)
        if (slot)
            for (std::uint8_t p : slot->pixels) used[p] = true;
    if (numbers) used[interface_text_colour] = true;
    // Counting down from 255 finds the highest unused entry. When all 256 are used, clear ends at
    // -1, so the sheet has no transparent entry and std::max makes the background colour 0.
    int clear = 255;
    while (clear >= 0 && used[clear]) --clear;
    // With objects, entry 0 is the transparent one even when images use it, because their colour 0
    // pixels already mean transparent.
    if (objects) clear = 0;

    IndexedImage sheet = blank_image(used_columns * cell_width, rows * (cell_height + label_height),
                                     static_cast<std::uint8_t>(std::max(clear, 0)));
    sheet.palette = numbers ? displayed_palette(sprites.palette) : widened_palette(sprites.palette);
    sheet.transparent_index = clear;
    const auto background = static_cast<std::uint8_t>(std::max(clear, 0));
    for (int k = 0; k < static_cast<int>(sprites.slots.size()); ++k) {
        const int x = (k % columns) * cell_width;
        const int y = (k / columns) * (cell_height + label_height);
        if (numbers) put_text(sheet, x, y, std::to_string(k + 1), interface_text_colour, background);
        if (sprites.slots[k]) put_image(sheet, *sprites.slots[k], x, y + label_height, false);
    }
    return sheet;
}

}  // namespace companion

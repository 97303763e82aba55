#include "companion/contact_sheet.h"

#include <algorithm>
#include <array>
#include <string>

namespace companion {

IndexedImage contact_sheet(const formats::SpriteFile& sprites, int columns, bool numbers, bool objects) {
    columns = std::max(columns, 1);
    int cell_width = 1, cell_height = 1;
    bool any = false;
    for (const auto& slot : sprites.slots) {
        if (!slot || slot->width == 0 || slot->height == 0) continue;
        cell_width = std::max<int>(cell_width, slot->width);
        cell_height = std::max<int>(cell_height, slot->height);
        any = true;
    }
    if (!any) cell_width = cell_height = 16;
    const int label_height = numbers ? 8 : 0;
    if (numbers) cell_width = std::max(cell_width, 32);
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
    int clear = 255;
    while (clear >= 0 && used[clear]) --clear;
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

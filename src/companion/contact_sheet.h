#pragma once
// A contact sheet of a sprite file: every slot in a grid, for checking a set.
#include <cstdint>
#include <string>

#include "companion/indexed_image.h"
#include "formats/sprite_format.h"

namespace companion {

constexpr int default_sheet_columns = 20;  // as PICK mode lays out a tile set

// Slot n of the file's records sits in grid cell n - 1, `columns` cells a row,
// each cell as large as the largest image, the image at its top-left corner.
// Whatever no image covers is transparent (in the highest entry no image uses),
// so the sheet cut again leaves empty slots empty. With `numbers` every cell
// has an 8-pixel strip above it with its slot number (cells then at least 32
// pixels wide) and entries 252..255 hold the interface greys; otherwise the
// palette is the file's.
// With `objects` colour 0 is the transparent entry, as object images use it.
// The sheet's size must fit the picture limit (see sheet_refusal): it is
// computed before anything is made.
IndexedImage contact_sheet(const formats::SpriteFile& sprites, int columns, bool numbers,
                           bool objects = false);

// The size of that sheet, computed without making it: any number of columns,
// however wide the images.
struct SheetSize {
    std::uint64_t width = 0, height = 0;
};
SheetSize contact_sheet_size(const formats::SpriteFile& sprites, int columns, bool numbers);
// Empty when a picture of that size is within formats::max_picture_pixels,
// else the reason, naming the size and the limit.
std::string sheet_refusal(SheetSize size);

}  // namespace companion

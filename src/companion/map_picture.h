#pragma once
// Pictures of a map as the editor shows it: the whole map at full size as PLOT
// mode draws it, and MAP mode's overview of one pixel per cell.
#include <array>
#include <cstdint>

#include "companion/indexed_image.h"
#include "formats/map_format.h"
#include "formats/sprite_format.h"

namespace companion {

constexpr int tile_size = 16;
constexpr int paintable_tiles = 200;

// The image in slot n (1-based) of the set, or none.
const formats::Image* slot_image(const formats::SpriteFile& set, int n);

// The palette the editor shows everything in after loading the tile set and
// then the object set: the last one loaded, so the object set's when there is
// one, with entries 252..255 as the interface greys.
Palette8 shown_palette(const formats::SpriteFile& tiles, const formats::SpriteFile* objects);

// The whole map, 16 x 16 pixels per cell: tiles 1..200 opaque, cells of other
// values or of empty slots black; then, when `objects` is given, every record
// in use in record order with colour 0 transparent, and with `numbers` each
// record's number over it in the interface text colours. The palette is
// shown_palette's.
IndexedImage draw_map(const formats::MapFile& map, const formats::SpriteFile& tiles,
                      const formats::SpriteFile* objects, bool numbers);

// The dominant colour of every cell value as MAP mode paints it: tiles 1..255
// of the set that are present, black for the rest.
std::array<std::uint8_t, 256> tile_colours(const formats::SpriteFile& tiles);

// One pixel per cell in its value's dominant colour.
IndexedImage draw_overview(const formats::MapFile& map, const formats::SpriteFile& tiles);

}  // namespace companion

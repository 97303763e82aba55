#pragma once
// A PNG tile sheet cut into the images of a sprite file with one palette in
// entries 0..251 (252..255 stay free for the interface): a palette of its own,
// one that leaves a range of entries free for another set, or the palette of
// an existing set, so that sets can share the editor's one palette.
#include <optional>
#include <string>

#include "companion/png_io.h"
#include "formats/read_result.h"
#include "formats/sprite_format.h"

namespace companion {

constexpr int sheet_palette_entries = 252;

struct SheetOptions {
    int tile_width = 16;
    int tile_height = 16;
    // Object images: transparent pixels become colour 0 and no opaque pixel
    // does. Tiles: a transparent pixel of a tile is black, colour 0 is black.
    bool objects = false;
    int first_slot = 1;
    // libimagequant's settings, used only for a sheet of more colours than fit.
    int quality_min = 0;
    int quality_max = 100;
    float dither = 1.0f;
    // Map the sheet onto this palette (an existing set's) and keep it
    // unchanged, instead of making one.
    std::optional<formats::PaletteBytes> palette;
    // A palette of its own that uses no entry in reserve_first..reserve_last
    // (within 1..255) and holds black there; 0 for none.
    int reserve_first = 0;
    int reserve_last = 0;
};

enum class ColourMapping {
    kept,       // an indexed sheet's own indices and colours
    exact,      // every colour of the sheet has an entry of its own
    quantised,  // libimagequant chose the palette
    onto,       // mapped onto a given palette by libimagequant
};

struct SheetConversion {
    formats::SpriteFile sprites;
    int cells = 0;   // cells cut from the sheet, row by row
    int images = 0;  // cells that were not fully transparent
    ColourMapping mapping = ColourMapping::exact;
    int sheet_colours = 0;          // distinct colours of the opaque pixels, at the palette's 6-bit depth
    int palette_colours = 0;        // entries the images use
    double quantisation_error = 0;  // libimagequant's mean square error (remapping error when `onto`)
    int quality = 100;              // libimagequant's quality 0..100
};

// A pixel whose alpha is below half counts as transparent; a cell of only such
// pixels leaves its slot empty. Refuses a sheet that is not a whole number of
// cells, cells too large for a block, slots beyond 1000, a sheet with nothing
// opaque, and a quality libimagequant cannot reach.
formats::ReadResult<SheetConversion> sprites_from_sheet(const PngPicture& sheet, const SheetOptions& options);

// One line for the person: how the colours were given their entries.
std::string describe_mapping(const SheetConversion& conversion);

}  // namespace companion

/*
 * Cuts a decoded sheet into equal cells and turns each cell with an opaque pixel into an indexed
 * sprite image sharing one palette of entries 0..251. sprites_from_sheet checks the options, marks
 * empty cells, and fills one index buffer per cell by the first way that works: a given palette
 * (map_onto), or else the sheet's own indices (keep_indices), one entry per colour (map_exactly),
 * or libimagequant (quantise). Every way walks the pixels through Grid::each_used_pixel and writes
 * into the same buffers and SheetConversion. fill_images then puts the buffers into slots, and
 * count_entries counts the entries they use.
 */
#include "companion/sheet_cutting.h"

#include <libimagequant.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

#include "companion/indexed_image.h"
#include "formats/image_format.h"

namespace companion {
namespace {

using Result = formats::ReadResult<SheetConversion>;

// Alpha 0..127 is transparent and 128..255 opaque; every step below uses this same test, so cells,
// histograms and remapping agree on which pixels count.
bool transparent(const Rgba& pixel) { return pixel.a < 128; }

// A colour at the palette's depth, as one number.
std::uint32_t key_of(const Rgba& pixel) {
    // Packs three narrowed components into 6-bit fields, red in bits 12..17, green in 6..11 and
    // blue in 0..5, so two colours that look different at 8 bits but match at the palette's depth
    // share one key.
    return std::uint32_t(narrow_component(pixel.r)) << 12 | std::uint32_t(narrow_component(pixel.g)) << 6 |
           narrow_component(pixel.b);
}
// Unpacks a key made by key_of into the three component bytes of one entry. It does no range
// check, so the entry must be below 256.
void store_key(formats::PaletteBytes& palette, int entry, std::uint32_t key) {
    palette[entry * 3] = static_cast<std::uint8_t>(key >> 12 & 0x3F);
    palette[entry * 3 + 1] = static_cast<std::uint8_t>(key >> 6 & 0x3F);
    palette[entry * 3 + 2] = static_cast<std::uint8_t>(key & 0x3F);
}
// Black packs to 0 because every field is zero, which is why entry 0 and this key are compared
// directly below.
constexpr std::uint32_t black_key = 0;

// A reserve_first of 0 turns the reserve off whatever reserve_last holds. Otherwise both ends are
// inclusive: 200..210 reserves eleven entries.
bool reserved(const SheetOptions& options, int entry) {
    return options.reserve_first > 0 && entry >= options.reserve_first && entry <= options.reserve_last;
}

// The entries a palette of the sheet's own may give its colours, in order:
// 1..251 but the reserved ones. Entry 0 is black for tiles and transparent for objects.
std::vector<int> free_entries(const SheetOptions& options) {
    // With no reserve this gives 251 entries, 1..251. With 200..251 reserved it gives 199, 1..199.
    std::vector<int> entries;
    for (int e = 1; e < sheet_palette_entries; ++e)
        if (!reserved(options, e)) entries.push_back(e);
    return entries;
}

// x and y are the cell's top-left pixel in the sheet. empty stays true until an opaque pixel is
// found.
struct Cell {
    int x = 0, y = 0;
    bool empty = true;
};

// The sheet cut into cells; visits every pixel of the cells that are not
// empty with the cell's number, the pixel's place in the cell and in the sheet.
struct Grid {
    // Holds references only, so the sheet and the options must outlive the Grid.
    const PngPicture& sheet;
    const SheetOptions& options;
    std::vector<Cell> cells;

    // visit gets the cell number k, the pixel's place p = y * tile_width + x within the cell's
    // buffer, and its index into sheet.rgba. Cells are visited in order and pixels row by row, so
    // "first shown" below means this order.
    template <class Visit>
    void each_used_pixel(Visit visit) const {
        for (std::size_t k = 0; k < cells.size(); ++k) {
            if (cells[k].empty) continue;
            for (int y = 0; y < options.tile_height; ++y)
                for (int x = 0; x < options.tile_width; ++x) {
                    // With 16 x 16 tiles on a 64-pixel-wide sheet, pixel (3, 2) of the cell at
                    // (16, 32) is at (32 + 2) * 64 + 16 + 3 = 2195.
                    const std::size_t at = std::size_t(cells[k].y + y) * sheet.width + cells[k].x + x;
                    visit(k, y * options.tile_width + x, at);
                }
        }
    }
};

// The cell images, indexed, once every used pixel has its entry.
void fill_images(SheetConversion& out, const Grid& grid,
                 const std::vector<std::vector<std::uint8_t>>& pixels) {
    // first_slot is 1-based, so cell k goes to slot index first - 1 + k. With first_slot 5, cells
    // 0..2 fill indices 4..6.
    const int first = grid.options.first_slot;
    int last_used = 0;
    for (std::size_t k = 0; k < grid.cells.size(); ++k)
        if (!grid.cells[k].empty) last_used = static_cast<int>(k);
    // The slot list ends at the last cell with an opaque pixel, so trailing empty cells add no
    // slots. Empty cells before it stay nullopt. The caller makes sure at least one cell is not
    // empty.
    out.sprites.slots.assign(std::size_t(first - 1 + last_used + 1), std::nullopt);
    for (int k = 0; k <= last_used; ++k) {
        if (grid.cells[k].empty) continue;
        formats::Image image;
        image.width = static_cast<std::uint16_t>(grid.options.tile_width);
        image.height = static_cast<std::uint16_t>(grid.options.tile_height);
        image.pixels = pixels[k];
        out.sprites.slots[std::size_t(first - 1 + k)] = std::move(image);
        ++out.images;
    }
}

// Counts distinct indices over every image, entry 0 included when transparent or black pixels use
// it. The result goes to palette_colours.
int count_entries(const formats::SpriteFile& sprites) {
    std::array<bool, 256> seen{};
    for (const auto& slot : sprites.slots)
        if (slot)
            for (std::uint8_t p : slot->pixels) seen[p] = true;
    return static_cast<int>(std::count(seen.begin(), seen.end(), true));
}

// An indexed sheet whose used entries already lie in the free part of the
// palette keeps them: same indices, same colours.
bool keep_indices(const Grid& grid, SheetConversion& out, std::vector<std::vector<std::uint8_t>>& pixels) {
    // Transparent pixels are left out, so their indices never stop an indexed sheet from being
    // kept.
    const PngPicture& sheet = grid.sheet;
    if (!sheet.indexed) return false;
    std::array<bool, 256> used{};
    bool fits = true;
    grid.each_used_pixel([&](std::size_t, int, std::size_t at) {
        if (transparent(sheet.rgba[at])) return;
        used[sheet.indices[at]] = true;
        // An index of 252 or more would reach the interface entries, and a reserved one would hit
        // the range kept for another set. Either one means the indices cannot be kept.
        if (sheet.indices[at] >= sheet_palette_entries || reserved(grid.options, sheet.indices[at]))
            fits = false;
    });
    if (!fits) return false;
    // Entry 0 is black for tiles (the bars and empty cells use it) and the
    // transparent colour for objects.
    if (used[0] && (grid.options.objects || key_of(sheet.palette[0]) != black_key)) return false;

    // Returns before writing anything when the indices do not fit. Only after that check are all
    // non-reserved entries 1..251 copied, used or not.
    for (int i = 1; i < sheet_palette_entries; ++i)
        if (!reserved(grid.options, i)) store_key(out.sprites.palette, i, key_of(sheet.palette[i]));
    // Transparent pixels get 0, so an object's transparency and a tile's black both land in entry
    // 0.
    grid.each_used_pixel([&](std::size_t k, int p, std::size_t at) {
        pixels[k][p] = transparent(sheet.rgba[at]) ? 0 : sheet.indices[at];
    });
    out.mapping = ColourMapping::kept;
    // Counts distinct indices, so two indices of the same colour count twice here.
    out.sheet_colours = static_cast<int>(std::count(used.begin(), used.end(), true));
    return true;
}

// Every distinct colour gets an entry of its own, in the order the sheet first
// shows them; none when there are more colours than entries.
bool map_exactly(const Grid& grid, SheetConversion& out, std::vector<std::vector<std::uint8_t>>& pixels) {
    const PngPicture& sheet = grid.sheet;
    const bool objects = grid.options.objects;
    // For tiles black is seeded at entry 0, so black pixels take no free entry. For objects black
    // takes a free entry like any other colour, and 0 stays transparent.
    std::unordered_map<std::uint32_t, int> entry_of;
    if (!objects) entry_of[black_key] = 0;
    const std::vector<int> entries = free_entries(grid.options);
    std::size_t next = 0;
    bool fits = true;
    bool black_used = false;
    grid.each_used_pixel([&](std::size_t, int, std::size_t at) {
        // Once the palette is full the rest of the walk does nothing. Entries already stored stay
        // in the palette, so the caller clears it before quantising.
        if (!fits || transparent(sheet.rgba[at])) return;
        const std::uint32_t key = key_of(sheet.rgba[at]);
        if (key == black_key) black_used = true;
        if (entry_of.contains(key)) return;
        // Tiles can hold 251 colours besides black (fewer with a reserve), and objects 251 in all.
        if (next >= entries.size()) {
            fits = false;
            return;
        }
        store_key(out.sprites.palette, entries[next], key);
        entry_of[key] = entries[next++];
    });
    if (!fits) return false;
    grid.each_used_pixel([&](std::size_t k, int p, std::size_t at) {
        const Rgba& pixel = sheet.rgba[at];
        // Every opaque key was given an entry in the first walk, so operator[] only finds keys
        // here and adds none.
        pixels[k][p] = transparent(pixel) ? 0 : static_cast<std::uint8_t>(entry_of[key_of(pixel)]);
    });
    out.mapping = ColourMapping::exact;
    // The seeded black is left out of the count unless a pixel used it. Red alone counts 1, red
    // and black count 2.
    out.sheet_colours = static_cast<int>(entry_of.size()) - (objects || black_used ? 0 : 1);
    return true;
}

// One overload per libimagequant type lets a single deleter serve every LiqPtr, and each handle is
// destroyed by its own function however the function returns.
struct LiqDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_histogram* p) const { liq_histogram_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
};
template <class T>
using LiqPtr = std::unique_ptr<T, LiqDeleter>;

// The opaque pixels' colours at the palette's depth, with their counts (tiles
// count transparent pixels as black), for libimagequant's histogram.
std::vector<liq_histogram_entry> sheet_histogram(const Grid& grid, int& distinct) {
    const PngPicture& sheet = grid.sheet;
    const bool objects = grid.options.objects;
    std::unordered_map<std::uint32_t, unsigned> counts;
    grid.each_used_pixel([&](std::size_t, int, std::size_t at) {
        if (objects && transparent(sheet.rgba[at])) return;
        ++counts[transparent(sheet.rgba[at]) ? black_key : key_of(sheet.rgba[at])];
    });
    // The count is taken at the palette's depth, so colours that differ only below 6 bits are one
    // colour here.
    distinct = static_cast<int>(counts.size());
    std::vector<liq_histogram_entry> entries;
    entries.reserve(counts.size());
    for (const auto& [key, count] : counts)
        entries.push_back({liq_color{widen_component(std::uint8_t(key >> 12 & 0x3F)),
                                     widen_component(std::uint8_t(key >> 6 & 0x3F)),
                                     widen_component(std::uint8_t(key & 0x3F)), 255},
                           count});
    return entries;
}

// Remaps each cell on its own so no dithering runs across a tile's edge;
// `entry_of` gives our entry for each of libimagequant's.
std::string remap_cells(const Grid& grid, liq_attr* attr, liq_result* result,
                        const std::array<std::uint8_t, 256>& entry_of,
                        std::vector<std::vector<std::uint8_t>>& pixels) {
    const PngPicture& sheet = grid.sheet;
    const SheetOptions& options = grid.options;
    const bool objects = options.objects;
    // Dither values outside 0..1 are clamped, so 1.5 behaves as 1 and -1 as 0.
    liq_set_dithering_level(result, std::clamp(options.dither, 0.0f, 1.0f));
    const liq_palette* palette = liq_get_palette(result);
    // A placeholder for transparent object pixels: a colour of the palette
    // exactly, so it passes no dithering error to its neighbours.
    const liq_color filler = palette->count > 0 ? palette->entries[0] : liq_color{0, 0, 0, 255};
    const int width = options.tile_width, height = options.tile_height;
    // Both buffers are reused for every cell. Each libimagequant image is destroyed at the end of
    // its loop pass, before the next cell overwrites cell_rgba.
    std::vector<Rgba> cell_rgba(std::size_t(width) * height);
    std::vector<std::uint8_t> remapped(cell_rgba.size());
    for (std::size_t k = 0; k < grid.cells.size(); ++k) {
        const Cell& cell = grid.cells[k];
        if (cell.empty) continue;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgba& p = sheet.rgba[std::size_t(cell.y + y) * sheet.width + cell.x + x];
                // Opaque pixels are passed with full alpha, so partly transparent ones are
                // remapped by colour alone.
                cell_rgba[std::size_t(y) * width + x] = !transparent(p) ? Rgba{p.r, p.g, p.b, 255}
                                                        : objects ? Rgba{filler.r, filler.g, filler.b, 255}
                                                                  : Rgba{0, 0, 0, 255};
            }
        LiqPtr<liq_image> image(liq_image_create_rgba(attr, cell_rgba.data(), width, height, 0));
        if (!image ||
            liq_write_remapped_image(result, image.get(), remapped.data(), remapped.size()) != LIQ_OK)
            return "libimagequant could not remap tile " + std::to_string(k + 1);
        for (std::size_t p = 0; p < remapped.size(); ++p) {
            const std::size_t at = std::size_t(cell.y + p / width) * sheet.width + cell.x + p % width;
            // The transparency test uses the original sheet pixel, not the filler, so object
            // pixels that were transparent always end up as entry 0 whatever they were remapped
            // to.
            pixels[k][p] = (objects && transparent(sheet.rgba[at])) ? 0 : entry_of[remapped[p]];
        }
    }
    return {};
}

// libimagequant chooses the palette from the histogram of the opaque pixels
// (tiles keep black), then remaps each cell.
std::string quantise(const Grid& grid, SheetConversion& out, std::vector<std::vector<std::uint8_t>>& pixels) {
    const SheetOptions& options = grid.options;
    const bool objects = options.objects;
    const std::vector<int> entries = free_entries(options);
    // Tiles get one more colour than free entries because black goes to entry 0: 251 + 1 = 252
    // with no reserve, or 199 + 1 = 200 with 200..251 reserved. Objects get 251 at most.
    const int colours = static_cast<int>(entries.size()) + (objects ? 0 : 1);
    // The histogram's distinct count becomes sheet_colours before any libimagequant call, so it is
    // set even when quantising fails.
    std::vector<liq_histogram_entry> histogram_entries = sheet_histogram(grid, out.sheet_colours);

    LiqPtr<liq_attr> attr(liq_attr_create());
    if (!attr) return "libimagequant could not start";
    liq_set_max_colors(attr.get(), colours);
    // The palette holds 6-bit components: finer distinctions are lost anyway.
    liq_set_min_posterization(attr.get(), 2);
    // An out-of-range quality is refused here, before any histogram is built.
    if (liq_set_quality(attr.get(), options.quality_min, options.quality_max) != LIQ_OK)
        return "quality " + std::to_string(options.quality_min) + "-" + std::to_string(options.quality_max) +
               " is not a range within 0..100";

    LiqPtr<liq_histogram> histogram(liq_histogram_create(attr.get()));
    // Tiles keep an exact black in entry 0.
    if (!objects) liq_histogram_add_fixed_color(histogram.get(), liq_color{0, 0, 0, 255}, 0);
    if (liq_histogram_add_colors(histogram.get(), attr.get(), histogram_entries.data(),
                                 static_cast<int>(histogram_entries.size()), 0) != LIQ_OK)
        return "libimagequant refused the colours";
    liq_result* raw_result = nullptr;
    const liq_error quantised = liq_histogram_quantize(histogram.get(), attr.get(), &raw_result);
    // The result is owned at once, even when quantising failed, so any result handed back is still
    // destroyed.
    LiqPtr<liq_result> result(raw_result);
    // This case is tested first because it gets its own message naming the colour count.
    if (quantised == LIQ_QUALITY_TOO_LOW)
        return "cannot reach quality " + std::to_string(options.quality_min) + " with " +
               std::to_string(colours) + " colours";
    if (quantised != LIQ_OK || !result) return "libimagequant could not quantise the colours";

    const liq_palette* palette = liq_get_palette(result.get());
    // Our entry for each of libimagequant's: tiles put black in entry 0, the
    // rest take the free entries in order.
    std::array<std::uint8_t, 256> entry_of{};
    // black is the first palette colour that narrows to 0,0,0. The fixed colour added above should
    // normally make one exist.
    int black = -1;
    if (!objects)
        for (unsigned i = 0; i < palette->count; ++i)
            if (black < 0 && narrow_component(palette->entries[i].r) == 0 &&
                narrow_component(palette->entries[i].g) == 0 && narrow_component(palette->entries[i].b) == 0)
                black = static_cast<int>(i);
    // If black sits at position 3, positions 0..2 take the first free entries and black takes 0.
    // With no black found the first colour takes 0. For objects entry 0 is never given out and
    // keeps the zero the caller wrote.
    bool zero_taken = objects || black >= 0;
    std::size_t next = 0;
    for (unsigned i = 0; i < palette->count && i < 256; ++i) {
        const liq_color c = palette->entries[i];
        int entry = 0;
        if (static_cast<int>(i) == black || !zero_taken) {
            zero_taken = true;
        } else {
            // The max_colors limit should keep the count within the free entries plus 0, so this
            // is a guard.
            if (next >= entries.size()) return "libimagequant gave more colours than the palette holds";
            entry = entries[next++];
        }
        entry_of[i] = static_cast<std::uint8_t>(entry);
        // The 8-bit palette colour is narrowed to the palette's depth.
        out.sprites.palette[entry * 3] = narrow_component(c.r);
        out.sprites.palette[entry * 3 + 1] = narrow_component(c.g);
        out.sprites.palette[entry * 3 + 2] = narrow_component(c.b);
    }
    if (std::string failed = remap_cells(grid, attr.get(), result.get(), entry_of, pixels); !failed.empty())
        return failed;
    out.mapping = ColourMapping::quantised;
    // A negative error or quality from libimagequant is clamped to 0.
    out.quantisation_error = std::max(0.0, liq_get_quantization_error(result.get()));
    out.quality = std::max(0, liq_get_quantization_quality(result.get()));
    return {};
}

// The sheet mapped onto a given palette: libimagequant gets the palette's
// colours as its only ones (entries 0..251; objects not 0), and the written
// set keeps the palette as it is. The error is measured on the sheet's own
// pixels against the colours they were given.
std::string map_onto(const Grid& grid, const formats::PaletteBytes& target, SheetConversion& out,
                     std::vector<std::vector<std::uint8_t>>& pixels) {
    const SheetOptions& options = grid.options;
    const bool objects = options.objects;
    // The first entry of each distinct colour.
    std::unordered_map<std::uint32_t, int> entry_of_key;
    std::vector<std::uint32_t> keys;
    // Objects leave entry 0 out because it is their transparent colour. Entries 252..255 are never
    // offered.
    for (int e = objects ? 1 : 0; e < sheet_palette_entries; ++e) {
        const std::uint32_t key = std::uint32_t(target[e * 3] & 0x3F) << 12 |
                                  std::uint32_t(target[e * 3 + 1] & 0x3F) << 6 | (target[e * 3 + 2] & 0x3F);
        // A colour held by several entries keeps its first, lowest entry, and keys stays in entry
        // order.
        if (entry_of_key.emplace(key, e).second) keys.push_back(key);
    }
    std::vector<liq_histogram_entry> histogram_entries = sheet_histogram(grid, out.sheet_colours);

    LiqPtr<liq_attr> attr(liq_attr_create());
    if (!attr) return "libimagequant could not start";
    // The limit is the number of distinct colours in the given palette, and all of them are added
    // as fixed colours below.
    liq_set_max_colors(attr.get(), static_cast<int>(keys.size()));
    if (liq_set_quality(attr.get(), options.quality_min, options.quality_max) != LIQ_OK)
        return "quality " + std::to_string(options.quality_min) + "-" + std::to_string(options.quality_max) +
               " is not a range within 0..100";
    LiqPtr<liq_histogram> histogram(liq_histogram_create(attr.get()));
    const auto colour_of = [](std::uint32_t key) {
        return liq_color{widen_component(std::uint8_t(key >> 12 & 0x3F)),
                         widen_component(std::uint8_t(key >> 6 & 0x3F)),
                         widen_component(std::uint8_t(key & 0x3F)), 255};
    };
    // Every palette colour is fixed, so libimagequant can only pick among them and not invent new
    // ones.
    for (std::uint32_t key : keys) liq_histogram_add_fixed_color(histogram.get(), colour_of(key), 0);
    if (liq_histogram_add_colors(histogram.get(), attr.get(), histogram_entries.data(),
                                 static_cast<int>(histogram_entries.size()), 0) != LIQ_OK)
        return "libimagequant refused the colours";
    liq_result* raw_result = nullptr;
    const liq_error quantised = liq_histogram_quantize(histogram.get(), attr.get(), &raw_result);
    LiqPtr<liq_result> result(raw_result);
    if (quantised == LIQ_QUALITY_TOO_LOW)
        return "cannot reach quality " + std::to_string(options.quality_min) + " with the given palette";
    if (quantised != LIQ_OK || !result) return "libimagequant could not map the colours onto the palette";

    // Each of libimagequant's colours back to the palette's nearest entry (they are the palette's own).
    const liq_palette* palette = liq_get_palette(result.get());
    // Entries start at 0, so a palette position that no key matches maps to 0.
    std::array<std::uint8_t, 256> entry_of{};
    for (unsigned i = 0; i < palette->count && i < 256; ++i) {
        const liq_color c = palette->entries[i];
        long best = -1;
        for (std::uint32_t key : keys) {
            const liq_color k = colour_of(key);
            const long d = (long(k.r) - c.r) * (k.r - c.r) + (long(k.g) - c.g) * (k.g - c.g) +
                           (long(k.b) - c.b) * (k.b - c.b);
            // Ties keep the earlier key, which is the lowest entry, and an exact match has
            // distance 0.
            if (best < 0 || d < best) {
                best = d;
                entry_of[i] = static_cast<std::uint8_t>(entry_of_key[key]);
            }
        }
    }
    if (std::string failed = remap_cells(grid, attr.get(), result.get(), entry_of, pixels); !failed.empty())
        return failed;

    // The whole given palette is copied, entries 252..255 included, so the written set matches it
    // exactly.
    out.sprites.palette = target;
    double squares = 0;
    std::size_t counted = 0;
    grid.each_used_pixel([&](std::size_t k, int p, std::size_t at) {
        const Rgba& pixel = grid.sheet.rgba[at];
        if (transparent(pixel)) return;
        const int e = pixels[k][p];
        for (int c = 0; c < 3; ++c) {
            // The error compares the widened palette colour with the pixel's full 8-bit colour, so
            // a pixel matching its entry at 6 bits can still add a small error.
            const double d = double(widen_component(target[e * 3 + c])) - (c == 0   ? pixel.r
                                                                           : c == 1 ? pixel.g
                                                                                    : pixel.b);
            squares += d * d;
        }
        counted += 3;
    });
    out.mapping = ColourMapping::onto;
    // The mean is over components, three per opaque pixel. quality is not set here and keeps its
    // default.
    out.quantisation_error = counted ? squares / double(counted) : 0.0;
    return {};
}

}  // namespace

Result sprites_from_sheet(const PngPicture& sheet, const SheetOptions& options) {
    const int tw = options.tile_width, th = options.tile_height;
    // The upper bound makes the uint16_t casts below exact.
    if (tw < 1 || th < 1 || tw > 0xFFFF || th > 0xFFFF)
        return Result::refuse("tile size must be at least 1 x 1");
    if (formats::image_record_bytes(std::uint16_t(tw), std::uint16_t(th)) >= formats::block_byte_limit)
        return Result::refuse(formats::too_large_for_block(std::uint16_t(tw), std::uint16_t(th)));
    // Both ends 0 means no reserve. Anything else must satisfy 1 <= first <= last <= 255, so 0..10
    // and 20..10 are refused.
    if ((options.reserve_first != 0 || options.reserve_last != 0) &&
        (options.reserve_first < 1 || options.reserve_last > 255 ||
         options.reserve_first > options.reserve_last))
        return Result::refuse("reserved entries " + std::to_string(options.reserve_first) + ".." +
                              std::to_string(options.reserve_last) + " are not a range within 1..255");
    if (options.first_slot < 1 || options.first_slot > formats::sprite_slot_count)
        return Result::refuse("first slot " + std::to_string(options.first_slot) + " is outside 1..1000");
    if (sheet.width <= 0 || sheet.height <= 0 || sheet.width % tw != 0 || sheet.height % th != 0)
        return Result::refuse("is " + std::to_string(sheet.width) + " x " + std::to_string(sheet.height) +
                              " pixels, not a whole number of " + std::to_string(tw) + " x " +
                              std::to_string(th) + " tiles");
    const int columns = sheet.width / tw, rows = sheet.height / th;
    const int cell_count = columns * rows;
    // The check uses every cell, trailing empty ones too. For example, first_slot 990 with a 4 x 4
    // grid reaches slot 1005 and is refused.
    const int last_slot = options.first_slot + cell_count - 1;
    if (last_slot > formats::sprite_slot_count)
        return Result::refuse("holds " + std::to_string(cell_count) + " tiles: from slot " +
                              std::to_string(options.first_slot) + " they would reach slot " +
                              std::to_string(last_slot) + ", beyond 1000");

    Grid grid{sheet, options, {}};
    grid.cells.resize(std::size_t(cell_count));
    for (int k = 0; k < cell_count; ++k) {
        Cell& cell = grid.cells[k];
        // Cells are numbered row by row: with 4 columns, cell 5 sits at column 1, row 1.
        cell.x = (k % columns) * tw;
        cell.y = (k / columns) * th;
        // The break leaves the row and the outer condition ends the scan, so a cell is scanned
        // only up to its first opaque pixel.
        for (int y = 0; y < th && cell.empty; ++y)
            for (int x = 0; x < tw; ++x)
                if (!transparent(sheet.rgba[std::size_t(cell.y + y) * sheet.width + cell.x + x])) {
                    cell.empty = false;
                    break;
                }
    }
    if (std::all_of(grid.cells.begin(), grid.cells.end(), [](const Cell& c) { return c.empty; }))
        return Result::refuse("has no tile with an opaque pixel");

    SheetConversion out;
    out.sprites.version = 1;
    out.cells = cell_count;
    // One zeroed buffer per cell. Empty cells are never visited, and their buffers are not used.
    std::vector<std::vector<std::uint8_t>> pixels(grid.cells.size(),
                                                  std::vector<std::uint8_t>(std::size_t(tw) * th));
    if (options.palette) {
        if (std::string failed = map_onto(grid, *options.palette, out, pixels); !failed.empty())
            return Result::refuse(failed);
    } else if (!keep_indices(grid, out, pixels) && !map_exactly(grid, out, pixels)) {
        // map_exactly may have stored some colours before running out of entries. Zeroing removes
        // them and leaves objects' entry 0 black.
        out.sprites.palette.fill(0);
        if (std::string failed = quantise(grid, out, pixels); !failed.empty()) return Result::refuse(failed);
    }
    fill_images(out, grid, pixels);
    out.palette_colours = count_entries(out.sprites);
    return Result::accept(std::move(out));
}

// Builds the one-line summary from the counts the conversion kept. It uses "colour" only when
// there is exactly one.
std::string describe_mapping(const SheetConversion& c) {
    const std::string colours =
        std::to_string(c.sheet_colours) + (c.sheet_colours == 1 ? " colour" : " colours");
    switch (c.mapping) {
    case ColourMapping::kept: return "the sheet's own " + colours + " kept at their palette entries";
    case ColourMapping::exact: return colours + " mapped exactly";
    case ColourMapping::quantised: {
        char figures[96];
        std::snprintf(figures, sizeof figures, "mean square error %.2f, quality %d", c.quantisation_error,
                      c.quality);
        return colours + " quantised to " + std::to_string(c.palette_colours) + " with libimagequant (" +
               figures + ")";
    }
    case ColourMapping::onto: {
        char figures[64];
        std::snprintf(figures, sizeof figures, "mean square error %.2f", c.quantisation_error);
        return colours + " mapped onto the given palette's entries with libimagequant, " +
               std::to_string(c.palette_colours) + " of them used (" + figures + ")";
    }
    }
    // Reached only for a value outside the four cases.
    return {};
}

}  // namespace companion

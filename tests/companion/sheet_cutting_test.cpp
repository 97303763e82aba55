// PNG tile sheets into sprite files: which colours keep their entries, which
// are mapped exactly and which are quantised, transparency for objects, and the
// round trip back to a contact sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "companion/contact_sheet.h"
#include "companion/indexed_image.h"
#include "companion/png_io.h"
#include "companion/sheet_cutting.h"
#include "tool_run.h"

namespace {

using namespace companion;

// The 6-bit colour of a palette entry.
std::array<int, 3> entry(const formats::SpriteFile& sprites, int index) {
    // Entry k's three components sit at palette bytes 3k, 3k+1 and 3k+2, so entry 252 starts at
    // byte 756. They come back as ints so the tests can compare and subtract them.
    return {sprites.palette[index * 3], sprites.palette[index * 3 + 1], sprites.palette[index * 3 + 2]};
}
// Narrows each 8-bit channel of a sheet pixel with narrow_component and drops alpha. This puts the
// pixel on the same 0..63 scale as entry(), so a source pixel and a stored entry compare directly.
std::array<int, 3> six_bit(const Rgba& p) {
    return {narrow_component(p.r), narrow_component(p.g), narrow_component(p.b)};
}

// An indexed sheet of 16 x 16 tiles whose pixels use entries 1..`colours` of a
// palette the sprite file can hold exactly (widened 6-bit values).
IndexedImage indexed_sheet(int columns, int rows, int colours) {
    // Entry 0 is left as blank_image made it. Only entries 1..255 are filled below, and pixels use
    // only entries 1..colours.
    IndexedImage sheet = blank_image(columns * 16, rows * 16);
    // Each 6-bit value is widened before it is stored, so narrowing it back returns exactly i %
    // 64, i * 7 % 64 and i * 13 % 64. Entry 5, for instance, holds 5, 35 and 1 on the 6-bit scale.
    // The kept-colours test relies on this.
    for (int i = 1; i < 256; ++i)
        sheet.palette[i] = {widen_component(std::uint8_t(i % 64)), widen_component(std::uint8_t(i * 7 % 64)),
                            widen_component(std::uint8_t(i * 13 % 64))};
    // Indices run from 1 to colours and are never 0, laid out in diagonal stripes. With colours
    // 251, pixel (2, 1) gets 1 + (6 + 5) % 251 = 12.
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x)
            sheet.pixels[std::size_t(y) * sheet.width + x] =
                static_cast<std::uint8_t>(1 + (x * 3 + y * 5) % colours);
    return sheet;
}

// Encodes the image and reads it back. This hands sprites_from_sheet the picture a PNG file of
// this image would load as, with its indexed palette and indices.
PngPicture as_png(const IndexedImage& image) {
    auto picture = read_png(write_png(image));
    EXPECT_TRUE(picture) << picture.refusal;
    return *picture;
}

// A refusal is recorded as a test failure together with its reason. A default SheetConversion is
// returned so the remaining checks still report.
SheetConversion convert(const PngPicture& sheet, SheetOptions options = {}) {
    auto converted = sprites_from_sheet(sheet, options);
    EXPECT_TRUE(converted) << converted.refusal;
    return converted ? *converted : SheetConversion{};
}

// A 16 x 16 grid of 16 x 16 tiles gives 256 tiles, one per slot, with more than 252 distinct
// colours. The entries therefore have to be chosen by quantising; entry 0 is black, and entries
// 252..255 stay black and unused.
TEST(SheetCutting, MoreThan252ColoursAreQuantisedIntoEntries0To251WithBlackFirst) {
    const PngPicture sheet = gradient_sheet(16, 16);
    const SheetConversion c = convert(sheet);
    EXPECT_EQ(c.mapping, ColourMapping::quantised);
    EXPECT_GT(c.sheet_colours, 252);
    EXPECT_EQ(c.images, 256);
    ASSERT_EQ(c.sprites.slots.size(), 256u);
    EXPECT_LE(c.palette_colours, 252);
    EXPECT_EQ(entry(c.sprites, 0), (std::array<int, 3>{0, 0, 0}));
    for (int i = 252; i < 256; ++i) EXPECT_EQ(entry(c.sprites, i), (std::array<int, 3>{0, 0, 0}));

    // Sums the absolute per-channel differences, on the 0..63 scale, between each tile pixel's
    // entry and its source pixel. That covers 256 tiles x 256 pixels x 3 channels = 196,608
    // samples.
    double error = 0;
    for (int k = 0; k < 256; ++k) {
        const formats::Image& tile = *c.sprites.slots[k];
        ASSERT_EQ(tile.width, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const std::uint8_t index = tile.at(x, y);
                ASSERT_LT(index, 252);
                const auto want =
                    six_bit(sheet.rgba[std::size_t(k / 16 * 16 + y) * sheet.width + k % 16 * 16 + x]);
                const auto got = entry(c.sprites, index);
                for (int ch = 0; ch < 3; ++ch) error += std::abs(got[ch] - want[ch]);
            }
    }
    // The quantised result must average under three 6-bit steps per channel, and the mapping's
    // description must say the colours were quantised.
    EXPECT_LT(error / (256.0 * 256 * 3), 3.0) << "mean 6-bit error per component";
    EXPECT_NE(describe_mapping(c).find("quantised to"), std::string::npos);
}

TEST(SheetCutting, AtMost252ColoursOfATrueColourSheetAreMappedExactly) {
    PngPicture sheet = gradient_sheet(4, 2);
    // 200 distinct colours, one per pixel pattern position.
    for (std::size_t i = 0; i < sheet.rgba.size(); ++i)
        sheet.rgba[i] = {widen_component(std::uint8_t(i % 200 % 64)),
                         widen_component(std::uint8_t(i % 200 / 64 * 20)),
                         widen_component(std::uint8_t(i % 200 % 7 + 1)), 255};
    // Red (i % 200 % 64) and green (i % 200 / 64 * 20) together recover i % 200, so the sheet
    // holds exactly 200 opaque colours, which is within 252. For example, i = 270 gives 70: red 6,
    // green 20, blue 1. Every value is a widened 6-bit value, so exact mapping loses nothing.
    const SheetConversion c = convert(sheet);
    EXPECT_EQ(c.mapping, ColourMapping::exact);
    EXPECT_EQ(c.sheet_colours, 200);
    for (int k = 0; k < 8; ++k)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Uses the same cell arithmetic with four columns: tile k sits at column k % 4 and
                // row k / 4.
                const Rgba& source = sheet.rgba[std::size_t(k / 4 * 16 + y) * sheet.width + k % 4 * 16 + x];
                EXPECT_EQ(entry(c.sprites, c.sprites.slots[k]->at(x, y)), six_bit(source));
            }
}

// Three by two tiles use entries 1..251. The indices fit below 252 and the colours are widened
// 6-bit values, so the sheet keeps both its indices and its colours, and they are compared raw.
TEST(SheetCutting, AnIndexedSheetWhoseColoursFitKeepsItsIndicesAndColours) {
    const IndexedImage image = indexed_sheet(3, 2, 251);
    const SheetConversion c = convert(as_png(image));
    EXPECT_EQ(c.mapping, ColourMapping::kept);
    for (int k = 0; k < 6; ++k)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                EXPECT_EQ(c.sprites.slots[k]->at(x, y), image.at(k % 3 * 16 + x, k / 3 * 16 + y));
    for (int i = 1; i < 252; ++i)
        EXPECT_EQ(entry(c.sprites, i), (std::array<int, 3>{i % 64, i * 7 % 64, i * 13 % 64}));
}

// With --objects every transparent pixel is colour 0 and no opaque one is,
// opaque black included, whichever way the colours are mapped.
TEST(SheetCutting, ObjectSheetsKeepColourZeroForTransparentPixelsOnly) {
    // Each case pairs a sheet with the mapping it should get. All four are converted with objects
    // on and checked pixel by pixel against the sheet's own alpha.
    struct Case {
        const char* name;
        PngPicture sheet;
        ColourMapping mapping;
    };
    // Two tiles with entry 0 declared transparent. Pixel (y, y) of each row is set to entry 0,
    // drawing a transparent diagonal through tile 0, so its indices can be kept.
    IndexedImage indexed = indexed_sheet(2, 1, 40);
    indexed.transparent_index = 0;
    for (int y = 0; y < 16; ++y) indexed.pixels[std::size_t(y) * indexed.width + y] = 0;
    // This sheet has no transparent index, so the index-0 pixels down column 20 (tile 1, x 4) are
    // opaque. Entry 0 has to be freed for transparency, so the colours are mapped exactly instead
    // of kept.
    IndexedImage black_at_zero = indexed_sheet(2, 1, 40);  // opaque black in entry 0 is in use
    for (int y = 0; y < 16; ++y) black_at_zero.pixels[std::size_t(y) * black_at_zero.width + 20] = 0;
    PngPicture few = gradient_sheet(2, 1);
    // Keeping the top two bits of red and green and zeroing blue leaves at most 4 x 4 = 16
    // colours, few enough to map exactly. Alpha is forced to 255.
    for (auto& p : few.rgba) p = {std::uint8_t(p.r & 0xC0), std::uint8_t(p.g & 0xC0), 0, 255};
    // Takes the sheet by value and returns a changed copy. It sets alpha 0 on tile 0's diagonal (x
    // = y % 16) and paints opaque black at x 17, pixel 1 of tile 1's rows; that black column shows
    // opaque black is not put in entry 0.
    const auto punch = [](PngPicture sheet) {
        for (int y = 0; y < sheet.height; ++y) {
            sheet.rgba[std::size_t(y) * sheet.width + y % 16].a = 0;         // transparent diagonal
            sheet.rgba[std::size_t(y) * sheet.width + 17] = {0, 0, 0, 255};  // opaque black column
        }
        return sheet;
    };
    const Case cases[] = {
        {"indexed, entry 0 transparent", as_png(indexed), ColourMapping::kept},
        {"indexed, opaque black in entry 0", as_png(black_at_zero), ColourMapping::exact},
        {"true colour, few colours", punch(few), ColourMapping::exact},
        {"true colour, many colours", punch(gradient_sheet(2, 1)), ColourMapping::quantised},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SheetOptions options;
        options.objects = true;
        const SheetConversion c = convert(test.sheet, options);
        EXPECT_EQ(c.mapping, test.mapping);
        ASSERT_EQ(c.sprites.slots.size(), 2u);
        for (int k = 0; k < 2; ++k)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    // The test's own rule: alpha below 128 counts as transparent, and index 0 must
                    // appear exactly where that holds, in both directions.
                    const bool clear =
                        test.sheet.rgba[std::size_t(y) * test.sheet.width + k * 16 + x].a < 128;
                    const std::uint8_t index = c.sprites.slots[k]->at(x, y);
                    EXPECT_EQ(index == 0, clear) << "pixel " << k * 16 + x << ", " << y;
                    EXPECT_LT(index, 252);
                }
    }
}

// The six cells go to slots 10..15 in reading order. Cell 2 (row 0, column 1) and cell 6 (row 1,
// column 2) are fully transparent.
TEST(SheetCutting, TransparentCellsLeaveSlotsEmptyAndFirstPlacesTheCells) {
    PngPicture sheet = gradient_sheet(3, 2);
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x) sheet.rgba[std::size_t(y) * sheet.width + x].a = 0;  // cell 2
    for (int y = 16; y < 32; ++y)
        for (int x = 32; x < 48; ++x) sheet.rgba[std::size_t(y) * sheet.width + x].a = 0;  // cell 6, the last
    SheetOptions options;
    options.first_slot = 10;
    const SheetConversion c = convert(sheet, options);
    // cells counts all six cells of the grid, while images counts only the four that hold any
    // opaque pixel.
    EXPECT_EQ(c.cells, 6);
    EXPECT_EQ(c.images, 4);
    ASSERT_EQ(c.sprites.slots.size(), 14u);  // slots 1..14; 15, the empty last cell, is not stored
    for (int slot = 1; slot <= 14; ++slot) {
        // Slots 1..9 come before first_slot and slot 11 is cell 2; every other slot up to 14 holds
        // a tile.
        const bool filled = slot >= 10 && slot != 11;
        EXPECT_EQ(c.sprites.slots[slot - 1].has_value(), filled) << "slot " << slot;
    }

    // A tile's transparent pixel is black, in entry 0.
    PngPicture holed = gradient_sheet(1, 1);
    // rgba[5] is pixel (5, 0) of the single tile.
    holed.rgba[5].a = 0;
    const SheetConversion tiles = convert(holed);
    EXPECT_EQ(tiles.sprites.slots[0]->at(5, 0), 0);
    EXPECT_EQ(entry(tiles.sprites, 0), (std::array<int, 3>{0, 0, 0}));
}

TEST(SheetCutting, OtherTileSizesCutTheSheetRowByRow) {
    const IndexedImage image = indexed_sheet(2, 2, 30);  // 32 x 32 pixels: 4 x 2 cells of 8 x 16
    SheetOptions options;
    // Only the width changes and the height stays 16, so the 32 x 32 sheet cuts into four columns
    // and two rows, filled row by row.
    options.tile_width = 8;
    const SheetConversion c = convert(as_png(image), options);
    ASSERT_EQ(c.sprites.slots.size(), 8u);
    const formats::Image& fifth = *c.sprites.slots[4];
    EXPECT_EQ(fifth.width, 8);
    EXPECT_EQ(fifth.height, 16);
    // The fifth cell is row 1, column 0, so its pixel (3, 2) is sheet pixel (3, 16 + 2).
    EXPECT_EQ(fifth.at(3, 2), image.at(3, 18));
}

// png2spr, then spr2png with the sheet's five columns, must rebuild the 80 x 48 image with the
// same colours and the same indices; pixels[7] is (7, 0) of the first tile.
TEST(SheetCutting, AnIndexedSheetComesBackPixelForPixelThroughTheTool) {
    ToolFolder folder;
    IndexedImage image = indexed_sheet(5, 3, 120);
    image.pixels[7] = 0;  // black in entry 0 is kept too
    write_bytes(folder.file("art.png"), write_png(image));

    const RunResult in = folder.tool({"png2spr", "art.png", "ART.SPR"});
    ASSERT_EQ(in.exit_code, 0) << in.err;
    EXPECT_NE(in.out.find("kept"), std::string::npos) << in.out;
    const RunResult out = folder.tool({"spr2png", "ART.SPR", "back.png", "--columns", "5"});
    ASSERT_EQ(out.exit_code, 0) << out.err;

    const PngPicture original = load_png(folder.file("art.png"));
    const PngPicture back = load_png(folder.file("back.png"));
    ASSERT_EQ(back.width, original.width);
    ASSERT_EQ(back.height, original.height);
    EXPECT_TRUE(back.rgba == original.rgba);
    EXPECT_TRUE(back.indices == original.indices);
}

// Five slots with slot 2 empty, laid out four to a row, make eight cells. Neither the empty slot
// nor the three cells past slot 5 may turn into images when the sheet is cut again.
TEST(ContactSheet, EmptySlotsStayEmptyWhenTheSheetIsCutAgain) {
    formats::SpriteFile sprites;
    formats::Image tile{16, 16, std::vector<std::uint8_t>(256, 0)};
    for (int i = 0; i < 256; ++i) tile.pixels[i] = static_cast<std::uint8_t>(i % 200);
    sprites.slots = {tile, std::nullopt, tile, tile, tile};
    // Sets entry 1's red component to 63; the whole palette is compared after the round trip.
    sprites.palette[3] = 63;
    const IndexedImage sheet = contact_sheet(sprites, 4, false);  // two rows: three cells beyond slot 5
    auto cut = sprites_from_sheet(*read_png(write_png(sheet)), {});
    ASSERT_TRUE(cut) << cut.refusal;
    EXPECT_EQ(cut->mapping, ColourMapping::kept);
    EXPECT_EQ(cut->sprites.slots, sprites.slots);
    EXPECT_EQ(cut->sprites.palette, sprites.palette);
}

// Pixels at multiples of three use entries 1..90 and the rest use entry 0. With the fourth
// argument true, entry 0 is marked transparent, and cutting with objects on must return the same
// slots.
TEST(ContactSheet, AnObjectSetComesBackWithColourZeroTransparent) {
    formats::SpriteFile sprites;
    formats::Image image{16, 16, std::vector<std::uint8_t>(256, 0)};
    for (int i = 0; i < 256; i += 3) image.pixels[i] = static_cast<std::uint8_t>(1 + i % 90);
    sprites.slots = {image, std::nullopt, image};
    const IndexedImage sheet = contact_sheet(sprites, 2, false, true);
    EXPECT_EQ(sheet.transparent_index, 0);
    SheetOptions options;
    options.objects = true;
    auto cut = sprites_from_sheet(*read_png(write_png(sheet)), options);
    ASSERT_TRUE(cut) << cut.refusal;
    EXPECT_EQ(cut->mapping, ColourMapping::kept);
    EXPECT_EQ(cut->sprites.slots, sprites.slots);
}

// Each cell gains an 8-row label band above its 16 x 16 tile and widens to 32 pixels. Two columns
// therefore make 64 pixels across, and two rows make 48 down.
TEST(ContactSheet, NumbersStandAboveTheirCellsInTheInterfaceText) {
    formats::SpriteFile sprites;
    formats::Image tile{16, 16, std::vector<std::uint8_t>(256, 9)};
    sprites.slots = {tile, std::nullopt, tile};
    const IndexedImage sheet = contact_sheet(sprites, 2, true);
    EXPECT_EQ(sheet.width, 64);  // cells widen to four digits
    EXPECT_EQ(sheet.height, 2 * (16 + 8));
    EXPECT_EQ(sheet.at(0, 8), 9);
    EXPECT_EQ(sheet.at(32, 8), 255);  // slot 2 is empty: the transparent entry
    EXPECT_EQ(sheet.transparent_index, 255);
    EXPECT_EQ(sheet.at(0, 24 + 8), 9);
    EXPECT_EQ(sheet.at(32, 24 + 8), 255);  // beyond the last slot
    // Slot 1's label area, the top-left 8 x 8 pixels, holds only the transparent entry and the
    // text colour, and the text colour is white.
    std::set<int> label;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) label.insert(sheet.at(x, y));
    EXPECT_EQ(label, (std::set<int>{255, interface_text_colour}));
    EXPECT_EQ(sheet.palette[interface_text_colour], (Rgb{255, 255, 255}));
}

}  // namespace

namespace {

// Cut short or with bytes changed, a PNG is refused or read, never a crash.
TEST(PngReading, DamagedFilesAreRefusedOrReadNeverACrash) {
    const std::vector<std::uint8_t> png = rgba_png(gradient_sheet(2, 1));
    // Every fifth prefix, starting from no bytes at all, is offered to read_png; any picture it
    // still accepts must have width times height pixels.
    for (std::size_t length = 0; length < png.size(); length += 5) {
        auto picture = companion::read_png(std::span(png.data(), length));
        if (picture) {
            EXPECT_EQ(picture->rgba.size(), std::size_t(picture->width) * picture->height);
        }
    }
    // A fixed seed and the well-known linear congruential step (1103515245, 12345) make every run
    // damage the same bytes.
    std::uint32_t seed = 11;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> damaged = png;
        for (int k = 0; k < 2; ++k) {
            seed = seed * 1103515245u + 12345u;
            // Offsets start past the 8-byte PNG signature. Two bytes change per round, over 300
            // rounds.
            damaged[8 + (seed >> 8) % (damaged.size() - 8)] = static_cast<std::uint8_t>(seed >> 3);
        }
        auto picture = companion::read_png(damaged);
        if (picture) {
            EXPECT_EQ(picture->rgba.size(), std::size_t(picture->width) * picture->height);
        }
    }
}

}  // namespace

namespace {

// The sample TILES.SPR, laid out 20 to a row and cut again with default options, must write back
// to exactly the same bytes.
TEST(ContactSheet, TheSampleTileSetComesBackByteForByte) {
    const std::vector<std::uint8_t> original = read_bytes(std::string(TESS_DATA_DIR) + "/TILES.SPR");
    const auto sheet =
        companion::read_png(companion::write_png(companion::contact_sheet(sample_tiles(), 20, false)));
    ASSERT_TRUE(sheet);
    const auto cut = companion::sprites_from_sheet(*sheet, {});
    ASSERT_TRUE(cut) << cut.refusal;
    EXPECT_TRUE(formats::write_sprites(cut->sprites) == original);
}

// Two sets share the editor's one palette: a sheet mapped onto another set's
// palette keeps it unchanged, and one made with entries reserved leaves them
// unused and black, whichever way its colours are mapped.
TEST(SheetCutting, ASheetMapsOntoAGivenPaletteOrLeavesReservedEntriesFree) {
    // A full palette already on the 6-bit scale: entry i holds i % 64, i / 4 % 64 and 63 - i % 64.
    formats::PaletteBytes given{};
    for (int i = 0; i < 256; ++i) {
        given[i * 3] = static_cast<std::uint8_t>(i % 64);
        given[i * 3 + 1] = static_cast<std::uint8_t>(i / 4 % 64);
        given[i * 3 + 2] = static_cast<std::uint8_t>(63 - i % 64);
    }
    // A sheet drawn in the given palette's own colours (entries 5..68) maps exactly.
    PngPicture exact = gradient_sheet(2, 1);
    for (std::size_t i = 0; i < exact.rgba.size(); ++i) {
        // Pixel i takes entry 5 + i % 64, widened, so the sheet uses only entries 5..68. For
        // example, entry 68 is red 4, green 17, blue 59.
        const int e = 5 + static_cast<int>(i % 64);
        exact.rgba[i] = {widen_component(given[e * 3]), widen_component(given[e * 3 + 1]),
                         widen_component(given[e * 3 + 2]), 255};
    }
    for (const bool objects : {false, true}) {
        SCOPED_TRACE(objects ? "objects" : "tiles");
        for (const PngPicture& sheet : {exact, gradient_sheet(4, 4)}) {
            SheetOptions options;
            options.objects = objects;
            options.palette = given;
            const SheetConversion c = convert(sheet, options);
            EXPECT_EQ(c.mapping, ColourMapping::onto);
            EXPECT_EQ(c.sprites.palette, given);
            EXPECT_NE(describe_mapping(c).find("mean square error"), std::string::npos);
            for (const auto& slot : c.sprites.slots)
                for (std::uint8_t p : slot->pixels) {
                    EXPECT_LT(p, 252);
                    if (objects) {
                        // With objects on, entry 0 stays reserved for transparency, and no pixel
                        // of these sheets gets it.
                        EXPECT_NE(p, 0);
                    }
                }
            if (&sheet == &exact) {
                EXPECT_EQ(c.quantisation_error, 0.0);
                for (std::size_t i = 0; i < 256; ++i)
                    ASSERT_EQ(entry(c.sprites, c.sprites.slots[0]->pixels[i]),
                              six_bit(sheet.rgba[i % 16 + i / 16 * 32]));
            }
        }
    }

    // Entries 100..251 are reserved. Each of the three sheets must use only entries 0..99 and
    // leave 100..255 black, including the indexed one whose indices reach 200.
    IndexedImage indexed = indexed_sheet(2, 1, 200);
    const PngPicture sheets[] = {as_png(indexed), gradient_sheet(2, 1), gradient_sheet(8, 8)};
    for (const PngPicture& sheet : sheets) {
        SheetOptions options;
        options.reserve_first = 100;
        options.reserve_last = 251;
        const SheetConversion c = convert(sheet, options);
        EXPECT_NE(c.mapping, ColourMapping::kept);
        for (const auto& slot : c.sprites.slots)
            for (std::uint8_t p : slot->pixels) ASSERT_TRUE(p < 100) << int(p);
        for (int i = 100; i < 256; ++i) EXPECT_EQ(entry(c.sprites, i), (std::array<int, 3>{0, 0, 0}));
    }
    // A reserved range that starts at 0 and ends past 255 is refused with this reason.
    SheetOptions wrong;
    wrong.reserve_first = 0;
    wrong.reserve_last = 300;
    EXPECT_EQ(sprites_from_sheet(gradient_sheet(1, 1), wrong).refusal,
              "reserved entries 0..300 are not a range within 1..255");
}

}  // namespace

// put_block against the plainest per-pixel reading of it: every pixel of the
// Block that lies in the clip rectangle is written, in mode 1 unless it holds
// the transparent colour. Edge cases: clipping on every side, odd widths, rows
// wider than one vector, a Block of colour 0 only, another transparent colour.
#include <vector>

#include "kit/block.h"
#include "kit_fixture.h"

namespace {

// How `pixel_of` colours a Block: `numbered` gives varied values, `zeros` gives colour 0
// everywhere, and `stripes` mixes 7 with values 0 to 3.
enum class Fill { numbered, zeros, stripes };

// One put: Block size, placement (which may be negative or off the page), the inclusive clip
// rectangle, the mode, the transparent colour and the fill.
struct PutCase {
    const char* name;
    int width, height;
    int x, y;
    int clip_x1, clip_y1, clip_x2, clip_y2;
    std::uint8_t mode;
    std::uint8_t transparent;
    Fill fill;
};

// For `stripes`, (0,0) gives 7 because 0 % 3 == 0, and (4,0) gives 20 % 4 = 0, so colour 0 and
// colour 7 both occur. For `numbered`, (1,1) gives 38 and (0,0) gives 0.
std::uint8_t pixel_of(Fill fill, int c, int r) {
    switch (fill) {
    case Fill::zeros: return 0;
    case Fill::stripes: return static_cast<std::uint8_t>((c + r) % 3 == 0 ? 7 : (c * 5 + r) % 4);
    case Fill::numbered: break;
    }
    return static_cast<std::uint8_t>((c * 7 + r * 31) % 256);
}

class PutReference : public KitTest, public ::testing::WithParamInterface<PutCase> {};

TEST_P(PutReference, MatchesPixelByPixel) {
    const PutCase& c = GetParam();
    Block block = new_block(static_cast<std::uint16_t>(c.width), static_cast<std::uint16_t>(c.height));
    ASSERT_NE(block, nullptr);
    for (int r = 0; r < c.height; ++r)
        for (int col = 0; col < c.width; ++col)
            block_pixels(block)[r * c.width + col] = pixel_of(c.fill, col, r);

    // Every page byte starts between 200 and 236, which no `stripes` or `zeros` pixel equals, so
    // any pixel the put writes shows up.
    for (int i = 0; i < page_bytes; ++i) page[i] = static_cast<std::uint8_t>(200 + i % 37);
    std::vector<std::uint8_t> expected(page, page + page_bytes);
    // The reference writes each Block pixel whose page position lies inside the inclusive clip. In
    // mode 1 it skips pixels equal to the transparent colour; in any other mode it writes every
    // pixel.
    for (int r = 0; r < c.height; ++r) {
        for (int col = 0; col < c.width; ++col) {
            const int px = c.x + col, py = c.y + r;
            if (px < c.clip_x1 || px > c.clip_x2 || py < c.clip_y1 || py > c.clip_y2) continue;
            const std::uint8_t v = pixel_of(c.fill, col, r);
            if (c.mode == 1 && v == c.transparent) continue;
            expected[py * page_width + px] = v;
        }
    }

    set_clip(static_cast<std::int16_t>(c.clip_x1), static_cast<std::int16_t>(c.clip_y1),
             static_cast<std::int16_t>(c.clip_x2), static_cast<std::int16_t>(c.clip_y2));
    // `put_block` takes its transparent colour from the kit settings, so the setting must be made
    // before the call.
    kit_settings().transparent_colour = c.transparent;
    put_block(static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y), block, c.mode);
    free_block(block);

    // `wrong++ == 0` is true only at the first mismatch, so `first_wrong` keeps the lowest wrong
    // index for the message.
    int wrong = 0, first_wrong = -1;
    for (int i = 0; i < page_bytes; ++i)
        if (page[i] != expected[i] && wrong++ == 0) first_wrong = i;
    EXPECT_EQ(wrong, 0) << "first at x " << first_wrong % page_width << ", y " << first_wrong / page_width;
}

// The last column and row of the page, so a clip of (0, 0, full_x2, full_y2) covers the whole
// page.
constexpr int full_x2 = 319, full_y2 = 199;

// In `cut_by_the_work_area`, the 33 rows from y 150 are cut to rows 150 to 167 by the clip. In
// `wholly_outside`, x 330 lies past column 319, so no pixel is written.
INSTANTIATE_TEST_SUITE_P(
    Blocks, PutReference,
    ::testing::Values(
        PutCase{"tile_opaque", 16, 16, 100, 50, 0, 0, full_x2, full_y2, 0, 0, Fill::stripes},
        PutCase{"tile_transparent", 16, 16, 100, 50, 0, 0, full_x2, full_y2, 1, 0, Fill::stripes},
        PutCase{"tile_other_transparent_colour", 16, 16, 3, 7, 0, 0, full_x2, full_y2, 1, 7, Fill::stripes},
        PutCase{"all_colour_0_transparent", 16, 16, 40, 40, 0, 0, full_x2, full_y2, 1, 0, Fill::zeros},
        PutCase{"all_colour_0_opaque", 16, 16, 40, 40, 0, 0, full_x2, full_y2, 0, 0, Fill::zeros},
        PutCase{"odd_width_transparent", 17, 5, 11, 13, 0, 0, full_x2, full_y2, 1, 0, Fill::stripes},
        PutCase{"narrow_transparent", 3, 9, 0, 0, 0, 0, full_x2, full_y2, 1, 0, Fill::stripes},
        PutCase{"wide_row_transparent", 45, 3, 250, 20, 0, 0, full_x2, full_y2, 1, 0, Fill::numbered},
        PutCase{"cut_on_the_left", 16, 16, -5, 30, 0, 0, full_x2, full_y2, 1, 0, Fill::stripes},
        PutCase{"cut_on_the_right", 16, 16, 311, 30, 0, 0, full_x2, full_y2, 1, 0, Fill::stripes},
        PutCase{"cut_at_top_and_bottom", 16, 40, 60, -10, 0, 8, full_x2, 20, 1, 0, Fill::stripes},
        PutCase{"cut_by_the_work_area", 33, 33, 290, 150, 0, 8, full_x2, 167, 1, 0, Fill::numbered},
        PutCase{"cut_on_every_side_opaque", 40, 40, 95, 95, 100, 100, 120, 110, 0, 0, Fill::numbered},
        PutCase{"cut_on_every_side_transparent", 40, 40, 95, 95, 100, 100, 120, 110, 1, 0, Fill::stripes},
        PutCase{"wholly_outside", 16, 16, 330, 10, 0, 0, full_x2, full_y2, 1, 0, Fill::stripes},
        PutCase{"bottom_right_corner", 16, 16, 312, 192, 0, 0, full_x2, full_y2, 1, 0, Fill::stripes}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace

#include "kit/block.h"

#include <type_traits>
#include <utility>

#include "kit_fixture.h"
#include "platform/memory.h"

using Pixels = std::set<std::pair<int, int>>;

namespace {
// Pixel (c, r) of a numbered Block; never 0.
int pix(int c, int r) { return 1 + (c + 16 * r) % 255; }

Block numbered_block(int w, int h) {
    Block b = new_block(static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h));
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) block_pixels(b)[r * w + c] = static_cast<std::uint8_t>(pix(c, r));
    return b;
}
}  // namespace

TEST_F(KitTest, BlockRecordLayoutAndSizes) {
    const std::uint32_t start = platform::free_memory();
    Block b = new_block(16, 16);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b.get()[0], 16);
    EXPECT_EQ(b.get()[1], 0);
    EXPECT_EQ(b.get()[2], 16);
    EXPECT_EQ(block_bytes(b), 260u);
    EXPECT_EQ(platform::free_memory(), start - 260);
    free_block(b);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(platform::free_memory(), start);
    free_block(b);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(block_width(nullptr), 0);
    EXPECT_EQ(block_height(nullptr), 0);
    // 4 + w*h must stay below 65533: 65528 pixels fit, 65529 do not.
    Block largest = new_block(65528, 1);
    EXPECT_NE(largest, nullptr);
    free_block(largest);
    EXPECT_EQ(new_block(65529, 1), nullptr);
    EXPECT_EQ(new_block(65535, 65535), nullptr);
}

// A Block has one owner: handing it on keeps its bytes, a cut into a Block that
// holds one gives the old one back, and the end of its owner frees it.
TEST_F(KitTest, BlocksHaveOneOwnerAndGiveTheirMemoryBack) {
    static_assert(!std::is_copy_constructible_v<Block> && !std::is_copy_assignable_v<Block>);
    const std::uint32_t start = platform::free_memory();
    {
        Block a = new_block(10, 10);
        const BlockView view = a;
        Block b = std::move(a);
        EXPECT_EQ(a, nullptr);
        EXPECT_EQ(b, view);
        EXPECT_EQ(platform::free_memory(), start - 104);
        get_block(0, 0, 1, 1, b);
        EXPECT_NE(b, view);
        EXPECT_EQ(platform::free_memory(), start - 8);
        OwnedPage page_held;
        alloc_page(page_held);
        EXPECT_EQ(platform::free_memory(), start - 8 - page_bytes);
    }
    EXPECT_EQ(platform::free_memory(), start);
}

// Each case: a 16 x 16 numbered Block put at (x, y) under a clip; the drawn
// page rectangle and which Block pixel lands at its top-left corner.
TEST_F(KitTest, PutBlockClippedAtEachEdge) {
    struct Case {
        const char* name;
        int clip[4];
        int x, y;
        int x1, y1, x2, y2;  // drawn rectangle, x1 > x2 for none
        int col, row;        // Block pixel at (x1, y1)
    };
    const Case cases[] = {
        {"inside", {0, 0, 319, 199}, 100, 50, 100, 50, 115, 65, 0, 0},
        {"left", {0, 0, 319, 199}, -8, 0, 0, 0, 7, 15, 8, 0},
        {"right", {0, 0, 319, 199}, 310, 0, 310, 0, 319, 15, 0, 0},
        {"top", {0, 0, 319, 199}, 0, -4, 0, 0, 15, 11, 0, 4},
        {"bottom", {0, 0, 319, 199}, 0, 190, 0, 190, 15, 199, 0, 0},
        {"cut after the work area", {0, 8, 319, 167}, 0, 160, 0, 160, 15, 167, 0, 0},
        {"below the work area", {0, 8, 319, 167}, 0, 168, 1, 0, 0, 0, 0, 0},
        {"above the work area", {0, 8, 319, 167}, 0, 0, 0, 8, 15, 15, 0, 8},
        {"right of the clip", {0, 0, 100, 199}, 101, 0, 1, 0, 0, 0, 0, 0},
        {"wholly left", {0, 0, 319, 199}, -16, 0, 1, 0, 0, 0, 0, 0},
        {"wholly above", {0, 0, 319, 199}, 0, -16, 1, 0, 0, 0, 0, 0},
        {"clip wider than the page", {-20, -20, 400, 400}, 312, 196, 312, 196, 319, 199, 0, 0},
        {"top-left corner of the page", {-20, -20, 400, 400}, -3, -5, 0, 0, 12, 10, 3, 5},
    };
    Block b = numbered_block(16, 16);
    for (std::uint8_t mode : {0, 1}) {
        for (const Case& c : cases) {
            clear_page(0);
            set_clip(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
            put_block(c.x, c.y, b, mode);
            const Pixels expected = c.x1 <= c.x2 ? rect(c.x1, c.y1, c.x2, c.y2) : Pixels{};
            EXPECT_EQ(painted(), expected) << c.name << " mode " << int(mode);
            if (c.x1 <= c.x2) {
                EXPECT_EQ(at(c.x1, c.y1), pix(c.col, c.row)) << c.name;
                EXPECT_EQ(at(c.x2, c.y2), pix(c.col + c.x2 - c.x1, c.row + c.y2 - c.y1)) << c.name;
            }
        }
    }
    free_block(b);
}

TEST_F(KitTest, PutBlockModes) {
    Block zeros = new_block(4, 4);
    std::fill(block_pixels(zeros), block_pixels(zeros) + 16, 0);
    Block holes = numbered_block(4, 4);
    block_pixels(holes)[5] = 0;  // pixel (1, 1)
    struct Case {
        BlockView block;
        std::uint8_t mode;
        Pixels changed;  // pixels of the page (filled with 7) that change
    };
    const Case cases[] = {
        {zeros, 0, rect(10, 10, 13, 13)},
        {zeros, 1, {}},
        {holes, 1,
         [] {
             Pixels p = rect(10, 10, 13, 13);
             p.erase({11, 11});
             return p;
         }()},
        {holes, 0, rect(10, 10, 13, 13)},
        {holes, 2, {}},
        {holes, 255, {}},
        {nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        clear_page(7);
        put_block(10, 10, c.block, c.mode);
        Pixels changed;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (at(x, y) != 7) changed.insert({x, y});
        EXPECT_EQ(changed, c.changed) << int(c.mode);
        // Mode 0 copies Block pixels of colour 0 as well.
        if (c.mode == 0 && c.block != nullptr) {
            EXPECT_EQ(at(11, 11), 0);
        }
    }
    free_block(zeros);
    free_block(holes);
}

TEST_F(KitTest, GetBlockThenPutBlockRestores) {
    for (int i = 0; i < page_bytes; ++i) page[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> before(page, page + page_bytes);
    Block a, b;
    get_block(0, 0, 15, 15, a);
    get_block(15, 15, 0, 0, b);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(block_bytes(a), 260u);
    EXPECT_TRUE(std::equal(a.get(), a.get() + 260, b.get()));
    free_block(b);
    get_block(30, 40, 100, 90, b);
    clear_page(0);
    put_block(30, 40, b, 0);
    for (int y = 40; y <= 90; ++y)
        for (int x = 30; x <= 100; ++x) EXPECT_EQ(at(x, y), before[y * 320 + x]);
    free_block(a);
    free_block(b);
    Block whole;
    get_block(0, 0, 319, 199, whole);
    EXPECT_EQ(block_bytes(whole), 64004u);
    EXPECT_EQ(block_width(whole), 320);
    EXPECT_EQ(block_height(whole), 200);
    free_block(whole);
}

// A rectangle reaching outside the page: the Block follows the corners, only
// the part on the page is read and the rest is 0.
TEST_F(KitTest, GetBlockOutsideThePageReadsOnlyThePage) {
    clear_page(9);
    struct Case {
        int x1, y1, x2, y2;
        int inside;  // pixels of the Block that lie on the page
    };
    const Case cases[] = {
        {-5, -5, 4, 4, 25},   {315, 195, 324, 204, 25}, {-20, 10, -1, 20, 0},
        {310, 0, 400, 0, 10}, {0, 190, 0, 260, 10},     {-10, -10, 329, 9, 320 * 10},
    };
    for (const Case& c : cases) {
        Block b;
        get_block(c.x1, c.y1, c.x2, c.y2, b);
        ASSERT_NE(b, nullptr);
        const int w = std::abs(c.x2 - c.x1) + 1, h = std::abs(c.y2 - c.y1) + 1;
        EXPECT_EQ(block_width(b), w);
        EXPECT_EQ(block_height(b), h);
        EXPECT_EQ(std::count(block_pixels(b), block_pixels(b) + w * h, 9), c.inside);
        EXPECT_EQ(std::count(block_pixels(b), block_pixels(b) + w * h, 0), w * h - c.inside);
        free_block(b);
    }
    // Too large: refused, the reference keeps its value.
    Block keep;
    get_block(0, 0, 400, 200, keep);
    EXPECT_EQ(keep, nullptr);
    Block held = new_block(1, 1);
    const BlockView old = held;
    get_block(-1000, 0, 1000, 200, held);
    EXPECT_EQ(held, old);
    free_block(held);
}

// Rows of every width up to 40 in mode 1, with the transparent colour beside
// values that share bits with it: only colour 0 is skipped, pixel for pixel.
TEST_F(KitTest, TransparentRowsOfEveryWidth) {
    const std::uint8_t values[] = {0, 0x80, 0x01, 0xFF, 0, 0x7F, 0x10, 0};
    for (int w = 1; w <= 40; ++w) {
        Block b = new_block(static_cast<std::uint16_t>(w), 3);
        for (int i = 0; i < w * 3; ++i) block_pixels(b)[i] = values[(i * 5 + w) % 8];
        clear_page(0x55);
        put_block(3, 7, b, 1);
        for (int r = 0; r < 3; ++r)
            for (int c = -1; c <= w; ++c) {
                const bool inside = c >= 0 && c < w;
                const std::uint8_t pixel = inside ? block_pixels(b)[r * w + c] : 0;
                const int expected = inside && pixel != 0 ? pixel : 0x55;
                EXPECT_EQ(at(3 + c, 7 + r), expected) << "width " << w << " at " << c << "," << r;
            }
        free_block(b);
    }
}

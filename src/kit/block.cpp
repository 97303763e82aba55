// Blocks: cut out of the current page, drawn back opaque or with a transparent
// colour, clipped, and released.
#include "kit/block.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "kit/page.h"
#include "platform/memory.h"

namespace {
std::uint16_t read_u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void write_u16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
// Sixteen pixels as one vector (SSE2 on x86, NEON on ARM).
using Pixels16 = std::uint8_t __attribute__((vector_size(16)));

// Sixteen copies of the transparent colour, made once per put.
inline Pixels16 transparent_pattern(std::uint8_t transparent) {
    Pixels16 pattern;
    std::memset(&pattern, transparent, sizeof pattern);
    return pattern;
}

// One row in mode 1: sixteen pixels at a time, a compare marks the pixels of
// the transparent colour and those keep the page's byte.
inline void put_row_transparent(std::uint8_t* to, const std::uint8_t* from, int w, std::uint8_t transparent,
                                const Pixels16& pattern) {
    int i = 0;
    for (; i + 16 <= w; i += 16) {
        Pixels16 src, dst;
        std::memcpy(&src, from + i, 16);
        std::memcpy(&dst, to + i, 16);
        const Pixels16 keep = reinterpret_cast<Pixels16>(src == pattern);
        const Pixels16 out = (dst & keep) | (src & ~keep);
        std::memcpy(to + i, &out, 16);
    }
    for (; i < w; ++i)
        if (from[i] != transparent) to[i] = from[i];
}

Block made_block(std::uint16_t width, std::uint16_t height, bool may_fail) {
    const std::uint64_t size = 4 + std::uint64_t{width} * height;
    if (size >= block_size_limit) return {};
    Block block(may_fail ? platform::try_allocate(static_cast<std::size_t>(size))
                         : platform::allocate(static_cast<std::size_t>(size)));
    if (block == nullptr) return {};
    write_u16(block.get(), width);
    write_u16(block.get() + 2, height);
    return block;
}

// Cuts the rectangle of the current page into a new Block; false when none was made.
bool cut_block(int x1, int y1, int x2, int y2, Block& block, bool may_fail) {
    const int width = std::abs(x1 - x2) + 1;
    const int height = std::abs(y1 - y2) + 1;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    Block made = made_block(static_cast<std::uint16_t>(std::min(width, 65535)),
                            static_cast<std::uint16_t>(std::min(height, 65535)), may_fail);
    if (made == nullptr) return false;
    block = std::move(made);
    std::uint8_t* pixels = block_pixels(block);
    const Page page = current_page();
    const int cx1 = std::max(x1, 0), cx2 = std::min(x2, page_width - 1);
    const int cy1 = std::max(y1, 0), cy2 = std::min(y2, page_height - 1);
    const bool whole = page != nullptr && cx1 == x1 && cx2 == x2 && cy1 == y1 && cy2 == y2;
    if (!whole) std::memset(pixels, 0, static_cast<std::size_t>(width) * height);
    if (page == nullptr || cx1 > cx2 || cy1 > cy2) return true;
    const std::size_t run = static_cast<std::size_t>(cx2 - cx1 + 1);
    for (int y = cy1; y <= cy2; ++y)
        std::memcpy(pixels + static_cast<std::size_t>(y - y1) * width + (cx1 - x1),
                    page + y * page_width + cx1, run);
    return true;
}

}  // namespace

Block new_block(std::uint16_t width, std::uint16_t height) { return made_block(width, height, false); }

Block try_new_block(std::uint16_t width, std::uint16_t height) { return made_block(width, height, true); }

std::uint8_t* block_pixels(Block& block) { return block == nullptr ? nullptr : block.get() + 4; }

const std::uint8_t* block_pixels(BlockView block) { return block == nullptr ? nullptr : block.get() + 4; }

std::uint32_t block_bytes(BlockView block) {
    if (block == nullptr) return 0;
    return 4 + std::uint32_t{block_width(block)} * block_height(block);
}

std::uint16_t block_width(BlockView block) { return block == nullptr ? 0 : read_u16(block.get()); }

std::uint16_t block_height(BlockView block) { return block == nullptr ? 0 : read_u16(block.get() + 2); }

void free_block(Block& block) { block.reset(); }

// The Block's size follows the corners; only the part that lies on the page is
// read from it, and the rest of the Block is 0.
void get_block(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, Block& block) {
    cut_block(x1, y1, x2, y2, block, false);
}

bool try_get_block(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, Block& block) {
    return cut_block(x1, y1, x2, y2, block, true);
}

void put_block(std::int16_t x_in, std::int16_t y_in, BlockView block, std::uint8_t mode) {
    if (block == nullptr || mode > 1) return;
    const DrawBounds c = draw_bounds();
    if (c.empty()) return;
    const KitSettings& settings = kit_settings();
    int x = x_in;
    const int y = y_in;
    if (x > c.x2 || y > c.y2) return;
    const int bw = block_width(block);
    const int bh = block_height(block);
    int w = bw;
    if (x + bw > c.x2) w = c.x2 - x + 1;
    const int ye = std::min(y + bh - 1, c.y2);
    const int ys = std::max(y, c.y1);
    int skip = 0;
    if (x < c.x1) {
        skip = c.x1 - x;
        w -= skip;
        x = c.x1;
    }
    if (w <= 0 || ye < c.y1 || ys > ye) return;
    const std::uint8_t* pixels = block_pixels(block);
    Page page = settings.current_page;
    const std::uint8_t transparent = settings.transparent_colour;
    const Pixels16 pattern = transparent_pattern(transparent);
    for (int r = ys; r <= ye; ++r) {
        const std::uint8_t* from = pixels + static_cast<std::size_t>(r - y) * bw + skip;
        std::uint8_t* to = page + r * page_width + x;
        if (mode == 0) {
            // Tile rows are 16 bytes: a fixed-size move compiles to two stores.
            if (w == 16)
                std::memcpy(to, from, 16);
            else
                std::memcpy(to, from, static_cast<std::size_t>(w));
        } else if (w == 16) {
            put_row_transparent(to, from, 16, transparent, pattern);
        } else {
            put_row_transparent(to, from, w, transparent, pattern);
        }
    }
}

#include "kit/kept_area.h"

#include <algorithm>
#include <vector>

#include "kit_fixture.h"
#include "platform/memory.h"

namespace {

// Every byte differs from its neighbours, so an area put back one pixel off shows.
void paint_busy_page(Page page) {
    for (int i = 0; i < page_bytes; ++i) page[i] = static_cast<std::uint8_t>((i * 7 + i / page_width) % 251);
}

std::vector<std::uint8_t> copy_of(Page page) { return {page, page + page_bytes}; }

struct Case {
    std::int16_t x1, y1, x2, y2;
    bool early;  // restore() before the scope ends
};

}  // namespace

TEST_F(KitTest, KeptAreaPutsTheScreenBackWhenItsScopeEndsOrWhenAsked) {
    const std::uint32_t free_at_start = platform::free_memory();
    paint_busy_page(page);
    const std::vector<std::uint8_t> before = copy_of(page);
    constexpr std::uint8_t window = 9;

    // Only the kept rectangle is back; the rest still shows the window's colour.
    auto expect_only_area_back = [&](const Case& c) {
        const int x1 = std::min(c.x1, c.x2), y1 = std::min(c.y1, c.y2);
        const int x2 = std::min<int>(std::max(c.x1, c.x2), page_width - 1);
        const int y2 = std::min<int>(std::max(c.y1, c.y2), page_height - 1);
        for (int y = 0; y < page_height; ++y)
            for (int x = 0; x < page_width; ++x) {
                const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
                ASSERT_EQ(at(x, y), inside ? before[y * page_width + x] : window) << x << "," << y;
            }
    };

    // Corners in either order; an area cut by the page's edge.
    for (const Case c :
         {Case{10, 20, 60, 50, false}, Case{60, 50, 10, 20, true}, Case{300, 190, 330, 210, false}}) {
        SCOPED_TRACE(c.x1);
        {
            KeptArea kept(c.x1, c.y1, c.x2, c.y2);
            ASSERT_NE(kept.block(), nullptr);
            clear_page(window);
            if (c.early) {
                kept.restore();
                EXPECT_EQ(kept.block(), nullptr);
                expect_only_area_back(c);
                clear_page(0);
            }
        }
        if (c.early) {
            // A restored area is not put back a second time.
            EXPECT_EQ(copy_of(page), std::vector<std::uint8_t>(page_bytes, 0));
        } else {
            expect_only_area_back(c);
        }
        EXPECT_EQ(platform::free_memory(), free_at_start);
        paint_busy_page(page);
    }
}

TEST_F(KitTest, KeptAreaIfRoomKeepsNothingOnAFullHeapAndPutsNothingBack) {
    paint_busy_page(page);
    const std::vector<std::uint8_t> before = copy_of(page);
    // The heap is filled until a 100 x 100 area no longer fits.
    std::vector<platform::HeapBlock> taken;
    while (platform::free_memory() > 1000) {
        const std::size_t size =
            std::min<std::size_t>(platform::largest_allocation, platform::free_memory() - 1000);
        taken.push_back(platform::allocate(size));
    }
    {
        KeptArea kept(0, 0, 99, 99, KeptArea::if_room);
        EXPECT_EQ(kept.block(), nullptr);
        clear_page(9);
    }
    EXPECT_EQ(copy_of(page), std::vector<std::uint8_t>(page_bytes, 9));
    taken.clear();
    // With room again it keeps the area as ever.
    paint_busy_page(page);
    {
        KeptArea kept(0, 0, 99, 99, KeptArea::if_room);
        EXPECT_NE(kept.block(), nullptr);
        clear_page(9);
    }
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(at(x, y), before[y * page_width + x]);
}

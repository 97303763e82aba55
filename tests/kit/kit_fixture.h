#pragma once
// Kit tests run on a fresh platform with the kit's defaults and an off-screen
// page as the current page, cleared to 0.
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "kit/page.h"
#include "support/platform_fixture.h"

class KitTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        init_kit();
        alloc_page(page_memory);
        page = page_memory;
        set_page(page);
        clear_page(0);
    }
    void TearDown() override {
        free_page(page_memory);
        page = nullptr;
        PlatformTest::TearDown();
    }

    std::uint8_t& at(int x, int y) { return page[y * page_width + x]; }

    // Every pixel of the page that is not 0, as (x, y).
    std::set<std::pair<int, int>> painted() const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < page_height; ++y)
            for (int x = 0; x < page_width; ++x)
                if (page[y * page_width + x] != 0) out.insert({x, y});
        return out;
    }

    static std::set<std::pair<int, int>> rect(int x1, int y1, int x2, int y2) {
        std::set<std::pair<int, int>> out;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) out.insert({x, y});
        return out;
    }

    OwnedPage page_memory;
    Page page = nullptr;  // page_memory, drawn on
};

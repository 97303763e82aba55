// Scan-line flood fill with its work stack in dynamic memory, so deep fills
// never consume the call stack. The stack is the program's own working memory,
// outside the free figure, so a fill on a full heap still finishes and the
// figure is the same before and after.
#include <cstring>
#include <vector>

#include "kit/page.h"
#include "kit/shapes.h"

namespace {

// A span being filled: where it was entered and, once filled, its ends.
struct FillNode {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t left = 0;
    std::int16_t right = 0;
};

FillNode node_at(int x, int y) {
    return FillNode{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0, 0};
}

}  // namespace

void flood_fill(std::int16_t seed_x, std::int16_t seed_y) {
    const DrawBounds b = draw_bounds();
    if (!b.contains(seed_x, seed_y)) return;
    std::uint8_t* page = current_page();
    const std::uint8_t old_colour = page[seed_y * page_width + seed_x];
    const std::uint8_t new_colour = kit_settings().colour;
    if (old_colour == new_colour) return;

    std::vector<FillNode> stack{node_at(seed_x, seed_y)};
    int x = seed_x, y = seed_y, left = 0, right = 0;
    bool fill_span = true;
    for (;;) {
        std::uint8_t* row = page + y * page_width;
        if (fill_span) {
            left = x;
            while (left - 1 >= b.x1 && row[left - 1] == old_colour) --left;
            right = x;
            while (right + 1 <= b.x2 && row[right + 1] == old_colour) ++right;
            std::memset(row + left, new_colour, static_cast<std::size_t>(right - left + 1));
        }
        // Below first, then above: descend into the first old pixel found.
        int next_y = -1, next_x = -1;
        for (int dy : {1, -1}) {
            const int ny = y + dy;
            if (dy == 1 ? y >= b.y2 : y <= b.y1) continue;
            const std::uint8_t* look = page + ny * page_width;
            const void* found =
                std::memchr(look + left, old_colour, static_cast<std::size_t>(right - left + 1));
            if (found != nullptr) {
                next_x = static_cast<int>(static_cast<const std::uint8_t*>(found) - look);
                next_y = ny;
                break;
            }
        }
        if (next_y >= 0) {
            stack.back().left = static_cast<std::int16_t>(left);
            stack.back().right = static_cast<std::int16_t>(right);
            stack.push_back(node_at(next_x, next_y));
            x = next_x;
            y = next_y;
            fill_span = true;
            continue;
        }
        if (stack.size() == 1) break;
        stack.pop_back();
        const FillNode& top = stack.back();
        x = top.x;
        y = top.y;
        left = top.left;
        right = top.right;
        fill_span = false;
    }
}

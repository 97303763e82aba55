// Scan-line flood fill with its work stack in dynamic memory, so deep fills
// never consume the call stack. The stack comes from the heap while it has
// room and from spare memory beyond it after that, so a fill on a full heap
// still finishes.
#include <cstring>
#include <new>

#include "kit/page.h"
#include "kit/shapes.h"
#include "platform/memory.h"

namespace {

struct FillNode {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t left = 0;
    std::int16_t right = 0;
    FillNode* next = nullptr;
    bool spare = false;  // taken beyond the heap
};

FillNode* push_node(FillNode* below, int x, int y) {
    std::uint8_t* place = platform::try_allocate(sizeof(FillNode));
    const bool spare = place == nullptr;
    if (spare) place = new std::uint8_t[sizeof(FillNode)];
    auto* node = new (place) FillNode;
    node->spare = spare;
    node->x = static_cast<std::int16_t>(x);
    node->y = static_cast<std::int16_t>(y);
    node->next = below;
    return node;
}

FillNode* pop_node(FillNode* top) {
    FillNode* below = top->next;
    const bool spare = top->spare;
    top->~FillNode();
    auto* place = reinterpret_cast<std::uint8_t*>(top);
    if (spare)
        delete[] place;
    else
        platform::release(place, sizeof(FillNode));
    return below;
}

}  // namespace

void flood_fill(std::int16_t seed_x, std::int16_t seed_y) {
    const DrawBounds b = draw_bounds();
    if (!b.contains(seed_x, seed_y)) return;
    std::uint8_t* page = current_page();
    const std::uint8_t old_colour = page[seed_y * page_width + seed_x];
    const std::uint8_t new_colour = kit_settings().colour;
    if (old_colour == new_colour) return;

    FillNode* top = push_node(nullptr, seed_x, seed_y);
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
            top->left = static_cast<std::int16_t>(left);
            top->right = static_cast<std::int16_t>(right);
            top = push_node(top, next_x, next_y);
            x = next_x;
            y = next_y;
            fill_span = true;
            continue;
        }
        if (top->next == nullptr) break;
        top = pop_node(top);
        x = top->x;
        y = top->y;
        left = top->left;
        right = top->right;
        fill_span = false;
    }
    pop_node(top);
}

/*
 * Copies the rectangle into a Block at construction, noting its top-left corner, and pastes it
 * back once, by restore or by the destructor.
 */
#include "kit/kept_area.h"

#include <algorithm>

KeptArea::KeptArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2)
    : x_(std::min(x1, x2)), y_(std::min(y1, y2)) {
    get_block(x1, y1, x2, y2, block_);
}

KeptArea::KeptArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, IfRoom)
    : x_(std::min(x1, x2)), y_(std::min(y1, y2)) {
    // A failed try leaves block_ empty, so restore does nothing.
    try_get_block(x1, y1, x2, y2, block_);
}

KeptArea::~KeptArea() { restore(); }

void KeptArea::restore() {
    if (block_ == nullptr) return;
    put_block(x_, y_, block_, 0);
    free_block(block_);
}

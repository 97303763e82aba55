#pragma once
// The screen under a window, dialog or menu: kept in a Block while it is open
// and put back, opaque, when it closes or the keeper goes out of scope.
#include <cstdint>

#include "kit/block.h"

class KeptArea {
public:
    // Keeps the rectangle (corners in any order, both included) of the current page.
    KeptArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
    // As above, but keeps nothing (block() empty) when the free memory cannot hold it.
    struct IfRoom {};
    static constexpr IfRoom if_room{};
    KeptArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, IfRoom);
    // Puts the area back unless restore() already did.
    ~KeptArea();
    KeptArea(const KeptArea&) = delete;
    KeptArea& operator=(const KeptArea&) = delete;

    // Puts the area back on the current page where it was taken and frees the
    // Block; later calls do nothing.
    void restore();
    // The kept pixels (empty once restored).
    BlockView block() const { return block_; }

private:
    std::int16_t x_, y_;
    Block block_;
};

#pragma once
// Blocks: rectangular images of width, height and row-major pixels, stored as
// one record of 4 + width x height bytes (the same layout as on disk).
#include <cstddef>
#include <cstdint>

#include "platform/memory.h"

// A read-only look at a Block record, for drawing and measuring: empty or the
// first byte of one record, which its owner keeps alive.
class BlockView {
public:
    BlockView() = default;
    BlockView(std::nullptr_t) {}
    explicit BlockView(const std::uint8_t* record) : record_(record) {}

    const std::uint8_t* get() const { return record_; }
    explicit operator bool() const { return record_ != nullptr; }
    bool operator==(std::nullptr_t) const { return record_ == nullptr; }
    bool operator==(const BlockView&) const = default;

private:
    const std::uint8_t* record_ = nullptr;
};

// A Block and the memory it lives in: empty, or one record owned by this
// holder alone. Moving hands it on; the memory goes back to the free figure
// when the holder frees it, takes another Block or goes out of scope.
class Block {
public:
    Block() = default;
    Block(std::nullptr_t) {}
    explicit Block(platform::HeapBlock bytes) : bytes_(static_cast<platform::HeapBlock&&>(bytes)) {}

    std::uint8_t* get() const { return bytes_.get(); }
    explicit operator bool() const { return !bytes_.empty(); }
    bool operator==(std::nullptr_t) const { return bytes_.empty(); }
    operator BlockView() const { return BlockView(bytes_.get()); }
    // Gives the memory back now; the Block is empty afterwards.
    void reset() { bytes_.reset(); }

private:
    platform::HeapBlock bytes_;
};

constexpr std::uint32_t block_size_limit = 65533;  // 4 + w*h must stay below

// A new Block of w x h (pixels undefined), or empty when 4 + w*h reaches the limit.
Block new_block(std::uint16_t width, std::uint16_t height);
// The same, but empty when the free memory cannot hold it, where new_block ends the run.
Block try_new_block(std::uint16_t width, std::uint16_t height);
std::uint8_t* block_pixels(Block& block);
const std::uint8_t* block_pixels(BlockView block);
std::uint32_t block_bytes(BlockView block);  // 4 + w*h, 0 when empty

// Cuts the rectangle of the current page into a new Block, which replaces the one held.
void get_block(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, Block& block);
// As get_block, but false (and `block` untouched) when the free memory cannot
// hold the Block: for areas whose size a user's file or action decides.
bool try_get_block(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, Block& block);
void put_block(std::int16_t x, std::int16_t y, BlockView block, std::uint8_t mode);
void free_block(Block& block);
std::uint16_t block_width(BlockView block);
std::uint16_t block_height(BlockView block);

#pragma once
// Blocks: rectangular images of width, height and row-major pixels, stored as
// one record of 4 + width x height bytes (the same layout as on disk).
#include <cstdint>

// A Block reference: empty (nullptr) or the first byte of one Block record.
using BlockRef = std::uint8_t*;

constexpr std::uint32_t block_size_limit = 65533;  // 4 + w*h must stay below

// A new Block of w x h (pixels undefined), or empty when 4 + w*h reaches the limit.
BlockRef new_block(std::uint16_t width, std::uint16_t height);
// The same, but empty when the free memory cannot hold it, where new_block ends the run.
BlockRef try_new_block(std::uint16_t width, std::uint16_t height);
std::uint8_t* block_pixels(BlockRef block);
std::uint32_t block_bytes(BlockRef block);  // 4 + w*h, 0 when empty

void get_block(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, BlockRef& block);
// As get_block, but false (and `block` untouched) when the free memory cannot
// hold the Block: for areas whose size a user's file or action decides.
bool try_get_block(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, BlockRef& block);
void put_block(std::int16_t x, std::int16_t y, BlockRef block, std::uint8_t mode);
void free_block(BlockRef& block);
std::uint16_t block_width(BlockRef block);
std::uint16_t block_height(BlockRef block);

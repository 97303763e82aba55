#pragma once
// Whole-screen copies: three 64 KB blocks of extended memory from start-up to
// shutdown, or the backdrop page when there is no extended memory.
#include <cstdint>

constexpr int screen_buffer_count = 3;
constexpr unsigned screen_buffer_kb = 64;
constexpr unsigned xms_minimum_kb = 192;  // both the total and the largest block

// The start-up report on the text screen; true when the three blocks were
// asked for (extended memory is used), false when it is not.
bool setup_screen_buffers();
// Frees the blocks that were obtained, 1, 2 and 3 in this order.
void release_screen_buffers();
// The visible page to block k (1..3) and back; nothing happens for a block
// that was never obtained.
void save_screen_to_xms(int k);
void restore_screen_from_xms(int k);
// Without extended memory: the visible page to a 64000-byte backdrop page and
// back; nothing happens without one.
void save_screen_to_page(std::uint8_t* backdrop);
void restore_screen_from_page(const std::uint8_t* backdrop);

#pragma once
// Conventional memory as a budget: every block the program takes lowers the
// free figure and every release gives it back.
#include <cstddef>
#include <cstdint>

namespace platform {

constexpr std::size_t largest_allocation = 65532;

// A block of `size` bytes (1..65532). When the budget cannot cover it the
// process ends as a DOS program would ("heap overflow", exit code 203).
std::uint8_t* allocate(std::size_t size);
// The same block, or nullptr when the budget cannot cover it (nothing is taken
// then): for what a user's file or action asks for, which is refused, not fatal.
std::uint8_t* try_allocate(std::size_t size);
void release(std::uint8_t* block, std::size_t size);
std::uint32_t free_memory();

}  // namespace platform

#pragma once
// Conventional memory as a budget: every block the program takes lowers the
// free figure and every release gives it back.
#include <cstddef>
#include <cstdint>

namespace platform {

constexpr std::size_t largest_allocation = 65532;

// Bytes taken from the budget, held by one owner at a time: moving hands them
// on, and they go back to the budget when their owner lets go of them (reset,
// assignment or the end of its life). Empty when default-made or moved from.
class HeapBlock {
public:
    HeapBlock() = default;
    ~HeapBlock() { reset(); }
    HeapBlock(HeapBlock&& other) noexcept;
    HeapBlock& operator=(HeapBlock&& other) noexcept;
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;

    std::uint8_t* get() const { return bytes_; }
    std::size_t size() const { return size_; }
    bool empty() const { return bytes_ == nullptr; }
    // Gives the bytes back now; the block is empty afterwards.
    void reset();

private:
    friend HeapBlock allocate(std::size_t size);
    friend HeapBlock try_allocate(std::size_t size);
    HeapBlock(std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    std::uint8_t* bytes_ = nullptr;
    std::size_t size_ = 0;
};

// A block of `size` bytes (1..65532), contents undefined. When the budget
// cannot cover it the process ends as a DOS program would ("heap overflow",
// exit code 203).
HeapBlock allocate(std::size_t size);
// The same block, or an empty one when the budget cannot cover it (nothing is
// taken then): for what a user's file or action asks for, which is refused, not fatal.
HeapBlock try_allocate(std::size_t size);
std::uint32_t free_memory();

}  // namespace platform

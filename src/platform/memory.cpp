/*
 * Treats conventional memory as one byte budget that reset_memory sets. Allocating subtracts a
 * block's size before its bytes are made, and HeapBlock::reset adds the size back as they are
 * deleted. So free_memory is the starting budget less every live block.
 */
#include "platform/memory.h"

#include <cstdio>
#include <utility>

#include "platform/process.h"
#include "platform/service_reset.h"

namespace platform {
namespace {

std::uint32_t budget = 0;

}  // namespace

void detail::reset_memory(std::uint32_t heap_bytes) { budget = heap_bytes; }

// The one place where the program's blocks are made and destroyed.
HeapBlock::HeapBlock(HeapBlock&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)) {}

HeapBlock& HeapBlock::operator=(HeapBlock&& other) noexcept {
    if (this != &other) {
        // Gives this block's own bytes back to the budget before taking the other's; the self-test
        // stops a block from deleting the bytes it would keep.
        reset();
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void HeapBlock::reset() {
    if (bytes_ == nullptr) return;
    delete[] bytes_;
    budget += static_cast<std::uint32_t>(size_);
    bytes_ = nullptr;
    size_ = 0;
}

HeapBlock allocate(std::size_t size) {
    if (size == 0 || size > largest_allocation) {
        std::fprintf(stderr, "Runtime error 203: a block of %zu bytes cannot be allocated\n", size);
        end_process(203);
    }
    if (size > budget) {
        std::fputs("Runtime error 203: heap overflow\n", stderr);
        end_process(203);
    }
    budget -= static_cast<std::uint32_t>(size);
    return HeapBlock(new std::uint8_t[size], size);
}

HeapBlock try_allocate(std::size_t size) {
    // A refusal takes nothing: with a budget of 40, try_allocate(50) returns an empty block and
    // leaves the budget at 40.
    if (size == 0 || size > largest_allocation || size > budget) return {};
    budget -= static_cast<std::uint32_t>(size);
    return HeapBlock(new std::uint8_t[size], size);
}

std::uint32_t free_memory() { return budget; }

}  // namespace platform

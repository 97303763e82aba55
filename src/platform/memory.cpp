#include "platform/memory.h"

#include <cstdio>

#include "platform/process.h"
#include "platform/service_reset.h"

namespace platform {
namespace {

std::uint32_t budget = 0;

}  // namespace

void detail::reset_memory(std::uint32_t heap_bytes) { budget = heap_bytes; }

std::uint8_t* allocate(std::size_t size) {
    if (size == 0 || size > largest_allocation) {
        std::fprintf(stderr, "Runtime error 203: a block of %zu bytes cannot be allocated\n", size);
        end_process(203);
    }
    if (size > budget) {
        std::fputs("Runtime error 203: heap overflow\n", stderr);
        end_process(203);
    }
    budget -= static_cast<std::uint32_t>(size);
    return new std::uint8_t[size];
}

std::uint8_t* try_allocate(std::size_t size) {
    if (size == 0 || size > largest_allocation || size > budget) return nullptr;
    budget -= static_cast<std::uint32_t>(size);
    return new std::uint8_t[size];
}

void release(std::uint8_t* block, std::size_t size) {
    if (block == nullptr) return;
    delete[] block;
    budget += static_cast<std::uint32_t>(size);
}

std::uint32_t free_memory() { return budget; }

}  // namespace platform

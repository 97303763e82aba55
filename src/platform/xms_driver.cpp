/*
 * Emulates an extended memory driver over an in-process pool. Free memory is a list of pieces
 * measured in KB, and each allocated block is a zero-filled byte vector keyed by handle that
 * remembers the piece it came from. xms_call dispatches on AH, and results come back in the
 * register record: AX is 1 on success, or 0 with the error code in BL. reset_xms must run first,
 * because until the pool is marked installed every call fails as not implemented. Moves copy
 * between blocks and the visible graphics page.
 */
#include "platform/xms_driver.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/display.h"
#include "platform/service_reset.h"

namespace platform {
namespace {

// Error codes the driver leaves in BL.
constexpr std::uint8_t error_not_implemented = 0x80;
constexpr std::uint8_t error_out_of_memory = 0xA0;
constexpr std::uint8_t error_out_of_handles = 0xA1;
constexpr std::uint8_t error_bad_handle = 0xA2;
constexpr std::uint8_t error_bad_source_handle = 0xA3;
constexpr std::uint8_t error_bad_source_offset = 0xA4;
constexpr std::uint8_t error_bad_destination_handle = 0xA5;
constexpr std::uint8_t error_bad_destination_offset = 0xA6;
constexpr std::uint8_t error_bad_length = 0xA7;

struct XmsBlock {
    // Freeing returns the KB to this same piece, so pieces never merge and a block never spans two
    // pieces.
    std::size_t piece = 0;  // the free piece the block was carved from
    std::uint32_t kb = 0;
    std::vector<std::uint8_t> bytes;
};

struct XmsPool {
    bool installed = false;
    std::vector<std::uint32_t> free_kb;  // free KB of each piece of the pool
    std::map<std::uint16_t, XmsBlock> blocks;
    // This is the next handle to try. Zero is never issued, because moves use handle 0 for
    // conventional memory.
    std::uint16_t next_handle = 1;
};

XmsPool pool;

// BH is kept and BL receives the code.
void fail(XmsRegisters& regs, std::uint8_t code) {
    regs.ax = 0;
    regs.bx = static_cast<std::uint16_t>((regs.bx & 0xFF00) | code);
}

void succeed(XmsRegisters& regs) {
    regs.ax = 1;
    regs.bx &= 0xFF00;
}

std::uint32_t largest_free() {
    return pool.free_kb.empty() ? 0 : *std::max_element(pool.free_kb.begin(), pool.free_kb.end());
}

std::uint32_t total_free() {
    std::uint32_t total = 0;
    for (std::uint32_t kb : pool.free_kb) total += kb;
    return total;
}

std::uint32_t read_u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t read_u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Reports the largest piece in AX and the total free in DX, each capped at 0xFFFF. On success AX
// carries the size, so succeed cannot be used. An empty pool fails with DX set to 0.
void query_free(XmsRegisters& regs) {
    const std::uint32_t largest = largest_free();
    if (largest == 0) {
        fail(regs, error_out_of_memory);
        regs.dx = 0;
        return;
    }
    regs.ax = static_cast<std::uint16_t>(std::min<std::uint32_t>(largest, 0xFFFF));
    regs.dx = static_cast<std::uint16_t>(std::min<std::uint32_t>(total_free(), 0xFFFF));
    regs.bx &= 0xFF00;
}

// Largest fit: with pieces of 100, 40 and 60 KB, a 50 KB request takes from the first piece,
// leaving it 50. The strict > means the first of equal pieces wins. A 0 KB request succeeds
// whenever the pool has any piece.
void allocate_block(XmsRegisters& regs) {
    const std::uint32_t kb = regs.dx;
    // The largest piece that can hold the block gives it.
    std::size_t best = pool.free_kb.size();
    for (std::size_t i = 0; i < pool.free_kb.size(); ++i)
        if (pool.free_kb[i] >= kb && (best == pool.free_kb.size() || pool.free_kb[i] > pool.free_kb[best]))
            best = i;
    if (best == pool.free_kb.size()) return fail(regs, error_out_of_memory);
    if (pool.blocks.size() >= 0xFFFF) return fail(regs, error_out_of_handles);
    std::uint16_t handle = pool.next_handle;
    while (handle == 0 || pool.blocks.count(handle)) ++handle;
    pool.next_handle = static_cast<std::uint16_t>(handle + 1);
    pool.free_kb[best] -= kb;
    // The vector value-initialises its bytes, so a new block reads as zeros.
    pool.blocks[handle] = XmsBlock{best, kb, std::vector<std::uint8_t>(std::size_t{kb} * 1024)};
    succeed(regs);
    regs.dx = handle;
}

void free_block(XmsRegisters& regs) {
    const auto found = pool.blocks.find(regs.dx);
    if (found == pool.blocks.end()) return fail(regs, error_bad_handle);
    pool.free_kb[found->second.piece] += found->second.kb;
    pool.blocks.erase(found);
    succeed(regs);
}

// The bytes one side of a move designates, or null when the side is invalid
// (the error code is then left in `error`).
std::uint8_t* locate(std::uint16_t handle, std::uint32_t offset, std::uint32_t length, bool source,
                     std::uint8_t& error) {
    // 64-bit arithmetic so offset plus length cannot wrap around.
    const std::uint64_t end = std::uint64_t{offset} + length;
    if (handle == 0) {
        // Conventional memory: only the visible page at segment A000h is reachable.
        const std::uint16_t segment = static_cast<std::uint16_t>(offset >> 16);
        const std::uint32_t start = offset & 0xFFFF;
        if (segment != video_segment || std::uint64_t{start} + length > page_size) {
            error = source ? error_bad_source_handle : error_bad_destination_handle;
            return nullptr;
        }
        return screen_page() + start;
    }
    const auto found = pool.blocks.find(handle);
    if (found == pool.blocks.end()) {
        error = source ? error_bad_source_handle : error_bad_destination_handle;
        return nullptr;
    }
    std::vector<std::uint8_t>& bytes = found->second.bytes;
    // Length is checked before offset, so an oversized length reports bad length rather than a bad
    // offset.
    if (length > bytes.size()) {
        error = error_bad_length;
        return nullptr;
    }
    if (end > bytes.size()) {
        error = source ? error_bad_source_offset : error_bad_destination_offset;
        return nullptr;
    }
    return bytes.data() + offset;
}

// The record is little-endian: length at byte 0, source handle at 4, source offset at 6,
// destination handle at 10 and destination offset at 12.
void move_block(XmsRegisters& regs, const std::uint8_t* record) {
    // A null record is rejected as not implemented.
    if (record == nullptr) return fail(regs, error_not_implemented);
    const std::uint32_t length = read_u32(record);
    std::uint8_t error = 0;
    std::uint8_t* source = locate(read_u16(record + 4), read_u32(record + 6), length, true, error);
    if (source == nullptr) return fail(regs, error);
    std::uint8_t* destination = locate(read_u16(record + 10), read_u32(record + 12), length, false, error);
    if (destination == nullptr) return fail(regs, error);
    // memmove copies overlapping ranges within one block correctly, and a zero length still
    // succeeds.
    if (length > 0) std::memmove(destination, source, length);
    succeed(regs);
}

}  // namespace

void detail::reset_xms(bool installed, std::uint32_t total_kb, std::uint32_t largest_kb) {
    // Drops every block and restarts handles at 1.
    pool = XmsPool{};
    pool.installed = installed;
    if (!installed) return;
    // Sizes are reported in 16 bits, so a larger pool would be invisible anyway.
    total_kb = std::min<std::uint32_t>(total_kb, 0xFFFF);
    largest_kb = std::min(largest_kb, total_kb);
    // For example, a total of 1000 with a largest of 300 gives pieces of 300, 300, 300 and 100. A
    // largest of 0 leaves the pool empty whatever the total.
    if (largest_kb > 0) pool.free_kb.push_back(largest_kb);
    // The rest of the free memory lies in pieces no larger than the largest one.
    for (std::uint32_t rest = total_kb - largest_kb; rest > 0 && largest_kb > 0;) {
        const std::uint32_t piece = std::min(rest, largest_kb);
        pool.free_kb.push_back(piece);
        rest -= piece;
    }
}

bool xms_installed() { return pool.installed; }

void xms_call(XmsRegisters& regs, const std::uint8_t* move_record) {
    if (!pool.installed) return fail(regs, error_not_implemented);
    // The function code is in AH.
    switch (regs.ax >> 8) {
    case 0x08: return query_free(regs);
    case 0x09: return allocate_block(regs);
    case 0x0A: return free_block(regs);
    case 0x0B: return move_block(regs, move_record);
    default: return fail(regs, error_not_implemented);
    }
}

}  // namespace platform

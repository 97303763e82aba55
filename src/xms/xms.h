#pragma once
// The XMS driver calls: finding the driver, querying free memory, allocating,
// freeing and moving blocks by handle. Every call reports 0 on success and the
// driver's error code otherwise.
#include <array>
#include <cstdint>

#include "platform/xms_driver.h"

using XmsHandle = std::uint16_t;

// Handle 0 addresses conventional memory: the offset is then a real-mode
// address, offset in the low word and segment in the high word.
constexpr XmsHandle conventional_memory = 0;

// The parameter block of the move function (function 0Bh).
struct XmsMoveRecord {
    std::uint32_t length = 0;
    XmsHandle source_handle = 0;
    std::uint32_t source_offset = 0;
    XmsHandle destination_handle = 0;
    std::uint32_t destination_offset = 0;
};

constexpr std::size_t xms_move_record_size = 16;
using XmsMoveBytes = std::array<std::uint8_t, xms_move_record_size>;

// The 16 bytes the driver reads: little-endian, packed, in field order.
XmsMoveBytes encode_move_record(const XmsMoveRecord& record);
// Segment:offset as the driver expects it in a handle-0 offset.
constexpr std::uint32_t real_mode_address(std::uint16_t segment, std::uint16_t offset) {
    return (static_cast<std::uint32_t>(segment) << 16) | offset;
}

// Looks for the driver once: DOS 3 or later, then the multiplex answer.
void xms_init_driver();
bool xms_driver_found();
// Function 08h: largest free block and total free, in KB, stored only on success.
std::uint8_t xms_query_free(std::uint16_t& largest_kb, std::uint16_t& total_kb);
// The figures of the last query that succeeded (0 and 0 before any).
void xms_last_free(std::uint16_t& largest_kb, std::uint16_t& total_kb);
// Function 09h: a block of `kb` KB; the handle is stored only on success.
std::uint8_t xms_allocate(std::uint16_t kb, XmsHandle& handle);
// Function 0Ah.
std::uint8_t xms_free(XmsHandle handle);
// Function 0Bh: builds the move record from the five values and hands it over.
std::uint8_t xms_move(std::uint32_t length, XmsHandle source_handle, std::uint32_t source_offset,
                      XmsHandle destination_handle, std::uint32_t destination_offset);

// Tests watch the driver's traffic by putting their own call in front of it;
// nullptr puts the platform's driver back.
using XmsDriverCall = void (*)(platform::XmsRegisters& regs, const std::uint8_t* move_record);
void xms_set_driver_call(XmsDriverCall call);

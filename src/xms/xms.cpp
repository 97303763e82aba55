// The XMS driver calls over the platform's emulated driver.
#include "xms/xms.h"

#include "platform/process.h"

namespace {

// Set only by xms_init_driver, which clears it first, so a failed DOS check leaves no earlier
// answer behind.
bool driver_found = false;
// These two figures change only when xms_query_free succeeds; xms_last_free reads them back.
std::uint16_t last_largest_kb = 0;
std::uint16_t last_total_kb = 0;
// Test hook: while it is null, every call goes to platform::xms_call.
XmsDriverCall driver_call = nullptr;

void call_driver(platform::XmsRegisters& regs, const std::uint8_t* move_record = nullptr) {
    if (driver_call != nullptr) {
        driver_call(regs, move_record);
    } else {
        platform::xms_call(regs, move_record);
    }
}

// Puts the function number in AH with AL zero, for example 0x08 becomes 0x0800.
std::uint16_t function(std::uint8_t number) { return static_cast<std::uint16_t>(number << 8); }

// The error code the driver leaves in BL.
std::uint8_t error_code(const platform::XmsRegisters& regs) {
    return static_cast<std::uint8_t>(regs.bx & 0xFF);
}

void put_u16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void put_u32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    }
}

}  // namespace

// Offsets 0, 4, 6, 10 and 12 pack 4+2+4+2+4 bytes into the 16; a length of 65536 is written as 00
// 00 01 00.
XmsMoveBytes encode_move_record(const XmsMoveRecord& record) {
    XmsMoveBytes bytes{};
    put_u32(&bytes[0], record.length);
    put_u16(&bytes[4], record.source_handle);
    put_u32(&bytes[6], record.source_offset);
    put_u16(&bytes[10], record.destination_handle);
    put_u32(&bytes[12], record.destination_offset);
    return bytes;
}

void xms_init_driver() {
    driver_found = false;
    last_largest_kb = 0;
    last_total_kb = 0;
    // Interrupt 21h function 30h: XMS needs DOS 3 or later.
    if (platform::dos_major_version() < 3) {
        return;
    }
    // Interrupt 2Fh AX = 4300h answers AL = 80h when a driver is installed;
    // AX = 4310h would then hand over its entry point.
    driver_found = platform::xms_installed();
}

bool xms_driver_found() { return driver_found; }

std::uint8_t xms_query_free(std::uint16_t& largest_kb, std::uint16_t& total_kb) {
    platform::XmsRegisters regs;
    regs.ax = function(0x08);
    call_driver(regs);
    // Function 08h reports failure with AX zero; the caller's references are then left as they
    // were and the error code comes from BL.
    if (regs.ax == 0) {
        return error_code(regs);
    }
    largest_kb = regs.ax;
    total_kb = regs.dx;
    last_largest_kb = largest_kb;
    last_total_kb = total_kb;
    return 0;
}

void xms_last_free(std::uint16_t& largest_kb, std::uint16_t& total_kb) {
    largest_kb = last_largest_kb;
    total_kb = last_total_kb;
}

std::uint8_t xms_allocate(std::uint16_t kb, XmsHandle& handle) {
    platform::XmsRegisters regs;
    regs.ax = function(0x09);
    regs.dx = kb;
    call_driver(regs);
    // Bit 0 of AX set means success; on failure the handle reference is not written.
    if ((regs.ax & 1) == 0) {
        return error_code(regs);
    }
    handle = regs.dx;
    return 0;
}

std::uint8_t xms_free(XmsHandle handle) {
    platform::XmsRegisters regs;
    regs.ax = function(0x0A);
    regs.dx = handle;
    call_driver(regs);
    return (regs.ax & 1) != 0 ? 0 : error_code(regs);
}

std::uint8_t xms_move(std::uint32_t length, XmsHandle source_handle, std::uint32_t source_offset,
                      XmsHandle destination_handle, std::uint32_t destination_offset) {
    // The record lives until this function returns, so the pointer passed to call_driver stays
    // valid for the whole call.
    const XmsMoveBytes record =
        encode_move_record({length, source_handle, source_offset, destination_handle, destination_offset});
    platform::XmsRegisters regs;
    regs.ax = function(0x0B);
    call_driver(regs, record.data());
    return (regs.ax & 1) != 0 ? 0 : error_code(regs);
}

void xms_set_driver_call(XmsDriverCall call) { driver_call = call; }

#pragma once
// An emulated XMS driver: found or not, blocks by handle, moves by record.
#include <cstdint>

namespace platform {

struct XmsRegisters {
    std::uint16_t ax = 0, bx = 0, dx = 0;
};

// What "interrupt 2Fh, AX = 4300h" would answer: AL = 80h when installed.
bool xms_installed();
// A far call to the driver with the function number in AH (08h query free,
// 09h allocate, 0Ah free, 0Bh move). For 0Bh `move_record` points to the
// 16-byte little-endian move record (what DS:SI designates).
void xms_call(XmsRegisters& regs, const std::uint8_t* move_record = nullptr);

// The real-mode segment of the visible page, as handle-0 moves address it.
constexpr std::uint16_t video_segment = 0xA000;

}  // namespace platform

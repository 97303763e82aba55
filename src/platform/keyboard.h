#pragma once
// The BIOS keyboard queue of DOS characters; an extended key is 0 then its scan code.
#include <cstdint>

namespace platform {

// Scan codes of the extended keys the editor uses (after a 0 character).
namespace scan {
constexpr std::uint8_t f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65, f8 = 66, f9 = 67,
                       f10 = 68, home = 71, up = 72, page_up = 73, left = 75, right = 77, end = 79, down = 80,
                       page_down = 81, insert = 82, del = 83;
}

// True while a key is waiting; consumes nothing. Finding none counts as a poll.
bool key_pressed();
// Waits for a key and consumes one character.
std::uint8_t read_key();

// Backend side.
void push_key(std::uint8_t character);
void push_extended_key(std::uint8_t scan_code);
void clear_keys();

}  // namespace platform

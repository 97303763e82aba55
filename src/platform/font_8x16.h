#pragma once
// The 8 x 16 code page 437 font of the text screen.
#include <cstdint>

namespace platform {

// 16 bytes per code 0..255, top row first, bit 7 the leftmost pixel.
const std::uint8_t* font_8x16();

}  // namespace platform

#pragma once
// The library file format's scramble generator constants; the reader here and
// the library writer of our generator both take them from this one place.
#include <cstdint>

namespace library_format {
constexpr std::int32_t scramble_multiplier = 4663;  // fits in 16 bits
constexpr std::int32_t scramble_addend = 7919;      // fits in 16 bits
constexpr std::int32_t scramble_modulus = 32749;    // fits in 16 bits
constexpr std::int32_t scramble_scale = 251;        // fits in 8 bits
constexpr int header_size = 21;
constexpr int entry_header_size = 19;
constexpr int password_length = 15;
constexpr int name_length = 12;
}  // namespace library_format

// The largest inputs the project's readers take and the largest pictures its
// tool makes, named once so every reader and writer agrees on them.
#pragma once

#include <cstdint>

namespace formats {

// A PNG picture read or written by the tool holds at most this many pixels
// (any shape: a 16 x 15360 strip of 960 tiles is well inside), so every
// contact sheet the tool writes can be read back.
constexpr std::uint64_t max_picture_pixels = std::uint64_t{1} << 24;

}  // namespace formats

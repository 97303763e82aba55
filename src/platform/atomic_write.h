#pragma once
// Saving a whole file so that the target is always either the old file or the
// complete new one.
#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// Writes the bytes beside the target under a temporary name and renames it
// over the target. False when anything failed; the old file is then untouched.
bool write_file_atomically(std::string_view name, std::span<const std::uint8_t> bytes);

}  // namespace platform

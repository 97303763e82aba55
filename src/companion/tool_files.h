#pragma once
// Whole files in and out for the tool. A file is written under a temporary name
// beside the target and renamed over it, so a target is always either the old
// file or the complete new one.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/read_result.h"

namespace companion {

// The file's bytes; refuses with the system's reason ("No such file or directory").
formats::ReadResult<std::vector<std::uint8_t>> read_whole_file(const std::string& path);

// Empty when written, else the reason.
std::string write_whole_file(const std::string& path, std::span<const std::uint8_t> bytes);
std::string write_whole_file(const std::string& path, std::string_view text);

}  // namespace companion

#pragma once
// What every fuzz target shares: a check that aborts (so libFuzzer keeps the
// input), a scratch folder on the fastest file system, and the input as a file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

// Aborts with the message when `holds` is false: the input shows a fault.
void check(bool holds, const char* what);

// Makes a private scratch folder once per process and gives the platform a
// fresh start with the default settings (heap, no window).
void start_platform();

// The full path of `name` in the scratch folder.
std::string in_scratch(const char* name);
// Writes the bytes as the file `name` of the scratch folder; returns its path.
std::string as_file(std::span<const std::uint8_t> bytes, const char* name = "INPUT.BIN");
// The whole content of a file of the scratch folder (empty when missing).
std::vector<std::uint8_t> file_bytes(const char* name);

}  // namespace fuzz

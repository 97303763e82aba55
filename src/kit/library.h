#pragma once
// Library (packed) files with scrambled entry names, and block files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/block.h"
#include "platform/files.h"

struct LibraryEntryInfo {
    bool found = false;
    std::uint16_t value = 0;
    std::uint32_t data_offset = 0;
    std::uint32_t data_size = 0;
};

void set_library(std::string_view name);
std::int16_t next_scramble_value(std::int32_t& state);
// The generator restarted from seed over text: byte k = (text[k] + v_k) mod 256,
// v_k the k-th value after the seed. The library writer scrambles names with it.
std::vector<std::uint8_t> scramble_text(std::int32_t seed, std::string_view text);
// The inverse: byte k = (scrambled[k] - v_k) mod 256.
std::string unscramble_text(std::int32_t seed, const std::uint8_t* scrambled, std::size_t length);
// Reads the header of the open library: keeps its seed, de-scrambles its password.
void read_library_header(platform::FileHandle& library);
LibraryEntryInfo find_library_entry(platform::FileHandle& library, std::string_view name);
void load_block_file(std::string_view name, BlockRef& block);

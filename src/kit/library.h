#pragma once
// Library (packed) files with scrambled entry names, and block files.
#include <cstdint>
#include <string_view>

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
// Reads the header of the open library: keeps its seed, de-scrambles its password.
void read_library_header(platform::FileHandle& library);
LibraryEntryInfo find_library_entry(platform::FileHandle& library, std::string_view name);
void load_block_file(std::string_view name, BlockRef& block);

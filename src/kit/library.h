#pragma once
// Library (packed) files looked up by entry name, the source both loaders read
// from (a plain file or a library entry), and block files.
#include <cstddef>
#include <cstdint>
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
// Reads the header of the open library: keeps its seed, de-scrambles its password.
void read_library_header(platform::FileHandle& library);
// The first entry of the name in the open library's chain; not found when its
// data runs past the end of the library.
LibraryEntryInfo find_library_entry(platform::FileHandle& library, std::string_view name);
// Loads the Block of the file or entry into an empty `block`; one that holds a
// Block already is left alone.
void load_block_file(std::string_view name, Block& block);

// Where a loader reads from: the plain file of the name, or the library entry
// of that name. Reads never run past the entry's data.
struct LoadSource {
    platform::FileHandle file;
    bool found = false;
    std::uint32_t start = 0;          // position of the data in the file
    std::uint64_t size = UINT64_MAX;  // data size of a library entry; plain files unbounded
    std::uint64_t offset = 0;         // next read, counted from start
};
// Opens the source; a missing file or entry, or an entry whose data runs past
// the end of the library, leaves it not found (and closed).
LoadSource open_load_source(std::string_view name);
// Reads up to count bytes, never beyond the end of the source; returns the bytes read.
std::size_t read_source(LoadSource& source, void* buffer, std::size_t count);
// The rest of the source, at most `limit` bytes.
std::vector<std::uint8_t> read_source_bytes(LoadSource& source, std::size_t limit);
void close_source(LoadSource& source);

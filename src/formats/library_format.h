#pragma once
// Library (packed) files: a header with a scrambled password, then a chain of
// entries, each a scrambled name, a value word and its data.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/read_result.h"

namespace formats {

namespace library_layout {
constexpr std::int32_t scramble_multiplier = 4663;  // fits in 16 bits
constexpr std::int32_t scramble_addend = 7919;      // fits in 16 bits
constexpr std::int32_t scramble_modulus = 32749;    // fits in 16 bits
constexpr std::int32_t scramble_scale = 251;        // fits in 8 bits
constexpr std::size_t header_size = 21;
constexpr std::size_t entry_header_size = 19;
constexpr std::size_t password_length = 15;
constexpr std::size_t name_length = 12;
}  // namespace library_layout

// The scramble generator: one step from state, a value 0..scale-1.
std::int16_t next_scramble_value(std::int32_t& state);
// Byte k = (text[k] + v_k) mod 256, v_k the k-th value after the seed.
std::vector<std::uint8_t> scramble_text(std::int32_t seed, std::string_view text);
// The inverse: byte k = (scrambled[k] - v_k) mod 256.
std::string unscramble_text(std::int32_t seed, std::span<const std::uint8_t> scrambled);

struct LibraryHeader {
    std::array<std::uint8_t, 2> tag{};  // not interpreted
    std::int32_t seed = 0;
    std::string password;  // 15 characters, unscrambled
    bool operator==(const LibraryHeader&) const = default;
};

// The header of a library from its first 21 bytes (fewer are refused).
ReadResult<LibraryHeader> read_library_header(std::span<const std::uint8_t> bytes);

// One entry header (19 bytes): name length, 12 scrambled name bytes, value, data size.
struct LibraryEntryHeader {
    std::string name;  // unscrambled, at most 12 characters, as stored
    std::uint16_t value = 0;
    std::uint32_t data_size = 0;
};
ReadResult<LibraryEntryHeader> read_library_entry_header(std::span<const std::uint8_t> bytes,
                                                         std::int32_t seed);

struct LibraryEntry {
    std::string name;
    std::uint16_t value = 0;
    std::vector<std::uint8_t> data;
    bool operator==(const LibraryEntry&) const = default;
};

struct LibraryFile {
    LibraryHeader header;
    std::vector<LibraryEntry> entries;  // the chain in file order
    bool operator==(const LibraryFile&) const = default;
};

// The whole chain; the chain ends where fewer than 19 bytes are left (those
// are not read). An entry whose data runs past the end is refused with its
// position. Names are written cut to 12 characters, the password padded with
// blanks or cut to 15, the unused name bytes as 0.
ReadResult<LibraryFile> read_library(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> write_library(const LibraryFile& library);

// The entry of the name, compared without regard to letter case; none when
// missing.
const LibraryEntry* find_entry(const LibraryFile& library, std::string_view name);

// Where the data of one entry lies in the library's bytes.
struct LibraryEntryPlace {
    std::uint16_t value = 0;
    std::size_t data_offset = 0;
    std::uint32_t data_size = 0;
};
// Walks the chain of the library's bytes for the first entry of the name (ASCII
// letters compared without regard to case), as the loaders look entries up:
// entries after it are never read. Refuses a library shorter than its header,
// a name not in the chain, and an entry whose data runs past the end.
ReadResult<LibraryEntryPlace> find_library_entry(std::span<const std::uint8_t> bytes, std::string_view name);

}  // namespace formats

// Library files: the name scramble generator, the header, the entry chain
// lookup, the shared source of both loaders, and block files.
#include "kit/library.h"

#include <algorithm>
#include <array>

#include "kit/library_format.h"
#include "kit/page.h"
#include "platform/memory.h"

namespace lf = library_format;

namespace {
std::uint8_t upper(std::uint8_t c) {
    return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}
std::uint32_t read_u32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}
}  // namespace

void set_library(std::string_view name) {
    kit_settings().library_name = std::string(name.substr(0, 255));
}

// A linear congruential step, reduced by the modulus and scaled to 0..scale-1.
std::int16_t next_scramble_value(std::int32_t& state) {
    // Signed 32-bit arithmetic that wraps on overflow.
    const std::uint32_t stepped = static_cast<std::uint32_t>(state) *
                                      static_cast<std::uint32_t>(lf::scramble_multiplier) +
                                  static_cast<std::uint32_t>(lf::scramble_addend);
    state = static_cast<std::int32_t>(stepped) % lf::scramble_modulus;
    return static_cast<std::int16_t>(std::int64_t{state} * lf::scramble_scale / lf::scramble_modulus);
}

std::vector<std::uint8_t> scramble_text(std::int32_t seed, std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size());
    std::int32_t s = seed;
    for (char c : text)
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) + next_scramble_value(s)));
    return out;
}

std::string unscramble_text(std::int32_t seed, const std::uint8_t* scrambled, std::size_t length) {
    std::string out;
    out.reserve(length);
    std::int32_t s = seed;
    for (std::size_t k = 0; k < length; ++k)
        out.push_back(static_cast<char>(static_cast<std::uint8_t>(scrambled[k] - next_scramble_value(s))));
    return out;
}

void read_library_header(platform::FileHandle& library) {
    std::array<std::uint8_t, lf::header_size> header{};
    platform::seek_file(library, 0);
    platform::read_bytes(library, header.data(), header.size());
    KitSettings& s = kit_settings();
    s.library_seed = static_cast<std::int32_t>(read_u32(header.data() + 2));
    s.library_password = unscramble_text(s.library_seed, header.data() + 6, lf::password_length);
}

LibraryEntryInfo find_library_entry(platform::FileHandle& library, std::string_view name) {
    LibraryEntryInfo info;
    std::string wanted;
    for (char c : name) wanted.push_back(static_cast<char>(upper(static_cast<std::uint8_t>(c))));
    // 64-bit positions: a huge data size ends the chain instead of wrapping back.
    std::uint64_t p = lf::header_size;
    const std::int32_t seed = kit_settings().library_seed;
    while (p <= UINT32_MAX) {
        std::array<std::uint8_t, lf::entry_header_size> entry{};
        if (!platform::seek_file(library, static_cast<std::uint32_t>(p))) break;
        const std::size_t r = platform::read_bytes(library, entry.data(), entry.size());
        if (r != entry.size()) break;
        const std::uint32_t data_size = read_u32(entry.data() + 15);
        // Lengths above 12 do not fit the name field; only its 12 bytes are read.
        const std::size_t n = std::min<std::size_t>(entry[0], lf::name_length);
        std::string stored = unscramble_text(seed, entry.data() + 1, n);
        for (char& c : stored) c = static_cast<char>(upper(static_cast<std::uint8_t>(c)));
        if (stored == wanted) {
            info.found = true;
            info.value = static_cast<std::uint16_t>(entry[13] | (entry[14] << 8));
            info.data_offset = static_cast<std::uint32_t>(p + lf::entry_header_size);
            info.data_size = data_size;
            return info;
        }
        p += lf::entry_header_size + std::uint64_t{data_size};
    }
    return info;
}

LoadSource open_load_source(std::string_view name) {
    LoadSource source;
    const std::string& library_name = kit_settings().library_name;
    if (library_name.empty()) {
        source.file = platform::open_file(name);
        source.found = static_cast<bool>(source.file);
        return source;
    }
    source.file = platform::open_file(library_name);
    if (!source.file) return source;
    read_library_header(source.file);
    const LibraryEntryInfo entry = find_library_entry(source.file, name);
    bool complete = entry.found;
    if (complete && entry.data_size > 0) {
        // The entry's last byte must be in the file.
        const std::uint64_t last = std::uint64_t{entry.data_offset} + entry.data_size - 1;
        std::uint8_t byte = 0;
        complete = last <= UINT32_MAX &&
                   platform::seek_file(source.file, static_cast<std::uint32_t>(last)) &&
                   platform::read_bytes(source.file, &byte, 1) == 1;
    }
    if (!complete) {
        close_source(source);
        return source;
    }
    source.found = true;
    source.start = entry.data_offset;
    source.size = entry.data_size;
    platform::seek_file(source.file, source.start);
    return source;
}

std::size_t read_source(LoadSource& source, void* buffer, std::size_t count) {
    if (!source.found) return 0;
    const std::uint64_t left = source.size - std::min(source.offset, source.size);
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count, left));
    const std::size_t got = wanted == 0 ? 0 : platform::read_bytes(source.file, buffer, wanted);
    source.offset += got;
    return got;
}

void seek_source(LoadSource& source, std::uint32_t offset) {
    if (!source.found) return;
    const std::uint64_t at = std::uint64_t{source.start} + offset;
    if (at > UINT32_MAX) return;
    platform::seek_file(source.file, static_cast<std::uint32_t>(at));
    source.offset = offset;
}

void close_source(LoadSource& source) {
    if (source.file) platform::close_file(source.file);
    source.file = platform::FileHandle{};
    source.found = false;
}

// A truncated block, an oversized one or a missing entry loads nothing.
void load_block_file(std::string_view name, BlockRef& block) {
    if (block != nullptr) return;
    LoadSource source = open_load_source(name);
    if (!source.found) return;
    std::uint8_t size_bytes[4] = {};
    if (read_source(source, size_bytes, 4) == 4) {
        const auto w = static_cast<std::uint16_t>(size_bytes[0] | (size_bytes[1] << 8));
        const auto h = static_cast<std::uint16_t>(size_bytes[2] | (size_bytes[3] << 8));
        BlockRef made = new_block(w, h);
        if (made != nullptr) {
            seek_source(source, 0);
            if (read_source(source, made, block_bytes(made)) == block_bytes(made))
                block = made;
            else
                free_block(made);
        }
    }
    close_source(source);
}

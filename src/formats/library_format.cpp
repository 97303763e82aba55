// Library files: the scramble generator, the header, the entry chain read
// whole or walked for one name, and the writer that builds them.
#include "formats/library_format.h"

#include <algorithm>

#include "formats/byte_io.h"
#include "formats/refusal_text.h"

namespace formats {
namespace lf = library_layout;

namespace {

// Only ASCII a..z are folded to upper case, and every other byte is compared as it is.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (upper(a[k]) != upper(b[k])) return false;
    return true;
}

}  // namespace

// A linear congruential step, reduced by the modulus and scaled to 0..scale-1.
std::int16_t next_scramble_value(std::int32_t& state) {
    // Signed 32-bit arithmetic that wraps on overflow.
    const std::uint32_t stepped =
        static_cast<std::uint32_t>(state) * static_cast<std::uint32_t>(lf::scramble_multiplier) +
        static_cast<std::uint32_t>(lf::scramble_addend);
    // The wrapped product is reduced by scramble_modulus, then scaled into 0..scale-1. From state
    // 0 the first step gives state 7919 and value 7919 x 251 / 32749 = 60. The next step gives
    // state 26093 and value 199.
    state = static_cast<std::int32_t>(stepped) % lf::scramble_modulus;
    return static_cast<std::int16_t>(std::int64_t{state} * lf::scramble_scale / lf::scramble_modulus);
}

// Each character takes the next value of one generator run that starts at the seed. With seed 0,
// "A" (65) becomes 65 + 60 = 125.
std::vector<std::uint8_t> scramble_text(std::int32_t seed, std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size());
    std::int32_t s = seed;
    for (char c : text)
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) + next_scramble_value(s)));
    return out;
}

// Runs the same generator from the same seed and subtracts, wrapping mod 256, so it undoes
// scramble_text byte for byte when both get the same seed.
std::string unscramble_text(std::int32_t seed, std::span<const std::uint8_t> scrambled) {
    std::string out;
    out.reserve(scrambled.size());
    std::int32_t s = seed;
    for (std::uint8_t b : scrambled)
        out.push_back(static_cast<char>(static_cast<std::uint8_t>(b - next_scramble_value(s))));
    return out;
}

ReadResult<LibraryHeader> read_library_header(std::span<const std::uint8_t> bytes) {
    // Inputs of 21 bytes or more pass this check, so the 2 + 4 + 15 bytes read below cannot run
    // past the end.
    if (bytes.size() < lf::header_size) {
        if (bytes.empty()) return ReadResult<LibraryHeader>::refuse("is empty, not a library file");
        return ReadResult<LibraryHeader>::refuse(ends_inside(bytes.size(), "library header"));
    }
    ByteReader in(bytes);
    LibraryHeader header;
    header.tag[0] = in.u8();
    header.tag[1] = in.u8();
    header.seed = in.i32();
    // The password is scrambled from the header's own seed, the same seed that later unscrambles
    // every entry name.
    header.password = unscramble_text(header.seed, in.bytes(lf::password_length));
    return ReadResult<LibraryHeader>::accept(std::move(header));
}

ReadResult<LibraryEntryHeader> read_library_entry_header(std::span<const std::uint8_t> bytes,
                                                         std::int32_t seed) {
    // The 19 bytes are 1 length byte, 12 name bytes, a 2-byte value and a 4-byte data size, so
    // every read below stays inside the span.
    if (bytes.size() < lf::entry_header_size)
        return ReadResult<LibraryEntryHeader>::refuse(ends_inside(bytes.size(), "entry header"));
    ByteReader in(bytes);
    LibraryEntryHeader entry;
    // Lengths above 12 do not fit the name field; only its 12 bytes are read.
    const std::size_t length = std::min<std::size_t>(in.u8(), lf::name_length);
    const auto name = in.bytes(lf::name_length);
    // Only the first length bytes are unscrambled, and their generator values start from the seed
    // for each name.
    entry.name = unscramble_text(seed, name.first(length));
    entry.value = in.u16();
    entry.data_size = in.u32();
    return ReadResult<LibraryEntryHeader>::accept(std::move(entry));
}

ReadResult<LibraryFile> read_library(std::span<const std::uint8_t> bytes) {
    using Result = ReadResult<LibraryFile>;
    ReadResult<LibraryHeader> header = read_library_header(bytes);
    if (!header) return Result::refuse(header.refusal);
    LibraryFile library;
    library.header = std::move(*header);
    std::size_t at = lf::header_size;
    // The chain ends when fewer than 19 bytes remain. The data check below keeps at within the
    // input, so this subtraction cannot wrap.
    while (bytes.size() - at >= lf::entry_header_size) {
        // Dereferencing without a check is sound here, because the loop condition guarantees the
        // 19 bytes the entry header needs.
        const LibraryEntryHeader entry = *read_library_entry_header(bytes.subspan(at), library.header.seed);
        const std::size_t data_at = at + lf::entry_header_size;
        // The comparison is written against the bytes that remain, so data_at + data_size cannot
        // overflow. Entries are numbered from 1 in the reason.
        if (entry.data_size > bytes.size() - data_at)
            return Result::refuse("entry " + std::to_string(library.entries.size() + 1) + " (" +
                                  printable(entry.name) + ") ends at byte " +
                                  std::to_string(std::uint64_t{data_at} + entry.data_size) +
                                  ", past the end at byte " + std::to_string(bytes.size()));
        const auto data = bytes.subspan(data_at, entry.data_size);
        library.entries.push_back(LibraryEntry{entry.name, entry.value, {data.begin(), data.end()}});
        at = data_at + entry.data_size;
    }
    return Result::accept(std::move(library));
}

std::vector<std::uint8_t> write_library(const LibraryFile& library) {
    ByteWriter out;
    out.bytes(library.header.tag);
    out.i32(library.header.seed);
    // The password is cut or blank-padded to exactly 15 characters before scrambling, so the
    // header is always 21 bytes.
    std::string password = library.header.password.substr(0, lf::password_length);
    password.resize(lf::password_length, ' ');
    out.bytes(scramble_text(library.header.seed, password));
    for (const LibraryEntry& entry : library.entries) {
        // The name is cut to 12 characters before scrambling. The length byte records the cut
        // size, and the rest of the 12-byte field is filled with zeros.
        const std::string name = entry.name.substr(0, lf::name_length);
        std::vector<std::uint8_t> scrambled = scramble_text(library.header.seed, name);
        scrambled.resize(lf::name_length, 0);
        out.u8(static_cast<std::uint8_t>(name.size()));
        out.bytes(scrambled);
        out.u16(entry.value);
        out.u32(static_cast<std::uint32_t>(entry.data.size()));
        out.bytes(entry.data);
    }
    return out.take();
}

// Returns a pointer into library.entries, valid only while that vector is unchanged. The first
// match in file order wins.
const LibraryEntry* find_entry(const LibraryFile& library, std::string_view name) {
    for (const LibraryEntry& entry : library.entries)
        if (same_name(entry.name, name)) return &entry;
    return nullptr;
}

ReadResult<LibraryEntryPlace> find_library_entry(std::span<const std::uint8_t> bytes, std::string_view name) {
    using Result = ReadResult<LibraryEntryPlace>;
    ReadResult<LibraryHeader> header = read_library_header(bytes);
    if (!header) return Result::refuse(header.refusal);
    // 64-bit positions: a huge data size ends the chain instead of wrapping back.
    std::uint64_t at = lf::header_size;
    // The first test stops the walk once a large data size has carried at past the end. Only then
    // is the 19-byte check done in size_t.
    while (at <= bytes.size() && bytes.size() - at >= lf::entry_header_size) {
        const LibraryEntryHeader entry = *read_library_entry_header(bytes.subspan(at), header->seed);
        const std::uint64_t data_at = at + lf::entry_header_size;
        // Only the matching entry has its data checked against the end. Entries before it are
        // skipped by their data size alone.
        if (same_name(entry.name, name)) {
            if (data_at + entry.data_size > bytes.size())
                return Result::refuse("entry " + printable(name) + " ends at byte " +
                                      std::to_string(data_at + entry.data_size) + ", past the end at byte " +
                                      std::to_string(bytes.size()));
            return Result::accept(
                LibraryEntryPlace{entry.value, static_cast<std::size_t>(data_at), entry.data_size});
        }
        // The position is kept in 64 bits, so an entry size near 4 GiB moves past the end instead
        // of wrapping to a small offset.
        at = data_at + entry.data_size;
    }
    return Result::refuse("holds no entry " + std::string(name));
}

}  // namespace formats

#pragma once
// Kit tests that read files: a fresh temporary folder per test, and byte
// builders for block, sprite and library files.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "formats/image_format.h"
#include "formats/library_format.h"
#include "kit/library.h"
#include "kit_fixture.h"
#include "support/temp_folder.h"

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32(Bytes& b, std::uint32_t v) {
    put16(b, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(b, static_cast<std::uint16_t>(v >> 16));
}
inline void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// A w x h block record whose pixels count up from `first`.
inline Bytes block_record(std::uint16_t w, std::uint16_t h, std::uint8_t first = 1) {
    formats::Image image{w, h, {}};
    for (std::uint32_t i = 0; i < std::uint32_t{w} * h; ++i)
        image.pixels.push_back(static_cast<std::uint8_t>(first + i));
    return formats::write_block(image);
}

struct LibraryEntrySpec {
    std::string name;
    Bytes data;
    std::uint16_t value = 0;
    std::int64_t stated_size = -1;  // the data size written, when not the real one
    int name_length = -1;           // the length byte written, when not the name's
};

// A library written by the format core, then the sizes and name lengths of
// the entries that ask for it changed to make broken chains.
inline Bytes library_bytes(std::int32_t seed, std::string_view password,
                           const std::vector<LibraryEntrySpec>& entries) {
    namespace lf = formats::library_layout;
    formats::LibraryFile library;
    library.header.tag = {0x34, 0x12};
    library.header.seed = seed;
    library.header.password = std::string(password);
    for (const LibraryEntrySpec& e : entries) library.entries.push_back({e.name, e.value, e.data});
    Bytes b = formats::write_library(library);
    std::size_t at = lf::header_size;
    for (const LibraryEntrySpec& e : entries) {
        if (e.name_length >= 0) b[at] = static_cast<std::uint8_t>(e.name_length);
        if (e.stated_size >= 0) {
            const auto size = static_cast<std::uint32_t>(e.stated_size);
            for (int k = 0; k < 4; ++k) b[at + 15 + k] = static_cast<std::uint8_t>(size >> (8 * k));
        }
        at += lf::entry_header_size + e.data.size();
    }
    return b;
}

class FileKitTest : public KitTest {
protected:
    void TearDown() override {
        set_library("");
        KitTest::TearDown();
    }
    // Writes the bytes to a file of the folder and returns its full name.
    std::string write(const std::string& name, const Bytes& bytes) { return temp.write(name, bytes); }

    TempFolder temp{"tess-kit"};
    std::filesystem::path folder = temp.path();
};

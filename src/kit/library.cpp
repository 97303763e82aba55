// Library files looked up through the format core, the shared source of both
// loaders, and block files.
#include "kit/library.h"

#include <algorithm>
#include <array>
#include <utility>

#include "formats/image_format.h"
#include "formats/library_format.h"
#include "formats/size_limits.h"
#include "kit/page.h"

namespace {

// An open library from its start, at most as much as a library can hold.
std::vector<std::uint8_t> read_whole_file(platform::FileHandle& file) {
    // Stays empty when the file cannot be rewound to its start.
    std::vector<std::uint8_t> bytes;
    if (!platform::seek_file(file, 0)) return bytes;
    std::array<std::uint8_t, 16384> chunk{};
    // Stops at the library size cap, or when a read returns nothing at end of file or on a failed
    // read.
    while (bytes.size() < formats::max_library_file_bytes) {
        // Each read asks for a full chunk or only what is left under the cap, so the vector never
        // exceeds the cap.
        const std::size_t wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(chunk.size(), formats::max_library_file_bytes - bytes.size()));
        const std::size_t got = platform::read_bytes(file, chunk.data(), wanted);
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    }
    return bytes;
}

}  // namespace

// Names longer than 255 characters are cut; an empty name returns loading to plain files.
void set_library(std::string_view name) { kit_settings().library_name = std::string(name.substr(0, 255)); }

void read_library_header(platform::FileHandle& library) {
    // A library shorter than its header reads as zeros where its bytes end.
    std::array<std::uint8_t, formats::library_layout::header_size> header{};
    platform::seek_file(library, 0);
    platform::read_bytes(library, header.data(), header.size());
    const formats::LibraryHeader read = *formats::read_library_header(header);
    KitSettings& s = kit_settings();
    s.library_seed = read.seed;
    s.library_password = read.password;
}

LibraryEntryInfo find_library_entry(platform::FileHandle& library, std::string_view name) {
    LibraryEntryInfo info;
    const std::vector<std::uint8_t> bytes = read_whole_file(library);
    const formats::ReadResult<formats::LibraryEntryPlace> place = formats::find_library_entry(bytes, name);
    if (!place) return info;
    info.found = true;
    info.value = place->value;
    info.data_offset = static_cast<std::uint32_t>(place->data_offset);
    info.data_size = place->data_size;
    return info;
}

LoadSource open_load_source(std::string_view name) {
    LoadSource source;
    const std::string& library_name = kit_settings().library_name;
    // A plain file keeps size at its unbounded default, so read_source is limited only by the file
    // itself.
    if (library_name.empty()) {
        source.file = platform::open_file(name);
        source.found = static_cast<bool>(source.file);
        return source;
    }
    source.file = platform::open_file(library_name);
    if (!source.file) return source;
    read_library_header(source.file);
    const LibraryEntryInfo entry = find_library_entry(source.file, name);
    // A successful seek leaves the file at the entry's data, so read_source can read on from there
    // without seeking again.
    if (!entry.found || !platform::seek_file(source.file, entry.data_offset)) {
        close_source(source);
        return source;
    }
    source.found = true;
    source.start = entry.data_offset;
    source.size = entry.data_size;
    return source;
}

std::size_t read_source(LoadSource& source, void* buffer, std::size_t count) {
    if (!source.found) return 0;
    // These are the bytes left in the entry; min keeps the subtraction from wrapping, so size 100
    // with offset 120 leaves 0.
    const std::uint64_t left = source.size - std::min(source.offset, source.size);
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count, left));
    // An exhausted source skips the platform call entirely.
    const std::size_t got = wanted == 0 ? 0 : platform::read_bytes(source.file, buffer, wanted);
    // Only bytes actually read advance the offset, so a short read leaves the rest to the next
    // call.
    source.offset += got;
    return got;
}

std::vector<std::uint8_t> read_source_bytes(LoadSource& source, std::size_t limit) {
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 16384> chunk{};
    while (bytes.size() < limit) {
        const std::size_t got =
            read_source(source, chunk.data(), std::min(chunk.size(), limit - bytes.size()));
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    }
    return bytes;
}

void close_source(LoadSource& source) {
    // Afterwards the source reads as not found, so read_source returns 0 and a second close calls
    // nothing.
    if (source.file) platform::close_file(source.file);
    source.file = platform::FileHandle{};
    source.found = false;
}

// A truncated block, an oversized one or a missing entry loads nothing.
void load_block_file(std::string_view name, Block& block) {
    // Returns before opening anything, so a held Block is never replaced.
    if (block != nullptr) return;
    LoadSource source = open_load_source(name);
    if (!source.found) return;
    const std::vector<std::uint8_t> bytes = read_source_bytes(source, formats::max_block_file_bytes);
    close_source(source);
    const formats::ReadResult<formats::Image> image = formats::read_block(bytes);
    if (!image) return;
    // new_block is empty when 4 + width x height reaches the limit, and then nothing is loaded.
    Block made = new_block(image->width, image->height);
    if (made == nullptr) return;
    std::copy(image->pixels.begin(), image->pixels.end(), block_pixels(made));
    // The move happens only after every step has succeeded, so any failure leaves block empty.
    block = std::move(made);
}

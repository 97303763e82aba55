// Library files and their look-ups. The input's first byte chooses the length
// of a name to look up, taken from the bytes after it; the rest is the library.
// What the format accepts reads back unchanged from its own bytes; the chain
// walk of the loaders finds the same first entry as the whole-file read; and
// the kit's block loader through the library loads that entry's block or none.
#include <algorithm>
#include <cctype>
#include <string>

#include "formats/image_format.h"
#include "formats/library_format.h"
#include "fuzz/fuzz_support.h"
#include "kit/block.h"
#include "kit/library.h"
#include "platform/memory.h"

namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The first entry of the name in a library read whole, by a plain search.
const formats::LibraryEntry* first_of(const formats::LibraryFile& library, std::string_view name) {
    for (const formats::LibraryEntry& entry : library.entries)
        if (upper(entry.name) == upper(name)) return &entry;
    return nullptr;
}

void look_up(std::span<const std::uint8_t> bytes, const formats::ReadResult<formats::LibraryFile>& library,
             const std::string& name) {
    const auto place = formats::find_library_entry(bytes, name);
    if (library) {
        const formats::LibraryEntry* expected = first_of(*library, name);
        fuzz::check(formats::find_entry(*library, name) == expected,
                    "find_entry differs from a plain search");
        fuzz::check(bool(place) == (expected != nullptr), "the chain walk and the whole read disagree");
        if (place) {
            fuzz::check(place->value == expected->value && place->data_size == expected->data.size() &&
                            place->data_offset + place->data_size <= bytes.size() &&
                            std::equal(expected->data.begin(), expected->data.end(),
                                       bytes.begin() + place->data_offset),
                        "the chain walk found other data");
        }
    }
    if (place) fuzz::check(place->data_offset + place->data_size <= bytes.size(), "an entry past the end");

    // The kit, reading a block file out of the library.
    fuzz::start_platform();
    const std::uint32_t heap = platform::free_memory();
    set_library(fuzz::as_file(bytes, "LIBRARY.DAT"));
    Block block;
    load_block_file(name, block);
    set_library("");
    formats::ReadResult<formats::Image> image = formats::ReadResult<formats::Image>::refuse("no entry");
    if (place) image = formats::read_block(bytes.subspan(place->data_offset, place->data_size));
    fuzz::check((block != nullptr) == bool(image), "the kit and the formats disagree on the block");
    if (block != nullptr) {
        fuzz::check(block_width(block) == image->width && block_height(block) == image->height &&
                        std::equal(image->pixels.begin(), image->pixels.end(), block_pixels(block)),
                    "the Block differs from the entry");
    }
    free_block(block);
    fuzz::check(platform::free_memory() == heap, "the memory of the load was not given back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t name_size = std::min<std::size_t>(data[0] % 16, size - 1);
    const std::string name(reinterpret_cast<const char*>(data + 1), name_size);
    const std::span<const std::uint8_t> bytes(data + 1 + name_size, size - 1 - name_size);

    const auto library = formats::read_library(bytes);
    if (library) {
        const std::vector<std::uint8_t> written = formats::write_library(*library);
        const auto again = formats::read_library(written);
        fuzz::check(again && *again == *library, "written library does not read back the same");
        const std::size_t looked = std::min<std::size_t>(library->entries.size(), 8);
        for (std::size_t k = 0; k < looked; ++k) look_up(written, again, library->entries[k].name);
    }
    look_up(bytes, library, name);
    return 0;
}

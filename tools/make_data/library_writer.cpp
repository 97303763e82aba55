// The packed data file, written by the format core: a header with the scramble
// seed and the scrambled password, then one entry after another.
#include "formats/library_format.h"
#include "make_data.h"

namespace make_data {

Bytes library_file(const std::vector<LibraryEntry>& entries) {
    formats::LibraryFile library;
    library.header.tag = {'V', 'L'};  // two bytes the reader passes over
    library.header.seed = library_seed;
    library.header.password = library_password;
    for (const LibraryEntry& entry : entries) library.entries.push_back({entry.name, 0, entry.data});
    return formats::write_library(library);
}

}  // namespace make_data

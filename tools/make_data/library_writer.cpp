// The packed data file: a header with the scramble seed and the scrambled
// password, then one entry header and its data after another.
#include "files/binary_io.h"
#include "kit/library.h"
#include "kit/library_format.h"
#include "make_data.h"

namespace make_data {

Bytes library_file(const std::vector<LibraryEntry>& entries) {
    binary_io::Writer out;
    out.text("VL");  // two bytes the reader passes over
    out.i32(library_seed);
    std::vector<std::uint8_t> password = scramble_text(library_seed, library_password);
    password.resize(library_format::password_length, 0);
    out.bytes(password.data(), password.size());
    for (const LibraryEntry& entry : entries) {
        std::string name = entry.name.substr(0, library_format::name_length);
        std::vector<std::uint8_t> scrambled = scramble_text(library_seed, name);
        scrambled.resize(library_format::name_length, 0);
        out.u8(static_cast<std::uint8_t>(name.size()));
        out.bytes(scrambled.data(), scrambled.size());
        out.u16(0);
        out.u32(static_cast<std::uint32_t>(entry.data.size()));
        out.bytes(entry.data.data(), entry.data.size());
    }
    return out.data();
}

}  // namespace make_data

#pragma once
// Wording shared by the readers' refusal reasons, so every format speaks alike.
#include <cstddef>
#include <string>
#include <string_view>

namespace formats {

// "ends at byte 1000 inside the object records"
inline std::string ends_inside(std::size_t size, std::string_view field) {
    return "ends at byte " + std::to_string(size) + " inside the " + std::string(field);
}

// A name from the file as a person can read it: bytes outside printable ASCII
// become \xNN, so a damaged name never sends control codes to a terminal.
inline std::string printable(std::string_view name) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out.push_back(c);
        } else {
            out += "\\x";
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 0xF]);
        }
    }
    return out;
}

}  // namespace formats

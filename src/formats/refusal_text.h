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

}  // namespace formats

#pragma once
// What one of our files holds, in a few lines for a person, or the reason it
// is refused.
#include <cstdint>
#include <span>
#include <string>

namespace companion {

struct FileInfo {
    bool accepted = false;
    std::string text;  // lines, each ending in a newline; the first names the file
};

// The kind is taken from the extension (ZMP, TYP, SPR, BLK; anything else is a
// library file unless its bytes show a sprite or map file).
FileInfo describe_file(const std::string& name, std::span<const std::uint8_t> bytes);

}  // namespace companion

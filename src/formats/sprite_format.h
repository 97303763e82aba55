#pragma once
// Sprite files (SPR): a version word, the signature, a palette and numbered
// image records, as values read from and written to bytes.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/image_format.h"
#include "formats/read_result.h"

namespace formats {

inline constexpr char sprite_signature[] = " Sprite File ";  // 13 characters
constexpr int sprite_slot_count = 1000;
constexpr std::size_t sprite_header_bytes = 2 + 13 + 768 + 2;

using PaletteBytes = std::array<std::uint8_t, 768>;  // 256 x (red, green, blue), 0..63

struct SpriteFile {
    std::uint16_t version = 0;  // read and written back, never interpreted
    PaletteBytes palette{};
    // Records 1..N in file order: an image or an empty slot. Holds at most the
    // 1000 records a table has room for; records beyond those are not read.
    std::vector<std::optional<Image>> slots;
    // Non-empty when the records stop early: the file ended inside the count or
    // a record, or a record's image is too large for a block. The reason, and
    // slots holds the records before that one (the editor keeps those).
    std::string cut_short;
    bool operator==(const SpriteFile&) const = default;
};

// Refuses bytes that end inside the version, signature or palette, and a
// signature other than " Sprite File " exactly. A file that ends inside its
// count or its records is accepted with cut_short set.
ReadResult<SpriteFile> read_sprites(std::span<const std::uint8_t> bytes);
// N = slots.size(); present records carry flag 1, empty ones flag 0 (a flag
// read as empty comes back 0 whatever its high byte held).
std::vector<std::uint8_t> write_sprites(const SpriteFile& sprites);

}  // namespace formats

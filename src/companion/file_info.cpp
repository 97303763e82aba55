/*
 * Builds a short text report about one file for a person. kind_of picks the format from the
 * extension, then from the bytes, and otherwise takes the file for a library. describe_file hands
 * the bytes to the matching formats reader; when the reader accepts, it appends a summary for that
 * kind to a head line of name, kind and byte count. Values are counted into ordered maps and
 * rendered by counted_values, so every listing runs in ascending value order. A refusal comes back
 * with accepted false and the reader's reason.
 */
#include "companion/file_info.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "formats/image_format.h"
#include "formats/library_format.h"
#include "formats/map_format.h"
#include "formats/refusal_text.h"
#include "formats/sprite_format.h"

namespace companion {
namespace {

enum class Kind { map, types, sprites, block, library };

std::string upper_extension(const std::string& name) {
    std::string ext = std::filesystem::path(name).extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

// The extension decides first, in any letter case, since it is uppercased. Without a known
// extension, 13 bytes at offset 2 equal to the sprite signature mark a sprite file. Next, a
// little-endian first word equal to either map version marks a map; for example, bytes 0x34 0x12
// read as 0x1234.
Kind kind_of(const std::string& name, std::span<const std::uint8_t> bytes) {
    const std::string ext = upper_extension(name);
    if (ext == ".ZMP") return Kind::map;
    if (ext == ".TYP") return Kind::types;
    if (ext == ".SPR") return Kind::sprites;
    if (ext == ".BLK") return Kind::block;
    if (bytes.size() >= 15 && std::memcmp(bytes.data() + 2, formats::sprite_signature, 13) == 0)
        return Kind::sprites;
    if (bytes.size() >= 2) {
        const unsigned version = bytes[0] | bytes[1] << 8;
        if (version == formats::map_version_current || version == formats::map_version_old) return Kind::map;
    }
    return Kind::library;
}

const char* kind_name(Kind kind) {
    switch (kind) {
    case Kind::map: return "map file";
    case Kind::types: return "type file";
    case Kind::sprites: return "sprite file";
    case Kind::block: return "block file";
    case Kind::library: return "library file";
    }
    // Not reached for any of the five enumerators; it keeps every path returning.
    return "";
}

// The singular is used only for exactly 1, so 0 gives "0 records".
std::string plural(long long count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "value x count" pairs, eight to a line, each line indented.
std::string counted_values(const std::map<int, long long>& counts) {
    std::string text;
    int on_line = 0;
    for (const auto& [value, count] : counts) {
        text += on_line == 0 ? "    " : ", ";
        text += std::to_string(value) + " x " + std::to_string(count);
        // After the eighth pair the line ends and the next pair starts with the indent again; ten
        // pairs give a line of eight and a line of two.
        if (++on_line == 8) {
            text += "\n";
            on_line = 0;
        }
    }
    // Closes a partly filled last line; with no pairs at all the result is empty.
    if (on_line) text += "\n";
    return text;
}

std::string type_lines(const formats::TypeTable& types) {
    std::map<int, long long> counts;
    for (std::uint8_t t : types) ++counts[t];
    return "  tile types (type x tiles):\n" + counted_values(counts);
}

std::string describe_map(const formats::MapFile& map) {
    int in_use = 0;
    // A record counts as in use when its image is nonzero; the others are stored but unused.
    for (const auto& o : map.objects) in_use += o.image != 0;
    std::string text = "  version " + std::to_string(map.version) +
                       (map.version == formats::map_version_old ? " (one-byte sizes and images)" : "") +
                       ", " + std::to_string(map.width) + " x " + std::to_string(map.height) + " cells\n";
    text += "  " + plural(in_use, "object", "objects") + " in use, " +
            plural(static_cast<long long>(map.objects.size()), "record", "records") + " stored\n";
    // The map keeps the distinct cell values sorted, and its size is the number of distinct
    // values.
    std::map<int, long long> counts;
    for (std::uint8_t v : map.cells) ++counts[v];
    text += "  cells (value x count), " + plural(static_cast<long long>(counts.size()), "value", "values") +
            ":\n";
    text += counted_values(counts);
    text += type_lines(map.types);
    return text;
}

std::string describe_sprites(const formats::SpriteFile& sprites) {
    long long images = 0;
    std::array<bool, 256> used{};
    for (const auto& slot : sprites.slots)
        if (slot) {
            ++images;
            for (std::uint8_t p : slot->pixels) used[p] = true;
        }
    std::string text = "  version " + std::to_string(sprites.version) + ", " +
                       plural(static_cast<long long>(sprites.slots.size()), "record", "records") + ": " +
                       plural(images, "image", "images") + ", " +
                       std::to_string(static_cast<long long>(sprites.slots.size()) - images) + " empty\n";
    // Runs of slots alike in size.
    std::size_t k = 0;
    // Groups consecutive slots whose size text matches, with "empty" treated as a size of its own.
    // For example, three 16 x 16 slots followed by an empty one give "slots 1..3: 16 x 16" and
    // then "slot 4: empty", numbered from 1.
    while (k < sprites.slots.size()) {
        const auto size_of = [&](std::size_t i) {
            const auto& s = sprites.slots[i];
            return s ? std::to_string(s->width) + " x " + std::to_string(s->height) : std::string("empty");
        };
        const std::string size = size_of(k);
        std::size_t end = k + 1;
        while (end < sprites.slots.size() && size_of(end) == size) ++end;
        text += end - k == 1 ? "  slot " + std::to_string(k + 1)
                             : "  slots " + std::to_string(k + 1) + ".." + std::to_string(end);
        text += ": " + size + "\n";
        k = end;
    }
    const int colours = static_cast<int>(std::count(used.begin(), used.end(), true));
    text += "  " + plural(colours, "palette entry", "palette entries") + " used by the images";
    if (colours > 0) {
        // The lowest and highest used entries, found by scanning forward and backward; this runs
        // only when some entry is used, so both searches find one.
        const int low = static_cast<int>(std::find(used.begin(), used.end(), true) - used.begin());
        const int high = 255 - static_cast<int>(std::find(used.rbegin(), used.rend(), true) - used.rbegin());
        text += ", " + std::to_string(low) + ".." + std::to_string(high);
    }
    text += "\n";
    if (!sprites.cut_short.empty())
        text += "  cut short: " + sprites.cut_short + "; the records before it load\n";
    return text;
}

std::string describe_block(const formats::Image& image) {
    std::array<bool, 256> used{};
    for (std::uint8_t p : image.pixels) used[p] = true;
    return "  " + std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels, " +
           plural(std::count(used.begin(), used.end(), true), "colour", "colours") + "\n";
}

std::string describe_library(const formats::LibraryFile& library) {
    std::string text = "  password \"" + library.header.password + "\", " +
                       plural(static_cast<long long>(library.entries.size()), "entry", "entries") + "\n";
    for (const auto& entry : library.entries) {
        std::string name = formats::printable(entry.name);
        // Pads the printable name to at least 12 characters so the value columns line up; longer
        // names are left whole.
        name.resize(std::max<std::size_t>(name.size(), 12), ' ');
        text += "    " + name + "  value " + std::to_string(entry.value) + ", " +
                plural(static_cast<long long>(entry.data.size()), "byte", "bytes") + "\n";
    }
    return text;
}

// Prefixes a reader's refusal reason with the file name and kind.
template <class T>
FileInfo refused(const std::string& name, Kind kind, const formats::ReadResult<T>& result) {
    return {false, name + ": refused as a " + kind_name(kind) + ": " + result.refusal + "\n"};
}

}  // namespace

FileInfo describe_file(const std::string& name, std::span<const std::uint8_t> bytes) {
    const Kind kind = kind_of(name, bytes);
    const std::string head = name + ": " + kind_name(kind) + ", " +
                             plural(static_cast<long long>(bytes.size()), "byte", "bytes") + "\n";
    switch (kind) {
    case Kind::map: {
        auto map = formats::read_map(bytes);
        if (!map) return refused(name, kind, map);
        return {true, head + describe_map(*map)};
    }
    case Kind::types: {
        auto types = formats::read_types(bytes);
        if (!types) return refused(name, kind, types);
        std::string text = head + type_lines(*types);
        // A type file longer than tile_type_count bytes is still accepted, with a note that only
        // that prefix was read.
        if (bytes.size() > static_cast<std::size_t>(formats::tile_type_count))
            text += "  only the first 200 bytes are read\n";
        return {true, text};
    }
    case Kind::sprites: {
        auto sprites = formats::read_sprites(bytes);
        if (!sprites) return refused(name, kind, sprites);
        return {true, head + describe_sprites(*sprites)};
    }
    case Kind::block: {
        auto block = formats::read_block(bytes);
        if (!block) return refused(name, kind, block);
        return {true, head + describe_block(*block)};
    }
    case Kind::library: {
        auto library = formats::read_library(bytes);
        // A library is what a file of no other format is taken for; when it is not
        // one either, the library reader's reason would only mislead.
        if (!library && upper_extension(name) != ".DAT")
            return {false, name + ": not a map, type, sprite, block or library file\n"};
        if (!library) return refused(name, kind, library);
        return {true, head + describe_library(*library)};
    }
    }
    // Not reached for the five kinds; the default FileInfo is not accepted and has empty text.
    return {};
}

}  // namespace companion

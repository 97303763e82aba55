// TMX maps as the companion tool reads them. The input is the map's text, then
// after a zero byte the text every .tsx it names reads as. A map the tool
// accepts is a map our format holds whole: written as a map file it reads back
// the same, and exported to TMX by the tool it imports as the same map.
#include <algorithm>
#include <string>

#include "companion/tmx_export.h"
#include "companion/tmx_import.h"
#include "formats/map_format.h"
#include "fuzz/fuzz_support.h"

namespace {

// Tiles 1..200 of one colour each, enough for the export's tile set.
const formats::SpriteFile& plain_tiles() {
    static const formats::SpriteFile tiles = [] {
        formats::SpriteFile s;
        for (int t = 1; t <= 200; ++t)
            s.slots.push_back(
                formats::Image{16, 16, std::vector<std::uint8_t>(256, static_cast<std::uint8_t>(t))});
        return s;
    }();
    return tiles;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string tmx = input.substr(0, split);
    const std::string tsx = split == std::string::npos ? std::string() : input.substr(split + 1);
    const auto external = [&](const std::string&) { return formats::ReadResult<std::string>::accept(tsx); };

    const auto map = companion::map_from_tmx(tmx, external);
    if (!map) {
        fuzz::check(!map.refusal.empty(), "a refusal without a reason");
        return 0;
    }
    const auto read_back = formats::read_map(formats::write_map(*map));
    fuzz::check(read_back && *read_back == *map, "the accepted map does not survive its own map file");

    const companion::TmxNames names = companion::tmx_names_for("fuzz.tmx");
    const companion::TmxExport exported = companion::map_to_tmx(*map, plain_tiles(), nullptr, names);
    const auto from_tsx = [&](const std::string& source) {
        return source == names.tiles_tsx ? formats::ReadResult<std::string>::accept(exported.tiles_tsx)
                                         : formats::ReadResult<std::string>::refuse("no file " + source);
    };
    const auto again = companion::map_from_tmx(exported.tmx, from_tsx);
    fuzz::check(again.value.has_value(), "the tool's own TMX of an accepted map is refused");
    fuzz::check(*again == *map, "the tool's own TMX of an accepted map imports as another map");
    return 0;
}

#include "companion/tmx_tile_data.h"

#include <zlib.h>

#include <array>
#include <charconv>

namespace companion {
namespace {

using Result = formats::ReadResult<std::vector<std::uint32_t>>;

bool blank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

Result from_csv(std::string_view text, std::size_t count) {
    std::vector<std::uint32_t> gids;
    gids.reserve(count);
    std::size_t at = 0;
    while (at < text.size()) {
        if (blank(text[at]) || text[at] == ',') {
            ++at;
            continue;
        }
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
        if (error != std::errc() || (end < text.data() + text.size() && !blank(*end) && *end != ','))
            return Result::refuse("the tile layer's CSV data holds \"" + std::string(text.substr(at, 12)) +
                                  "\", not a tile number");
        gids.push_back(value);
        if (gids.size() > count) break;
        at = static_cast<std::size_t>(end - text.data());
    }
    if (gids.size() != count) return Result::refuse(wrong_cell_count(gids.size(), count));
    return Result::accept(std::move(gids));
}

formats::ReadResult<std::vector<std::uint8_t>> from_base64(std::string_view text) {
    using Bytes = formats::ReadResult<std::vector<std::uint8_t>>;
    static const auto table = [] {
        std::array<int, 256> t{};
        t.fill(-1);
        const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(letters[i])] = i;
        return t;
    }();
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int held = 0;
    bool ended = false;
    for (char c : text) {
        if (blank(c)) continue;
        if (c == '=') {
            ended = true;
            continue;
        }
        const int value = table[static_cast<unsigned char>(c)];
        if (value < 0 || ended)
            return Bytes::refuse("the tile layer's base64 data holds \"" + std::string(1, c) + "\"");
        bits = bits << 6 | static_cast<std::uint32_t>(value);
        if (++held == 4) {
            out.push_back(static_cast<std::uint8_t>(bits >> 16));
            out.push_back(static_cast<std::uint8_t>(bits >> 8));
            out.push_back(static_cast<std::uint8_t>(bits));
            bits = 0;
            held = 0;
        }
    }
    if (held == 1) return Bytes::refuse("the tile layer's base64 data is cut short");
    if (held == 2) out.push_back(static_cast<std::uint8_t>(bits >> 4));
    if (held == 3) {
        out.push_back(static_cast<std::uint8_t>(bits >> 10));
        out.push_back(static_cast<std::uint8_t>(bits >> 2));
    }
    return Bytes::accept(std::move(out));
}

// zlib or gzip data unpacked into at most `size` + 1 bytes, so more than
// expected shows without unpacking all of it.
formats::ReadResult<std::vector<std::uint8_t>> inflated(const std::vector<std::uint8_t>& packed,
                                                        std::size_t size, std::string_view compression) {
    using Bytes = formats::ReadResult<std::vector<std::uint8_t>>;
    std::vector<std::uint8_t> out(size + 1);
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return Bytes::refuse("zlib cannot start");
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&stream, Z_FINISH);
    const std::size_t produced = out.size() - stream.avail_out;
    inflateEnd(&stream);
    if (status != Z_STREAM_END && produced <= size)
        return Bytes::refuse("the tile layer's " + std::string(compression) + " data is damaged");
    out.resize(produced);
    return Bytes::accept(std::move(out));
}

}  // namespace

std::string wrong_cell_count(std::size_t found, std::size_t count) {
    return "the tile layer's data holds " + std::to_string(found) + (found > count ? " or more" : "") +
           " cells, not " + std::to_string(count);
}

Result decode_tile_data(std::string_view encoding, std::string_view compression, std::string_view text,
                        std::size_t count) {
    if (encoding == "csv") {
        if (!compression.empty()) return Result::refuse("the tile layer's CSV data is compressed");
        return from_csv(text, count);
    }
    if (encoding != "base64")
        return Result::refuse("the tile layer's encoding " + std::string(encoding) + " is not csv or base64");
    auto bytes = from_base64(text);
    if (!bytes) return Result::refuse(bytes.refusal);
    if (compression == "zlib" || compression == "gzip") {
        bytes = inflated(*bytes, count * 4, compression);
        if (!bytes) return Result::refuse(bytes.refusal);
    } else if (!compression.empty()) {
        return Result::refuse("the tile layer's compression " + std::string(compression) +
                              " is not zlib or gzip");
    }
    if (bytes->size() != count * 4) return Result::refuse(wrong_cell_count(bytes->size() / 4, count));
    std::vector<std::uint32_t> gids(count);
    const std::vector<std::uint8_t>& b = *bytes;
    for (std::size_t i = 0; i < count; ++i)
        gids[i] = std::uint32_t(b[i * 4]) | std::uint32_t(b[i * 4 + 1]) << 8 |
                  std::uint32_t(b[i * 4 + 2]) << 16 | std::uint32_t(b[i * 4 + 3]) << 24;
    return Result::accept(std::move(gids));
}

}  // namespace companion

/*
 * Turns a TMX tile layer's <data> text into exactly `count` gids, or into a refusal that explains
 * why it cannot. CSV text is parsed straight into numbers. Base64 text is first decoded to bytes.
 * Those bytes may then be unpacked with zlib (which also reads gzip) or with zstd, into exactly
 * `count * 4` bytes, and read as little-endian 32-bit words. Each unpacker counts only a bounded
 * amount of surplus output, so an oversized stream is reported by its size without being unpacked
 * in full.
 */
#include "companion/tmx_tile_data.h"

#include <zlib.h>
#include <zstd.h>

#include <array>
#include <charconv>

namespace companion {
namespace {

using Result = formats::ReadResult<std::vector<std::uint32_t>>;

// Only these four characters count as blank. They separate CSV numbers and are skipped inside
// base64.
bool blank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Commas and blanks are both skipped as separators, so empty fields do not make cells: "1,,2"
// gives two gids.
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
        // Reading into a uint32_t refuses a sign and any value above 4294967295, so negative or
        // oversized numbers give an error here.
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
        // A number must end the text or be followed by a blank or a comma, so "12a" is refused.
        // The message quotes up to 12 characters from where the bad number starts.
        if (error != std::errc() || (end < text.data() + text.size() && !blank(*end) && *end != ','))
            return Result::refuse("the tile layer's CSV data holds \"" + std::string(text.substr(at, 12)) +
                                  "\", not a tile number");
        gids.push_back(value);
        // Reading stops at `count + 1` gids. That is enough to prove the layer holds too many
        // without parsing the rest.
        if (gids.size() > count) break;
        at = static_cast<std::size_t>(end - text.data());
    }
    // For count 200, 199 gids give "holds 199 cells, not 200", and anything longer gives "holds
    // 201 or more cells, not 200".
    if (gids.size() != count) return Result::refuse(wrong_cell_count(gids.size(), count));
    return Result::accept(std::move(gids));
}

formats::ReadResult<std::vector<std::uint8_t>> from_base64(std::string_view text) {
    using Bytes = formats::ReadResult<std::vector<std::uint8_t>>;
    // Built once on first use. Each byte maps to its 6-bit value, and every byte outside the
    // standard alphabet maps to -1.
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
        // Padding is skipped wherever it appears, but any alphabet character after it is refused.
        if (c == '=') {
            ended = true;
            continue;
        }
        const int value = table[static_cast<unsigned char>(c)];
        if (value < 0 || ended)
            return Bytes::refuse("the tile layer's base64 data holds \"" + std::string(1, c) + "\"");
        // Each character adds 6 bits. After four characters the 24 bits become three bytes,
        // highest first.
        bits = bits << 6 | static_cast<std::uint32_t>(value);
        if (++held == 4) {
            out.push_back(static_cast<std::uint8_t>(bits >> 16));
            out.push_back(static_cast<std::uint8_t>(bits >> 8));
            out.push_back(static_cast<std::uint8_t>(bits));
            bits = 0;
            held = 0;
        }
    }
    // One leftover character carries only 6 bits, which is less than a byte.
    if (held == 1) return Bytes::refuse("the tile layer's base64 data is cut short");
    // Two leftover characters hold 12 bits, and the top 8 make one byte. For "QQ", bits = 16 << 6
    // | 16 = 1040, and 1040 >> 4 = 65.
    if (held == 2) out.push_back(static_cast<std::uint8_t>(bits >> 4));
    // Three leftover characters hold 18 bits, giving two bytes. The 2 lowest bits are dropped.
    if (held == 3) {
        out.push_back(static_cast<std::uint8_t>(bits >> 10));
        out.push_back(static_cast<std::uint8_t>(bits >> 2));
    }
    return Bytes::accept(std::move(out));
}

// Bytes unpacked beyond the expected size are counted up to this many times
// it, so a refusal can say how much the data holds without unpacking a bomb.
constexpr std::size_t counted_excess = 16;

// For found 796 and size 800 this gives "holds 796 bytes, not the 800 of 200 cells". With `more`
// set, it reads "more than 796".
std::string wrong_byte_count(std::size_t found, bool more, std::size_t size) {
    return "the tile layer's data holds " + std::string(more ? "more than " : "") + std::to_string(found) +
           " bytes, not the " + std::to_string(size) + " of " + std::to_string(size / 4) + " cells";
}

// zlib or gzip data unpacked into `size` bytes, or the reason it does not
// unpack to exactly that many.
formats::ReadResult<std::vector<std::uint8_t>> inflated(const std::vector<std::uint8_t>& packed,
                                                        std::size_t size, std::string_view compression) {
    using Bytes = formats::ReadResult<std::vector<std::uint8_t>>;
    // The output is sized exactly, so the first inflate call can never write past the expected
    // size.
    std::vector<std::uint8_t> out(size);
    z_stream stream{};
    // A window value of 15 + 32 makes zlib detect a zlib or a gzip header by itself. `compression`
    // is then used only in the message for damaged data.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return Bytes::refuse("zlib cannot start");
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // One call fills `out` as far as it can. Z_OK with a full buffer means more output may follow.
    int status = inflate(&stream, Z_NO_FLUSH);
    std::size_t produced = out.size() - stream.avail_out;
    // More than expected: count the rest in a scratch buffer, up to a bound.
    std::array<std::uint8_t, 4096> scratch;
    // With size 800, surplus is counted until `produced` exceeds 12800, and then the count stops.
    while (status == Z_OK && stream.avail_out == 0 && produced <= size * counted_excess) {
        stream.next_out = scratch.data();
        stream.avail_out = static_cast<uInt>(scratch.size());
        status = inflate(&stream, Z_NO_FLUSH);
        produced += scratch.size() - stream.avail_out;
    }
    // The stream is released before deciding, so every path after a successful init frees it.
    inflateEnd(&stream);
    // The data is accepted only when the stream ended at exactly `size`. If the stream ended short
    // or long, the refusal gives the exact count. If the bound was hit, it says "more than". A
    // stream that stopped early with no surplus falls through as damaged.
    if (status == Z_STREAM_END || produced > size) {
        if (produced != size) return Bytes::refuse(wrong_byte_count(produced, status != Z_STREAM_END, size));
        return Bytes::accept(std::move(out));
    }
    return Bytes::refuse("the tile layer's " + std::string(compression) + " data is damaged");
}

// zstd data unpacked into `size` bytes, or the reason it does not unpack to
// exactly that many.
formats::ReadResult<std::vector<std::uint8_t>> unpacked_zstd(const std::vector<std::uint8_t>& packed,
                                                             std::size_t size) {
    using Bytes = formats::ReadResult<std::vector<std::uint8_t>>;
    // Sized exactly, as in inflated, so surplus only ever goes to the scratch buffer.
    std::vector<std::uint8_t> out(size);
    ZSTD_DCtx* context = ZSTD_createDCtx();
    if (!context) return Bytes::refuse("zstd cannot start");
    ZSTD_inBuffer in{packed.data(), packed.size(), 0};
    ZSTD_outBuffer target{out.data(), out.size(), 0};
    // Starts non-zero, so empty input, which never enters the loop, counts as unfinished.
    std::size_t left = 1;  // 0 once a whole frame is read
    bool damaged = false;
    while (in.pos < in.size && target.pos < target.size) {
        // Returns 0 once a frame is fully decoded and flushed, and a positive hint while more is
        // expected.
        left = ZSTD_decompressStream(context, &target, &in);
        if (ZSTD_isError(left)) {
            damaged = true;
            break;
        }
        // A finished frame only ends the loop when all input is used. Leftover input may hold
        // another frame.
        if (left == 0 && in.pos == in.size) break;
    }
    std::size_t produced = target.pos;
    // More than expected: count the rest in a scratch buffer, up to a bound.
    std::array<std::uint8_t, 4096> scratch;
    // Runs only when `out` is full and something remains: an unfinished frame or unread input.
    while (!damaged && target.pos == target.size && (left != 0 || in.pos < in.size) &&
           produced <= size * counted_excess) {
        ZSTD_outBuffer extra{scratch.data(), scratch.size(), 0};
        left = ZSTD_decompressStream(context, &extra, &in);
        if (ZSTD_isError(left)) {
            damaged = true;
            break;
        }
        produced += extra.pos;
        // No output while the frame is done or the input is spent means no further progress is
        // possible, so the loop stops instead of spinning.
        if (extra.pos == 0 && (left == 0 || in.pos == in.size)) break;
    }
    ZSTD_freeDCtx(context);
    // Complete means no error, the last frame finished and every input byte consumed.
    const bool whole = !damaged && left == 0 && in.pos == in.size;
    // Surplus is reported before damage, so over-long data always names its byte count.
    if (produced > size) return Bytes::refuse(wrong_byte_count(produced, !whole, size));
    if (!whole) return Bytes::refuse("the tile layer's zstd data is damaged");
    if (produced != size) return Bytes::refuse(wrong_byte_count(produced, false, size));
    return Bytes::accept(std::move(out));
}

}  // namespace

// "or more" appears only when found exceeds count, because from_csv stops reading at `count + 1`.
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
    // Any encoding but csv or base64 is refused, and that includes an empty one.
    if (encoding != "base64")
        return Result::refuse("the tile layer's encoding " + std::string(encoding) + " is not csv or base64");
    auto bytes = from_base64(text);
    if (!bytes) return Result::refuse(bytes.refusal);
    if (compression == "zlib" || compression == "gzip") {
        bytes = inflated(*bytes, count * 4, compression);
        if (!bytes) return Result::refuse(bytes.refusal);
    } else if (compression == "zstd") {
        bytes = unpacked_zstd(*bytes, count * 4);
        if (!bytes) return Result::refuse(bytes.refusal);
    } else if (!compression.empty()) {
        return Result::refuse("the tile layer's compression " + std::string(compression) +
                              " is not zlib, gzip or zstd");
    }
    // Each cell takes 4 bytes, so 200 cells need exactly 800.
    if (bytes->size() != count * 4) return Result::refuse(wrong_byte_count(bytes->size(), false, count * 4));
    std::vector<std::uint32_t> gids(count);
    const std::vector<std::uint8_t>& b = *bytes;
    // Little-endian: the bytes 01 00 00 00 give gid 1. All 32 bits are kept, including the high
    // ones.
    for (std::size_t i = 0; i < count; ++i)
        gids[i] = std::uint32_t(b[i * 4]) | std::uint32_t(b[i * 4 + 1]) << 8 |
                  std::uint32_t(b[i * 4 + 2]) << 16 | std::uint32_t(b[i * 4 + 3]) << 24;
    return Result::accept(std::move(gids));
}

}  // namespace companion

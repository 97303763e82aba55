/*
 * Builds TMX text for the import tests. hand_cells supplies a grid of gids, and csv_data,
 * base64_data, zlib_data, zstd_data or packed_data turn gids or raw bytes into a <data> element
 * that hand_tmx places in the map's one tile layer. The binary encodings share little_endian for
 * the four-byte cell layout and the local base64 for the text form. object_xml and int_property
 * build the pieces a case puts into HandTmx::objects. Every string a caller passes is inserted
 * into the XML verbatim.
 */
#include "tmx_fixture.h"

#include <zlib.h>
#include <zstd.h>

// Each gid becomes four bytes, lowest first, so 0x01020304 is written as 04 03 02 01, the byte
// order the TMX base64 layer data uses.
std::vector<std::uint8_t> little_endian(const std::vector<std::uint32_t>& gids) {
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t g : gids)
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<std::uint8_t>(g >> (8 * k)));
    return bytes;
}

namespace {

// Standard base64 with '=' padding: each group of three bytes gives four letters, so two leftover
// bytes give three letters and one '=', one leftover byte gives two letters and "==", and an empty
// input gives an empty string.
std::string base64(const std::vector<std::uint8_t>& bytes) {
    static const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Bytes past the end count as zero, so the letters that depend only on real bytes are
        // still correct. The two trailing letters are then replaced by '=' below.
        const std::uint32_t n = std::uint32_t(bytes[i]) << 16 |
                                (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += letters[n >> 18 & 63];
        out += letters[n >> 12 & 63];
        out += i + 1 < bytes.size() ? letters[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? letters[n & 63] : '=';
    }
    return out;
}

}  // namespace

std::vector<std::uint32_t> hand_cells(int width, int height) {
    std::vector<std::uint32_t> gids;
    for (int r = 1; r <= height; ++r)
        for (int c = 1; c <= width; ++c) gids.push_back(static_cast<std::uint32_t>((c * 7 + r * 3) % 201));
    return gids;
}

std::string csv_data(const std::vector<std::uint32_t>& gids) {
    std::string text = "<data encoding=\"csv\">\n";
    for (std::size_t i = 0; i < gids.size(); ++i)
        text += std::to_string(gids[i]) + (i + 1 < gids.size() ? "," : "\n");
    return text + "</data>";
}

std::string base64_data(const std::vector<std::uint32_t>& gids) {
    return "<data encoding=\"base64\">\n   " + base64(little_endian(gids)) + "\n  </data>";
}

std::string zlib_data(const std::vector<std::uint32_t>& gids, const char* compression) {
    const std::vector<std::uint8_t> raw = little_endian(gids);
    // The extra 32 bytes leave room for the gzip header and trailer, which are larger than the
    // zlib wrapper compressBound allows for. This is why the single deflate call with Z_FINISH can
    // finish in one pass.
    std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(raw.size())) + 32);
    z_stream stream{};
    // Window bits 15 give a zlib stream and 31 (15 + 16) a gzip stream. Any compression name other
    // than "gzip" gets the zlib form, while the attribute still carries the name as given.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, std::string(compression) == "gzip" ? 31 : 15, 8,
                 Z_DEFAULT_STRATEGY);
    stream.next_in = const_cast<Bytef*>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    // total_out is the length of the finished stream, so the buffer is cut to exactly the
    // compressed bytes before encoding.
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return "<data encoding=\"base64\" compression=\"" + std::string(compression) + "\">" + base64(packed) +
           "</data>";
}

std::string zstd_data(const std::vector<std::uint32_t>& gids) {
    const std::vector<std::uint8_t> raw = little_endian(gids);
    std::vector<std::uint8_t> packed(ZSTD_compressBound(raw.size()));
    // Level 19 is the zstd compression level. The buffer is cut to the size ZSTD_compress returns.
    packed.resize(ZSTD_compress(packed.data(), packed.size(), raw.data(), raw.size(), 19));
    return packed_data(packed, "zstd");
}

std::string packed_data(const std::vector<std::uint8_t>& bytes, const char* compression) {
    // An empty compression string writes no compression attribute, so plain base64 of arbitrary
    // bytes can be built too. The bytes are not converted first, which lets a case hand in any
    // payload.
    const std::string attribute =
        *compression ? " compression=\"" + std::string(compression) + "\"" : std::string();
    return "<data encoding=\"base64\"" + attribute + ">" + base64(bytes) + "</data>";
}

std::string int_property(const std::string& name, long long value) {
    return "<property name=\"" + name + "\" type=\"int\" value=\"" + std::to_string(value) + "\"/>";
}

std::string object_xml(int id, const std::string& attributes, const std::string& properties) {
    return "<object id=\"" + std::to_string(id) + "\" " + attributes + ">" +
           (properties.empty() ? "" : "<properties>" + properties + "</properties>") + "</object>\n";
}

std::string hand_tmx(const HandTmx& m) {
    // Without a custom data element, the layer holds the CSV of hand_cells at the map's own size.
    const std::string data = m.data.empty() ? csv_data(hand_cells(m.width, m.height)) : m.data;
    // The embedded "terrain" set has 200 tiles of 16 x 16 in 20 columns, so its image is 320 x
    // 160. Tile 4 carries an int "type" 2, and tile 199 carries a "type" of 7 with no type
    // attribute. The "things" set starts at gid 201. The group, when present, encloses only the
    // tile layer and m.extra; the object layer always follows outside it.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.10\" orientation=\"" +
           m.orientation + "\" renderorder=\"right-down\" width=\"" + std::to_string(m.width) +
           "\" height=\"" + std::to_string(m.height) + "\" tilewidth=\"" + std::to_string(m.tile_width) +
           "\" tileheight=\"" + std::to_string(m.tile_height) + "\" infinite=\"" + m.infinite + "\">\n" +
           (m.properties.empty() ? "" : " <properties>" + m.properties + "</properties>\n") +
           " <tileset firstgid=\"1\" name=\"terrain\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"200\" "
           "columns=\"20\">\n"
           "  <image source=\"terrain.png\" width=\"320\" height=\"160\"/>\n"
           "  <tile id=\"4\"><properties><property name=\"type\" type=\"int\" "
           "value=\"2\"/></properties></tile>\n"
           "  <tile id=\"199\"><properties><property name=\"type\" value=\"7\"/></properties></tile>\n"
           " </tileset>\n" +
           (m.object_set ? " <tileset firstgid=\"201\" name=\"things\" tilewidth=\"32\" tileheight=\"24\" "
                           "tilecount=\"50\" columns=\"10\">\n"
                           "  <image source=\"things.png\" width=\"320\" height=\"120\"/>\n"
                           " </tileset>\n"
                         : "") +
           (m.group.empty() ? "" : " <group " + m.group + ">\n") +
           " <layer id=\"1\" name=\"ground\" width=\"" + std::to_string(m.width) + "\" height=\"" +
           std::to_string(m.height) + "\">\n  " + data + "\n </layer>\n" + m.extra +
           (m.group.empty() ? "" : " </group>\n") + " <objectgroup " + m.object_layer + ">\n" + m.objects +
           " </objectgroup>\n"
           "</map>\n";
}

// Turns a Linux console font (PSF 1 or 2, already gunzipped) into a C++ table
// of code page 437 character shapes, picking each glyph through the font's Unicode
// table.
//
//   gzip -dc /usr/share/consolefonts/Lat15-VGA8.psf.gz > /tmp/Lat15-VGA8.psf
//   tessellor-font-gen 8x8 /tmp/Lat15-VGA8.psf src/kit/font_8x8.cpp Lat15-VGA8.psf.gz
//
//   gzip -dc /usr/share/consolefonts/Lat15-VGA16.psf.gz > /tmp/Lat15-VGA16.psf
//   tessellor-font-gen 8x16 /tmp/Lat15-VGA16.psf src/platform/font_8x16.cpp Lat15-VGA16.psf.gz
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The code page 437 characters as Unicode code points (0 = blank).
constexpr std::uint32_t cp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640,
    0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193,
    0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026,
    0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033,
    0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040,
    0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D,
    0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A,
    0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074,
    0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC,
    0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF,
    0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C,
    0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584,
    0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398,
    0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7,
    0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Look-alikes tried when a font lacks the exact code point.
const std::map<std::uint32_t, std::uint32_t> look_alikes = {
    {0x00DF, 0x03B2}, {0x00B5, 0x03BC}, {0x03B5, 0x2208}, {0x2219, 0x00B7},
    {0x00A0, 0x0020}, {0x03A9, 0x2126}, {0x2022, 0x00B7},
};

// Holds one font in a form that both readers fill. glyph_count glyphs of glyph_bytes each are
// stored back to back in glyphs, so glyph g starts at g * glyph_bytes. Width and height are taken
// from the header and are checked against the target only in main.
struct Font {
    std::uint32_t glyph_count = 0;
    std::uint32_t glyph_bytes = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> glyphs;
    std::map<std::uint32_t, std::uint32_t> glyph_of;  // code point -> glyph
};

// Little-endian: bytes 20 00 00 00 give 32. The caller must keep at + 3 in range; read_psf2 does
// this with its 32-byte minimum before reading offsets 8 to 28.
std::uint32_t read_le32(const std::vector<std::uint8_t>& data, std::size_t at) {
    return std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 | std::uint32_t(data[at + 2]) << 16 |
           std::uint32_t(data[at + 3]) << 24;
}

// Decodes one UTF-8 sequence at `at`; advances `at`. Broken bytes yield nothing.
std::optional<std::uint32_t> next_utf8(const std::vector<std::uint8_t>& data, std::size_t& at) {
    // The lead byte is consumed even when the sequence turns out broken, so a caller looping on at
    // always moves forward.
    const std::uint8_t lead = data[at++];
    int more = 0;
    std::uint32_t cp = 0;
    if (lead < 0x80) return lead;
    // The lead byte's top bits give the count of continuation bytes and its low bits the start of
    // the code point; e.g. 0xC3 keeps 0x03 and expects one more byte.
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        cp = lead & 0x07;
    } else
        return std::nullopt;
    for (int i = 0; i < more; ++i) {
        // Stops without reading past the end and without consuming a byte that is not a
        // continuation, so that byte is read next as a fresh lead. Example: C3 A9 gives 0x03 << 6
        // | 0x29 = 0xE9.
        if (at >= data.size() || (data[at] & 0xC0) != 0x80) return std::nullopt;
        cp = cp << 6 | (data[at++] & 0x3F);
    }
    return cp;
}

// The first glyph that names a code point keeps it; combining sequences
// (after the sequence marker) are skipped by the callers.
void note(Font& font, std::uint32_t cp, std::uint32_t glyph) { font.glyph_of.emplace(cp, glyph); }

std::optional<Font> read_psf1(const std::vector<std::uint8_t>& data) {
    if (data.size() < 4) return std::nullopt;
    Font font;
    // Byte 2 holds the mode flags and byte 3 the glyph height. PSF1 glyphs are 8 pixels wide with
    // one byte per row, so a glyph takes height bytes.
    const std::uint8_t mode = data[2];
    font.height = data[3];
    font.width = 8;
    font.glyph_bytes = font.height;
    // Mode bit 0 selects 512 glyphs instead of 256; e.g. height 16 with bit 0 set puts the end of
    // the glyph table at 4 + 512 * 16 = 8196.
    font.glyph_count = (mode & 0x01) ? 512 : 256;
    const std::size_t table = 4 + std::size_t(font.glyph_count) * font.glyph_bytes;
    // A zero height would make the glyph table empty, and a file shorter than the table is cut
    // off.
    if (font.height == 0 || data.size() < table) return std::nullopt;
    font.glyphs.assign(data.begin() + 4, data.begin() + std::ptrdiff_t(table));
    // Mode bit 1 means a Unicode table follows the glyphs: for each glyph in turn, 16-bit
    // little-endian entries ending at 0xFFFF.
    if (mode & 0x02) {
        std::size_t at = table;
        // If the table ends early, the remaining glyphs are simply left without code points.
        for (std::uint32_t g = 0; g < font.glyph_count && at + 1 < data.size(); ++g) {
            bool in_sequence = false;
            while (at + 1 < data.size()) {
                const std::uint32_t u = data[at] | data[at + 1] << 8;
                at += 2;
                if (u == 0xFFFF) break;
                // After a 0xFFFE, every entry up to the glyph's 0xFFFF belongs to a combining
                // sequence and is not recorded as a single character.
                if (u == 0xFFFE)
                    in_sequence = true;
                else if (!in_sequence)
                    note(font, u, g);
            }
        }
    }
    return font;
}

std::optional<Font> read_psf2(const std::vector<std::uint8_t>& data) {
    if (data.size() < 32) return std::nullopt;
    Font font;
    // Header fields are 32-bit little-endian at fixed offsets: header size, flags, glyph count,
    // bytes per glyph, height and width.
    const std::uint32_t header = read_le32(data, 8);
    const std::uint32_t flags = read_le32(data, 12);
    font.glyph_count = read_le32(data, 16);
    font.glyph_bytes = read_le32(data, 20);
    font.height = read_le32(data, 24);
    font.width = read_le32(data, 28);
    // These limits keep glyph_count * glyph_bytes within 65536 * 4096 and the start of the glyph
    // table inside the file; width and height are not checked here.
    if (font.glyph_count == 0 || font.glyph_count > 65536 || font.glyph_bytes == 0 ||
        font.glyph_bytes > 4096 || header < 32 || header > data.size())
        return std::nullopt;
    const std::size_t table = header + std::size_t(font.glyph_count) * font.glyph_bytes;
    if (data.size() < table) return std::nullopt;
    font.glyphs.assign(data.begin() + header, data.begin() + std::ptrdiff_t(table));
    // Flag bit 0 marks a UTF-8 Unicode table after the glyphs, with one run per glyph ending at
    // byte 0xFF.
    if (flags & 0x01) {
        std::size_t at = table;
        for (std::uint32_t g = 0; g < font.glyph_count && at < data.size(); ++g) {
            bool in_sequence = false;
            while (at < data.size()) {
                const std::uint8_t b = data[at];
                if (b == 0xFF) {
                    ++at;
                    break;
                }
                // 0xFE starts the combining sequences; everything after it up to the 0xFF is
                // skipped for this glyph.
                if (b == 0xFE) {
                    ++at;
                    in_sequence = true;
                    continue;
                }
                // A broken sequence still advances at past its lead byte, so the loop cannot
                // stall, and the bad code point is dropped.
                const auto cp = next_utf8(data, at);
                if (cp && !in_sequence) note(font, *cp, g);
            }
        }
    }
    return font;
}

std::optional<Font> read_psf(const std::vector<std::uint8_t>& data) {
    // The leading magic bytes pick the reader. Anything else, including an empty file, yields no
    // font.
    if (data.size() >= 2 && data[0] == 0x36 && data[1] == 0x04) return read_psf1(data);
    if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A && data[3] == 0x86)
        return read_psf2(data);
    return std::nullopt;
}

// Lookup order is the exact code point, then its look-alike, then, only for fonts with no Unicode
// table at all, the code itself below 128. A font that has a table but lacks both gives nothing.
std::optional<std::uint32_t> glyph_for(const Font& font, std::uint32_t cp) {
    if (auto it = font.glyph_of.find(cp); it != font.glyph_of.end()) return it->second;
    if (auto alt = look_alikes.find(cp); alt != look_alikes.end())
        if (auto it = font.glyph_of.find(alt->second); it != font.glyph_of.end()) return it->second;
    // A font without a Unicode table is taken to be laid out in code page order.
    if (font.glyph_of.empty() && cp < 128) return cp;
    return std::nullopt;
}

// Describes one output size: glyph rows per shape, how many codes are written, the header the
// generated file includes, and an optional enclosing namespace (null for none).
struct Target {
    std::uint32_t height;
    std::uint32_t count;
    const char* include;
    const char* name_space;
};

// Returns everything after the last slash, or the whole path if there is none; used as the default
// origin.
std::string base_name(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: tessellor-font-gen 8x8|8x16 FONT.psf OUT.cpp [ORIGIN]\n"
                     "  FONT.psf is an uncompressed PSF 1 or 2 font (gzip -dc the .psf.gz first)\n");
        return 2;
    }
    const std::string kind = argv[1];
    Target target{};
    if (kind == "8x8")
        target = {8, 128, "kit/text.h", nullptr};
    else if (kind == "8x16")
        target = {16, 256, "platform/font_8x16.h", "platform"};
    else {
        std::fprintf(stderr, "font-gen: size must be 8x8 or 8x16\n");
        return 2;
    }
    // A file that cannot be opened gives an empty vector, which read_psf rejects, so open errors
    // are reported as an unreadable font.
    std::ifstream in(argv[2], std::ios::binary);
    const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    const auto font = read_psf(data);
    if (!font) {
        std::fprintf(stderr, "font-gen: %s is not a readable PSF font\n", argv[2]);
        return 1;
    }
    // The output stores one byte per row, so only 8-pixel-wide fonts whose glyph size equals the
    // target height are accepted; a 16-row font given with 8x8 stops here.
    if (font->width != 8 || font->height != target.height || font->glyph_bytes != target.height) {
        std::fprintf(stderr, "font-gen: %s is %ux%u, wanted %s\n", argv[2], font->width, font->height,
                     kind.c_str());
        return 1;
    }

    const std::string origin = argc > 4 ? argv[4] : base_name(argv[2]);
    std::ostringstream out;
    out << "// Generated by tessellor-font-gen from " << origin
        << "\n// (/usr/share/consolefonts/, Debian package console-setup-linux):\n"
        << "//   gzip -dc /usr/share/consolefonts/" << origin << " > /tmp/font.psf\n"
        << "//   tessellor-font-gen " << kind << " /tmp/font.psf " << argv[3] << " " << origin << "\n"
        << "// Codes 0.." << target.count - 1 << " in code page 437; shapes the font lacks are blank.\n"
        << "#include \"" << target.include << "\"\n\n";
    // The 8x8 table is written at namespace scope and the 8x16 one inside namespace platform. In
    // both, the array sits in an unnamed namespace and is reached only through font_<kind>().
    if (target.name_space) out << "namespace " << target.name_space << " {\n\n";
    out << "namespace {\n\nconst std::uint8_t glyphs[" << target.count << " * " << target.height << "] = {\n";
    int missing = 0;
    // Each code gives one output line of target.height row bytes followed by its code number.
    for (std::uint32_t code = 0; code < target.count; ++code) {
        const std::uint32_t cp = cp437[code];
        std::optional<std::uint32_t> glyph;
        // Code 0 is never looked up, so it comes out blank.
        if (cp != 0) glyph = glyph_for(*font, cp);
        // Shapes that are meant to be blank (code 0, space, no-break space) are not counted as
        // missing.
        if (cp != 0 && cp != 0x20 && cp != 0xA0 && !glyph) ++missing;
        out << "   ";
        for (std::uint32_t row = 0; row < target.height; ++row) {
            std::uint8_t bits = 0;
            // A glyph index at or past glyph_count leaves the row blank instead of reading outside
            // glyphs. Row r of glyph g is byte g * glyph_bytes + r; e.g. glyph 65, row 3 in a
            // 16-byte font is byte 1043.
            if (glyph && *glyph < font->glyph_count)
                bits = font->glyphs[std::size_t(*glyph) * font->glyph_bytes + row];
            char hex[8];
            std::snprintf(hex, sizeof hex, " 0x%02X,", bits);
            out << hex;
        }
        char comment[24];
        std::snprintf(comment, sizeof comment, "  // %u\n", code);
        out << comment;
    }
    out << "};\n\n}  // namespace\n\n";
    // The accessor name is built from the size argument, so it is font_8x8 or font_8x16.
    out << "const std::uint8_t* font_" << kind << "() { return glyphs; }\n";
    if (target.name_space) out << "\n}  // namespace " << target.name_space << "\n";

    // The whole text is built in memory first, so the output file is opened only after the font
    // has been read and checked.
    std::ofstream file(argv[3], std::ios::binary);
    file << out.str();
    // The stream state after the write covers both a failed open and a failed write.
    if (!file) {
        std::fprintf(stderr, "font-gen: cannot write %s\n", argv[3]);
        return 1;
    }
    // Counts shapes found neither exactly, nor as a look-alike, nor by code order.
    std::fprintf(stderr, "font-gen: wrote %s (%d shapes missing from the font, left blank)\n", argv[3],
                 missing);
    return 0;
}

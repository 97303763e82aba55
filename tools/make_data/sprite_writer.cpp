// Block files and sprite files, written field by field.
#include <cstdio>

#include "files/binary_io.h"
#include "kit/sprite_file.h"
#include "make_data.h"

namespace make_data {

namespace {
void put_block_record(binary_io::Writer& out, const Image& image) {
    out.u16(static_cast<std::uint16_t>(image.width));
    out.u16(static_cast<std::uint16_t>(image.height));
    out.bytes(image.pixels.data(), image.pixels.size());
}
}  // namespace

Bytes block_file(const Image& image) {
    binary_io::Writer out;
    put_block_record(out, image);
    return out.data();
}

Bytes sprite_file(const Palette& palette, const std::vector<Image>& images) {
    binary_io::Writer out;
    out.u16(1);
    out.text(sprite_signature);
    out.bytes(palette.data(), palette.size());
    out.u16(static_cast<std::uint16_t>(images.size()));
    for (const Image& image : images) {
        if (image.width == 0 || image.height == 0) {
            out.u16(0);  // an empty slot
            continue;
        }
        out.u16(1);
        put_block_record(out, image);
    }
    return out.data();
}

bool write_bytes_to(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

}  // namespace make_data

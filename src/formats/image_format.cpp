// Block records: width, height and the pixels, as block files and sprite
// records hold them.
#include "formats/image_format.h"

#include <string>

#include "formats/byte_io.h"
#include "formats/refusal_text.h"

namespace formats {

// Computed in 32 bits. The largest case, 65535 x 65535, gives 4294836229, which still fits below
// 2^32.
std::uint32_t image_record_bytes(std::uint16_t width, std::uint16_t height) {
    return 4 + std::uint32_t{width} * height;
}

// Reports block_byte_limit - 1 as the largest record a block may hold, which is 65532.
std::string too_large_for_block(std::uint16_t width, std::uint16_t height) {
    return "a " + std::to_string(width) + " x " + std::to_string(height) + " image needs " +
           std::to_string(image_record_bytes(width, height)) + " bytes, more than a block's " +
           std::to_string(block_byte_limit - 1);
}

ReadResult<Image> read_image_record(ByteReader& in, std::size_t total_size, std::string_view where) {
    Image image;
    image.width = in.u16();
    image.height = in.u16();
    if (!in.ok()) return ReadResult<Image>::refuse(ends_inside(total_size, std::string(where) + " size"));
    // The size is checked before the pixels are read, so an oversized record is refused without
    // touching its pixels. For example, 255 x 256 needs 65284 bytes and passes, while 256 x 256
    // needs 65540 and is refused.
    if (image_record_bytes(image.width, image.height) >= block_byte_limit)
        return ReadResult<Image>::refuse(std::string(where) + ": " +
                                         too_large_for_block(image.width, image.height));
    // When fewer bytes remain than width x height, bytes() returns an empty span and clears ok().
    // The check below turns that into an "ends inside" refusal.
    const auto pixels = in.bytes(std::size_t{image.width} * image.height);
    if (!in.ok()) return ReadResult<Image>::refuse(ends_inside(total_size, std::string(where) + " pixels"));
    image.pixels.assign(pixels.begin(), pixels.end());
    return ReadResult<Image>::accept(std::move(image));
}

void write_image_record(ByteWriter& out, const Image& image) {
    out.u16(image.width);
    out.u16(image.height);
    // Pixels the value does not hold are written as 0, so the record stays whole.
    const std::size_t count = std::size_t{image.width} * image.height;
    // Pixels beyond image.pixels are written as 0, so a record always holds exactly 4 + width x
    // height bytes.
    for (std::size_t k = 0; k < count; ++k) out.u8(k < image.pixels.size() ? image.pixels[k] : 0);
}

ReadResult<Image> read_block(std::span<const std::uint8_t> bytes) {
    // Empty input gets its own reason instead of the generic "ends inside" text.
    if (bytes.empty()) return ReadResult<Image>::refuse("is empty, not a block file");
    ByteReader in(bytes);
    return read_image_record(in, bytes.size(), "block");
}

std::vector<std::uint8_t> write_block(const Image& image) {
    ByteWriter out;
    write_image_record(out, image);
    return out.take();
}

}  // namespace formats

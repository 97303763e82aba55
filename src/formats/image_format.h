#pragma once
// Images as blocks and sprite files store them, and block files (BLK).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_io.h"
#include "formats/read_result.h"

namespace formats {

// Width, height and row-major pixels, top row first. On disk: width and
// height as 16-bit words, then the pixels.
struct Image {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<std::uint8_t> pixels;  // width x height

    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    bool operator==(const Image&) const = default;
};

// A record of 4 + width x height bytes must stay below this.
constexpr std::uint32_t block_byte_limit = 65533;

// 4 + width x height, the bytes of the image as one record.
std::uint32_t image_record_bytes(std::uint16_t width, std::uint16_t height);
// "a 300 x 300 image needs 90004 bytes, more than a block's 65532"
std::string too_large_for_block(std::uint16_t width, std::uint16_t height);

// One record (width, height, pixels) from the reader's position; refuses a
// record that ends early or is too large for a block. `where` names the record
// in the reason ("record 3"); total_size is the length of the whole input.
ReadResult<Image> read_image_record(ByteReader& in, std::size_t total_size, std::string_view where);
// Writes width x height pixels; pixels the value lacks are written as 0.
void write_image_record(ByteWriter& out, const Image& image);

// A block file is one image record; refuses bytes shorter than 4 + w x h and
// a record too large for a block. Bytes after the record are not read.
ReadResult<Image> read_block(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> write_block(const Image& image);

}  // namespace formats

/*
 * Reads PNG files from memory into colour pictures and writes indexed pictures to PNG in memory,
 * through libpng. A PngStream carries the input position, the output bytes and the error text
 * between libpng's callbacks and the calling code. on_error stores the message and long-jumps back
 * to the setjmp in read_pixels or write_pixels, which then return false. read_png and write_png
 * create the libpng structures, destroy them after either call, and turn a failure into a refusal
 * or an empty result.
 */
#include "companion/png_io.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>

#include "formats/size_limits.h"

namespace companion {
namespace {

// What libpng's callbacks need: the bytes being read or written and the last
// error text, reported once control is back from the long jump.
struct PngStream {
    std::span<const std::uint8_t> input;
    std::size_t position = 0;
    std::vector<std::uint8_t> output;
    std::string error;
    bool too_large = false;  // the error is the limit on pixels, not damage
};

// Does not return: png_longjmp unwinds to the setjmp most recently set on this png struct.
void on_error(png_structp png, png_const_charp message) {
    auto* stream = static_cast<PngStream*>(png_get_error_ptr(png));
    stream->error = message;
    png_longjmp(png, 1);
}

// Warnings are ignored; only errors stop a read or write.
void on_warning(png_structp, png_const_charp) {}

void read_from_memory(png_structp png, png_bytep data, png_size_t length) {
    auto* stream = static_cast<PngStream*>(png_get_io_ptr(png));
    // Because position never passes input.size(), the subtraction gives the bytes left; a request
    // for more raises a libpng error instead of copying.
    if (length > stream->input.size() - stream->position) png_error(png, "file ends inside the image data");
    std::memcpy(data, stream->input.data() + stream->position, length);
    stream->position += length;
}

void write_to_memory(png_structp png, png_bytep data, png_size_t length) {
    auto* stream = static_cast<PngStream*>(png_get_io_ptr(png));
    stream->output.insert(stream->output.end(), data, data + length);
}

void flush_nothing(png_structp) {}

// Either side may be long, as long as the whole picture stays within the limit
// on its pixels; libpng's own checks still hold below this.
constexpr png_uint_32 longest_side = 0x7FFFFFFF;

std::string too_many_pixels(png_uint_32 width, png_uint_32 height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
           std::to_string(formats::max_picture_pixels) + " pixels a picture may hold";
}

// Reads the whole picture; split out so no C++ object with a destructor lives
// in the frame that libpng's long jump returns to.
bool read_pixels(png_structp png, png_infop info, PngStream& stream, PngPicture& picture,
                 std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &stream, read_from_memory);
    // Lifts libpng's width and height caps so that the pixel-count check below is the limit that
    // decides.
    png_set_user_limits(png, longest_side, longest_side);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Refused before any pixel is read.
    if (std::uint64_t{width} * height > formats::max_picture_pixels) {
        // too_large tells read_png to report the size instead of calling the file unreadable.
        stream.too_large = true;
        stream.error = too_many_pixels(width, height);
        return false;
    }
    const int colour_type = png_get_color_type(png, info);
    const int bit_depth = png_get_bit_depth(png, info);
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    const std::size_t count = std::size_t(width) * height;

    if (colour_type == PNG_COLOR_TYPE_PALETTE) {
        picture.indexed = true;
        png_colorp entries = nullptr;
        int entry_count = 0;
        png_get_PLTE(png, info, &entries, &entry_count);
        png_bytep alphas = nullptr;
        int alpha_count = 0;
        png_color_16p unused = nullptr;
        // Entries without a tRNS alpha stay opaque, and entries past the PLTE count stay opaque
        // black, so every index 0..255 has a colour.
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &alphas, &alpha_count, &unused);
        picture.palette.assign(256, Rgba{0, 0, 0, 255});
        for (int i = 0; i < entry_count && i < 256; ++i)
            picture.palette[i] = {entries[i].red, entries[i].green, entries[i].blue, 255};
        for (int i = 0; i < alpha_count && i < 256; ++i) picture.palette[i].a = alphas[i];
        // Packing turns 1-, 2- and 4-bit indices into one byte per pixel.
        if (bit_depth < 8) png_set_packing(png);
    } else {
        // Every other colour type becomes 8-bit RGBA: low depths are expanded, 16-bit channels
        // stripped, grey widened to RGB, and an opaque alpha added after each pixel that has none.
        png_set_expand(png);
        png_set_strip_16(png);
        if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    // Lets png_read_image hand back final rows for an interlaced image.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const std::size_t row_bytes = png_get_rowbytes(png, info);
    const std::size_t expected = picture.indexed ? width : std::size_t(width) * 4;
    // After the transforms, a row must hold one byte per pixel for indices or four for RGBA, which
    // is the size of each row in the buffers set up below.
    if (row_bytes != expected) png_error(png, "unsupported pixel layout");
    rows.resize(height);
    if (picture.indexed) {
        // The row pointers point into the picture's own vectors, so libpng decodes straight into
        // them.
        picture.indices.resize(count);
        for (png_uint_32 y = 0; y < height; ++y) rows[y] = picture.indices.data() + std::size_t(y) * width;
    } else {
        picture.rgba.resize(count);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = reinterpret_cast<png_bytep>(picture.rgba.data() + std::size_t(y) * width);
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

bool write_pixels(png_structp png, png_infop info, PngStream& stream, const IndexedImage& image,
                  std::vector<png_color>& colours, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &stream, write_to_memory, flush_nothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_byte alphas[256];
    if (image.transparent_index >= 0 && image.transparent_index < 256) {
        std::memset(alphas, 255, sizeof alphas);
        alphas[image.transparent_index] = 0;
        // Alphas are given only up to the transparent entry. For example, transparent_index 5
        // writes six alphas with index 5 at 0, and later entries stay opaque.
        png_set_tRNS(png, info, alphas, image.transparent_index + 1, nullptr);
    }
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

formats::ReadResult<PngPicture> read_png(std::span<const std::uint8_t> bytes) {
    using Result = formats::ReadResult<PngPicture>;
    // The 8-byte signature is checked first, so non-PNG input gets a plain refusal before any
    // libpng state is made.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return Result::refuse("is not a PNG file");
    PngStream stream;
    stream.input = bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &stream, on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Result::refuse("cannot be read: out of memory");
    }
    PngPicture picture;
    std::vector<png_bytep> rows;
    const bool read = read_pixels(png, info, stream, picture, rows);
    // Destroyed whether or not the read succeeded, before the result is looked at.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read)
        return Result::refuse(stream.too_large ? "is " + stream.error
                                               : "is not a readable PNG: " + stream.error);

    // Indexed pictures also get an RGBA copy through their palette, so rgba is filled for every
    // accepted picture.
    if (picture.indexed) {
        picture.rgba.resize(picture.indices.size());
        for (std::size_t i = 0; i < picture.indices.size(); ++i)
            picture.rgba[i] = picture.palette[picture.indices[i]];
    }
    return Result::accept(std::move(picture));
}

std::vector<std::uint8_t> write_png(const IndexedImage& image) {
    // An empty or short image gives an empty byte vector, as does any libpng failure.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < std::size_t(image.width) * image.height)
        return {};
    PngStream stream;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &stream, on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // Always writes a full 256-entry, 8-bit palette, whichever entries the pixels use.
    std::vector<png_color> colours(256);
    for (int i = 0; i < 256; ++i) colours[i] = {image.palette[i].r, image.palette[i].g, image.palette[i].b};
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(image.pixels.data() + std::size_t(y) * image.width);
    const bool written = write_pixels(png, info, stream, image, colours, rows);
    png_destroy_write_struct(&png, &info);
    if (!written) return {};
    return std::move(stream.output);
}

}  // namespace companion

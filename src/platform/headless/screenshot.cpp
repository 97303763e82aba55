/*
 * Encodes what the display shows as a PNG in memory and writes it with write_files_atomically.
 * render_display fills an RGB buffer large enough for the text-mode picture, libpng writes it row
 * by row through a callback that appends to a byte vector, and any libpng error jumps back to the
 * setjmp and produces an empty result.
 */
#include <png.h>

#include <vector>

#include "platform/atomic_write.h"
#include "platform/display.h"
#include "platform/headless/scripted_backend.h"

namespace platform {
namespace {

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    // The vector passed to png_set_write_fn.
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The bytes go to memory, so there is nothing to flush.
void no_flush(png_structp) {}

// The display as PNG bytes; empty when it could not be encoded.
std::vector<std::uint8_t> display_png() {
    // 640 x 400 is the larger of the two picture sizes; the blink phase is shown as on.
    std::vector<std::uint8_t> rgb(640 * 400 * 3);
    Picture picture;
    picture.rgb = rgb.data();
    render_display(picture, true);
    if (picture.width <= 0 || picture.height <= 0) return {};

    std::vector<std::uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng jumps back here on any later error; both structures are freed and the partial bytes
    // discarded.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(png, &bytes, append_bytes, no_flush);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        // Rows are packed without padding: 960 bytes apart at 320 pixels wide.
        png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * picture.width * 3);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

}  // namespace

std::string write_screenshot(const std::string& path) {
    const std::vector<std::uint8_t> bytes = display_png();
    if (bytes.empty()) return "the display could not be encoded as PNG";
    const PlannedFile file{path, bytes};
    // The reason is empty when the file was written.
    return write_files_atomically(std::span(&file, 1)).reason;
}

}  // namespace platform

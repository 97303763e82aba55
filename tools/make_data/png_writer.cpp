// PNG pictures of what the generator drew, through the display colours, so a
// person can look at them.
#include <png.h>

#include <cstdio>

#include "make_data.h"

namespace make_data {

// Each image cell becomes a scale-by-scale block of RGB pixels. Returns false if the file cannot
// be opened or libpng fails; otherwise it returns whether the file closed without error.
bool write_png(const std::string& path, const Image& image, const Palette& palette, int scale) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp returns nonzero when libpng jumps back after an error in any later call
    // (png_write_info, png_write_row, png_write_end), so this one branch also frees libpng's
    // structures and closes the file for those failures.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    const int width = image.width * scale;
    const int height = image.height * scale;
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division maps every output pixel back to its source cell: with scale 3,
            // output columns 0 to 2 read cell 0 and columns 3 to 5 read cell 1.
            const std::uint8_t index = image.at(x / scale, y / scale);
            for (int c = 0; c < 3; ++c) {
                // Palette entries are read as six-bit levels and stretched to 0 to 255: 63 becomes
                // 255, 32 becomes 32*255/63 = 129, and 0 stays 0.
                const int six_bit = palette[index * 3 + c] & 63;
                row[static_cast<std::size_t>(x) * 3 + c] = static_cast<png_byte>(six_bit * 255 / 63);
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace make_data

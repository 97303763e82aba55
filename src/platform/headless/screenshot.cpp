#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/display.h"
#include "platform/headless/scripted_backend.h"

namespace platform {

bool write_screenshot(const std::string& path) {
    std::vector<std::uint8_t> rgb(640 * 400 * 3);
    Picture picture;
    picture.rgb = rgb.data();
    render_display(picture, true);
    if (picture.width <= 0 || picture.height <= 0) return false;

    std::FILE* volatile file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * picture.width * 3);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace platform

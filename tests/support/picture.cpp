/*
 * Supports picture tests with a Picture type of width, height and row-major RGB bytes, three per
 * pixel. Pictures are read from and written to PNG through libpng's simplified image API, enlarged
 * by a whole factor for display in the guide, and compared pixel by pixel with a short text that
 * says where they differ. Any read failure gives a Picture with no bytes rather than an error.
 */
#include "support/picture.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <map>
#include <sstream>

Picture read_png(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    // With the format set to RGB, PNG_IMAGE_SIZE is width times height times 3 bytes, which
    // matches the stride of 0 passed below.
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return picture;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb = std::move(rgb);
    return picture;
}

bool write_png(const Picture& picture, const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    // A picture of at most 256 colours (every screen of the editor) is written
    // with a palette, a third of the bytes of plain RGB.
    std::map<std::array<std::uint8_t, 3>, std::uint8_t> index_of;
    std::vector<std::uint8_t> colours, indices;
    indices.reserve(picture.rgb.size() / 3);
    // Colours get palette indices in the order they first appear. The first colour beyond 256 ends
    // the palette attempt and the whole picture is written as plain RGB instead.
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        const std::array<std::uint8_t, 3> colour = {picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]};
        auto found = index_of.find(colour);
        if (found == index_of.end()) {
            if (index_of.size() == 256) {
                image.format = PNG_FORMAT_RGB;
                return png_image_write_to_file(&image, file.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
            }
            // The new index is the count of colours before this one, so the first is 0 and the
            // 256th is 255.
            found = index_of.emplace(colour, static_cast<std::uint8_t>(index_of.size())).first;
            colours.insert(colours.end(), colour.begin(), colour.end());
        }
        indices.push_back(found->second);
    }
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(index_of.size());
    return png_image_write_to_file(&image, file.c_str(), 0, indices.data(), 0, colours.data()) != 0;
}

// The largest whole factor at which the picture still fits the guide area, and at least 1. For
// example, a guide area of 960 by 700 gives a 320 by 200 picture min(3, 3) = 3.
int guide_factor(int width, int height) {
    if (width <= 0 || height <= 0) return 1;
    return std::max(1, std::min(guide_width / width, guide_height / height));
}

// Nearest neighbour: output pixel (x, y) copies source pixel (x / factor, y / factor), so each
// source pixel becomes a factor-by-factor square.
Picture enlarged(const Picture& picture, int factor) {
    Picture result;
    result.width = picture.width * factor;
    result.height = picture.height * factor;
    result.rgb.reserve(static_cast<std::size_t>(result.width) * result.height * 3);
    for (int y = 0; y < result.height; ++y) {
        const std::uint8_t* row =
            picture.rgb.data() + static_cast<std::size_t>(y / factor) * picture.width * 3;
        for (int x = 0; x < result.width; ++x) {
            const std::uint8_t* pixel = row + static_cast<std::size_t>(x / factor) * 3;
            result.rgb.insert(result.rgb.end(), pixel, pixel + 3);
        }
    }
    return result;
}

Picture enlarged_for_the_guide(const Picture& picture) {
    return enlarged(picture, guide_factor(picture.width, picture.height));
}

// Returns an empty string when the pictures match. Otherwise it gives their sizes if those differ,
// or else the count of differing pixels and the first one's (x, y) in reading order.
std::string differences(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) {
        std::ostringstream text;
        text << "the sizes differ: " << a.width << " x " << a.height << " and " << b.width << " x "
             << b.height;
        return text.str();
    }
    long count = 0, first = -1;
    for (std::size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3) {
        if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2]) {
            if (first < 0) first = static_cast<long>(i / 3);
            ++count;
        }
    }
    if (count == 0) return {};
    std::ostringstream text;
    // The pixel index splits into column and row by the width: index 645 in a 320-wide picture is
    // (5, 2).
    text << count << " pixels differ, the first at (" << first % a.width << ", " << first / a.width << ")";
    return text.str();
}

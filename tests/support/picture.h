#pragma once
// Pictures as the guide shows them: read from and written to PNG files as
// 8-bit RGB, enlarged with whole pixels, and compared pixel by pixel.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // row by row, 3 bytes a pixel
};

// The pixels of a PNG file; an empty picture when it cannot be read.
Picture read_png(const std::filesystem::path& file);
// Writes the picture as an RGB PNG file; false when it cannot.
bool write_png(const Picture& picture, const std::filesystem::path& file);

// The guide's frame: pictures are shown at 640 x 400 or below.
constexpr int guide_width = 640, guide_height = 400;
// The whole-number factor by which a picture is enlarged for the guide: the
// largest that keeps it within 640 x 400 (a 320 x 200 screen twice, a text
// screen once), and never below 1.
int guide_factor(int width, int height);
// Each pixel repeated factor times across and down (nearest neighbour).
Picture enlarged(const Picture& picture, int factor);
Picture enlarged_for_the_guide(const Picture& picture);

// Where two pictures of one size differ, for a person: how many pixels, and
// the first one; empty when they are equal.
std::string differences(const Picture& a, const Picture& b);

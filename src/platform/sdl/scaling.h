#pragma once
// How the picture fills the window: where it lies, and which source pixels
// (with what weight) make each pixel of the window. No SDL in here.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// pixel: whole steps only, letterboxed; fit: as large as the window allows,
// enlarged in whole steps and then smoothed to size; aspect: the 4:3 frame a
// CRT gave both the 320 x 200 picture and the 640 x 400 text screen.
enum class Scaling : std::uint8_t { pixel, fit, aspect };

const char* scaling_name(Scaling scaling);
std::optional<Scaling> scaling_from_name(std::string_view name);
// The order F12 walks through.
Scaling next_scaling(Scaling scaling);

struct PictureRect {
    int x = 0, y = 0, w = 1, h = 1;
    bool operator==(const PictureRect&) const = default;
};
// Where the 320 x 200 picture (and the text screen with it) lies in a window.
PictureRect picture_rect(Scaling scaling, int window_w, int window_h);

// One axis of a scaling: output pixel i is source pixel first[i] blended with
// first[i] + 1 by weight[i] / 256 (0 means first[i] alone).
struct ScaleAxis {
    std::vector<int> first;
    std::vector<std::uint16_t> weight;
};
// Sharp scaling: whole-step enlargement, then linear to the output size, so
// only the one output pixel that straddles two enlarged pixels is a blend.
ScaleAxis sharp_axis(int source_length, int output_length);

// Scales one row of 32-bit pixels horizontally.
void scale_row(const std::uint32_t* source, const ScaleAxis& axis, std::uint32_t* out);
// Blends two rows of 32-bit pixels, weight / 256 of b.
void blend_rows(const std::uint32_t* a, const std::uint32_t* b, int count, int weight, std::uint32_t* out);

}  // namespace platform

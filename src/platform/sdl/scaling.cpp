/*
 * Places the 320 x 200 picture in a window and builds the tables that scale it. picture_rect picks
 * the rectangle for each mode. sharp_axis gives each output pixel a source index and a blend
 * weight. scale_row applies such a table along a row, and blend_rows mixes two finished rows.
 */
#include "platform/sdl/scaling.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr int picture_w = 320, picture_h = 200;

struct NamedScaling {
    Scaling scaling;
    const char* name;
};
constexpr NamedScaling names[] = {
    {Scaling::pixel, "pixel"}, {Scaling::fit, "fit"}, {Scaling::aspect, "aspect"}};

// The largest w x h of shape num:den inside the window, centred.
PictureRect fitted(int window_w, int window_h, int num, int den) {
    PictureRect r;
    // Comparing cross products picks the limiting side without division. A 1000 x 600 window at
    // 4:3 gives 3000 > 2400, so height rules: 800 x 600 at x 100.
    if (static_cast<long>(window_w) * den <= static_cast<long>(window_h) * num) {
        r.w = window_w;
        r.h = static_cast<int>(static_cast<long>(window_w) * den / num);
    } else {
        r.h = window_h;
        r.w = static_cast<int>(static_cast<long>(window_h) * num / den);
    }
    r.w = std::max(1, r.w);
    r.h = std::max(1, r.h);
    r.x = (window_w - r.w) / 2;
    r.y = (window_h - r.h) / 2;
    return r;
}

std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    const std::uint32_t keep = 256 - weight;
    // Red and blue lie 16 bits apart, so one multiply scales both, and each sum stays below 65536
    // so they never mix. Green and alpha are shifted down to do the same, and the mask takes their
    // high bytes, which are already back in place.
    const std::uint32_t rb = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8;
    const std::uint32_t ag = ((a >> 8) & 0xFF00FF) * keep + ((b >> 8) & 0xFF00FF) * weight;
    return (rb & 0xFF00FF) | (ag & 0xFF00FF00);
}

}  // namespace

const char* scaling_name(Scaling scaling) {
    for (const auto& n : names)
        if (n.scaling == scaling) return n.name;
    return "pixel";
}

std::optional<Scaling> scaling_from_name(std::string_view name) {
    for (const auto& n : names)
        if (name == n.name) return n.scaling;
    return std::nullopt;
}

Scaling next_scaling(Scaling scaling) {
    switch (scaling) {
    case Scaling::pixel: return Scaling::fit;
    case Scaling::fit: return Scaling::aspect;
    default: return Scaling::pixel;
    }
}

PictureRect picture_rect(Scaling scaling, int window_w, int window_h) {
    window_w = std::max(1, window_w);
    window_h = std::max(1, window_h);
    if (scaling == Scaling::aspect) return fitted(window_w, window_h, 4, 3);
    // A 1000 x 700 window gives step min(3, 3) = 3, which is a 960 x 600 picture at (20, 50).
    const int step = std::min(window_w / picture_w, window_h / picture_h);
    // A window smaller than 320 x 200 has no whole step and is fitted at 16:10 instead.
    if (scaling == Scaling::fit || step < 1) return fitted(window_w, window_h, picture_w, picture_h);
    PictureRect r{0, 0, picture_w * step, picture_h * step};
    r.x = (window_w - r.w) / 2;
    r.y = (window_h - r.h) / 2;
    return r;
}

ScaleAxis sharp_axis(int source_length, int output_length) {
    ScaleAxis axis;
    output_length = std::max(0, output_length);
    axis.first.resize(output_length);
    axis.weight.resize(output_length);
    if (source_length <= 0) return axis;
    const long step = std::max(1, output_length / source_length);
    // With 320 source and 1000 output pixels, step is 3 and enlarged is 960. Output 3 spans
    // 2880..3840, crossing the boundary at 3000 between sources 0 and 1, so it gets weight 840 *
    // 256 / 960 = 224.
    const long enlarged = source_length * step;
    // Positions in units of 1/output_length of an enlarged pixel: output pixel i
    // covers [i * enlarged, (i + 1) * enlarged).
    for (int i = 0; i < output_length; ++i) {
        const long begin = static_cast<long>(i) * enlarged, end = begin + enlarged;
        if (enlarged > output_length) {
            // Smaller than the picture: the enlarged pixel under the centre.
            axis.first[i] = static_cast<int>((begin + enlarged / 2) / output_length / step);
            axis.weight[i] = 0;
            continue;
        }
        const long pixel = begin / output_length;
        const long source = pixel / step;
        const long boundary = (pixel + 1) * output_length;
        axis.first[i] = static_cast<int>(source);
        axis.weight[i] = 0;
        // Only an output pixel over the edge of two source pixels is a blend, by the share it covers.
        if (end > boundary && (pixel + 1) / step != source && source + 1 < source_length)
            axis.weight[i] = static_cast<std::uint16_t>((end - boundary) * 256 / enlarged);
    }
    return axis;
}

void scale_row(const std::uint32_t* source, const ScaleAxis& axis, std::uint32_t* out) {
    const std::size_t n = axis.first.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int at = axis.first[i];
        const int weight = axis.weight[i];
        out[i] = weight ? blend(source[at], source[at + 1], weight) : source[at];
    }
}

void blend_rows(const std::uint32_t* a, const std::uint32_t* b, int count, int weight, std::uint32_t* out) {
    if (weight == 0) {
        // Zero weight is a plain copy, skipped when out is a itself.
        if (out != a) std::memcpy(out, a, sizeof(std::uint32_t) * count);
        return;
    }
    for (int i = 0; i < count; ++i) out[i] = blend(a[i], b[i], weight);
}

}  // namespace platform

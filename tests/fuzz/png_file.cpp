// PNG files as the companion tool reads them: whatever libpng accepts comes
// back as a whole picture, and a palette-based one survives the tool's own
// writing (indices, colours and size) unchanged.
#include <algorithm>

#include "companion/png_io.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto picture = companion::read_png(std::span<const std::uint8_t>(data, size));
    if (!picture) {
        fuzz::check(!picture.refusal.empty(), "a refusal without a reason");
        return 0;
    }
    // Widening width to std::size_t first makes the whole product std::size_t.
    const std::size_t pixels = std::size_t(picture->width) * picture->height;
    fuzz::check(picture->width > 0 && picture->height > 0, "an accepted picture without pixels");
    fuzz::check(picture->rgba.size() == pixels, "the colours do not cover the picture");
    // A picture that is not palette-based stops here, after only its colours have been checked
    // against its size.
    if (!picture->indexed) return 0;
    fuzz::check(picture->indices.size() == pixels, "the indices do not cover the picture");
    fuzz::check(!picture->palette.empty() && picture->palette.size() <= 256,
                "a palette of no or too many entries");
    for (std::size_t k = 0; k < pixels; ++k) {
        const std::uint8_t index = picture->indices[k];
        // An index beyond the palette is not checked; the ternary yields true for it.
        fuzz::check(index < picture->palette.size() ? picture->rgba[k] == picture->palette[index] : true,
                    "a pixel's colour is not its palette entry's");
    }

    // The read indices and palette are turned into the tool's own input, so write_png is fed
    // exactly what read_png gave back.
    companion::IndexedImage image;
    image.width = picture->width;
    image.height = picture->height;
    image.pixels = picture->indices;
    for (std::size_t k = 0; k < picture->palette.size(); ++k)
        image.palette[k] = {picture->palette[k].r, picture->palette[k].g, picture->palette[k].b};
    const std::vector<std::uint8_t> written = companion::write_png(image);
    fuzz::check(!written.empty(), "an accepted picture could not be written");
    const auto again = companion::read_png(written);
    // The write must produce a palette-based file, or the index comparison below would have
    // nothing to compare.
    fuzz::check(again && again->indexed, "the written picture does not read back as indexed");
    fuzz::check(
        again->width == image.width && again->height == image.height && again->indices == image.pixels,
        "the written picture reads back other indices");
    // Only the original palette's entries are compared. Because the written palette carries no
    // alpha, every entry must read back fully opaque (255).
    for (std::size_t k = 0; k < picture->palette.size(); ++k) {
        const companion::Rgba& c = again->palette[k];
        fuzz::check(
            c.r == image.palette[k].r && c.g == image.palette[k].g && c.b == image.palette[k].b && c.a == 255,
            "the written picture reads back other colours");
    }
    return 0;
}

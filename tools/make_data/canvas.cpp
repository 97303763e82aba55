// The off-screen page the interface pictures are drawn on with the kit.
#include "canvas.h"

#include <cstring>

#include "kit/block.h"
#include "kit/page.h"
#include "kit/shapes.h"
#include "kit/text.h"

namespace make_data {

namespace {
// The one page every picture is drawn on. begin_picture must run before the drawing calls and
// cut_picture, since they act on the kit's current page.
OwnedPage picture_page;
}

void begin_picture() {
    alloc_page(picture_page);
    set_page(picture_page);
    set_clip(0, 0, 319, 199);
    clear_page(0);
}

Image cut_picture(int x1, int y1, int x2, int y2) {
    Block block;
    get_block(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1), static_cast<std::int16_t>(x2),
              static_cast<std::int16_t>(y2), block);
    Image image(block_width(block), block_height(block));
    // A null block copies nothing. The block is freed only after its pixels are copied.
    if (block != nullptr) std::memcpy(image.pixels.data(), block_pixels(block), image.pixels.size());
    free_block(block);
    return image;
}

void bevel_box(int x1, int y1, int x2, int y2, std::uint8_t light, std::uint8_t face, std::uint8_t shadow) {
    set_colour(face);
    fill_bar(x1, y1, x2, y2);
    set_colour(light);
    draw_line(x1, y1, x2, y1);
    draw_line(x1, y1, x1, y2);
    set_colour(shadow);
    // The shadow edges stop one pixel short of the top and left, so the light corner pixels are
    // not overdrawn.
    draw_line(x2, y2, x2, y1 + 1);
    draw_line(x2, y2, x1 + 1, y2);
}

void sunken_frame(int x1, int y1, int x2, int y2) {
    set_colour(255);
    draw_line(x1, y1, x2, y1);
    draw_line(x1, y1, x1, y2);
    set_colour(253);
    draw_line(x2, y2, x2, y1 + 1);
    draw_line(x2, y2, x1 + 1, y2);
}

void centred_text(int x1, int x2, int y, const char* text, std::uint8_t colour) {
    int width = static_cast<int>(std::strlen(text)) * 8;
    set_text_mode(0);
    set_text_colour(colour);
    // Letters are 8 pixels wide; e.g. "SIZE" between 0 and 41 starts at (42 - 32) / 2 = 5.
    draw_text(static_cast<std::int16_t>((x1 + x2 + 1 - width) / 2), static_cast<std::int16_t>(y), text);
}

}  // namespace make_data

#pragma once
// An off-screen kit page to draw a picture on, and the cut of it as an Image.
#include "make_data.h"

namespace make_data {

// Makes a fresh page (cleared to colour 0) the kit's current page, full clip.
void begin_picture();
// Cuts (x1, y1)-(x2, y2) out of the page with the kit's get_block.
Image cut_picture(int x1, int y1, int x2, int y2);

// A bevelled box without the black ring: light top and left, dark bottom and right.
void bevel_box(int x1, int y1, int x2, int y2, std::uint8_t light, std::uint8_t face, std::uint8_t shadow);
// A frame sunk into the face: dark top and left, light bottom and right.
void sunken_frame(int x1, int y1, int x2, int y2);
// Text centred between x1 and x2, glyph pixels only.
void centred_text(int x1, int x2, int y, const char* text, std::uint8_t colour);

}  // namespace make_data

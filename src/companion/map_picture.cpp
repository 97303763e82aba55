/*
 * Renders a map with its sprite sets. draw_map fills a picture of 16 pixels per cell with tile
 * images, then draws object images and record numbers at their world positions. draw_overview
 * gives one pixel per cell, coloured with each value's dominant colour from tile_colours.
 * slot_image is the shared 1-based lookup that turns a value into an image or null.
 */
#include "companion/map_picture.h"

#include <string>

#include "kit/dominant_colour.h"

namespace companion {

const formats::Image* slot_image(const formats::SpriteFile& set, int n) {
    // Null for values below 1, for values past the last slot, and for empty slots.
    if (n < 1 || n > static_cast<int>(set.slots.size()) || !set.slots[n - 1]) return nullptr;
    return &*set.slots[n - 1];
}

Palette8 shown_palette(const formats::SpriteFile& tiles, const formats::SpriteFile* objects) {
    return displayed_palette(objects ? objects->palette : tiles.palette);
}

IndexedImage draw_map(const formats::MapFile& map, const formats::SpriteFile& tiles,
                      const formats::SpriteFile* objects, bool numbers) {
    IndexedImage picture = blank_image(map.width * tile_size, map.height * tile_size);
    picture.palette = shown_palette(tiles, objects);
    // If there are fewer cells than width x height, the picture stays blank in colour 0.
    if (map.cells.size() < std::size_t(map.width) * map.height) return picture;

    // Column by column, as the editor fills its view, so oversized tiles overlap alike.
    for (int column = 1; column <= map.width; ++column) {
        for (int row = 1; row <= map.height; ++row) {
            const int value = map.cell(column, row);
            // Only values 1..200 are painted; every other value leaves colour 0.
            if (value < 1 || value > paintable_tiles) continue;
            if (const formats::Image* tile = slot_image(tiles, value))
                put_image(picture, *tile, (column - 1) * tile_size, (row - 1) * tile_size, false);
        }
    }
    if (objects == nullptr && !numbers) return picture;

    for (std::size_t k = 0; k < map.objects.size(); ++k) {
        const formats::ObjectRecord& record = map.objects[k];
        if (record.image == 0) continue;
        // World positions are 16-bit and read as signed, as the view does.
        const int x = static_cast<std::int16_t>(record.world_x);
        const int y = static_cast<std::int16_t>(record.world_y);
        if (objects != nullptr)
            if (const formats::Image* image = slot_image(*objects, record.image))
                put_image(picture, *image, x, y, true);
        // The label k + 1 counts every record, used or not, so it matches the record's position in
        // the file.
        if (numbers)
            put_text(picture, x, y, std::to_string(k + 1), interface_text_colour, interface_face_colour);
    }
    return picture;
}

std::array<std::uint8_t, 256> tile_colours(const formats::SpriteFile& tiles) {
    std::array<std::uint8_t, 256> colours{};
    // Entry 0 and values whose slot is absent keep colour 0.
    for (int t = 1; t < 256; ++t)
        if (const formats::Image* tile = slot_image(tiles, t))
            colours[t] = dominant_colour(tile->width, tile->height, tile->pixels);
    return colours;
}

IndexedImage draw_overview(const formats::MapFile& map, const formats::SpriteFile& tiles) {
    IndexedImage picture = blank_image(map.width, map.height);
    picture.palette = displayed_palette(tiles.palette);
    if (map.cells.size() < std::size_t(map.width) * map.height) return picture;
    const std::array<std::uint8_t, 256> colours = tile_colours(tiles);
    // Pixel i takes the colour of cell i, so the picture follows the storage order of map.cells.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = colours[map.cells[i]];
    return picture;
}

}  // namespace companion

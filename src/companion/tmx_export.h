#pragma once
// Maps as Tiled's TMX: an orthogonal 16 x 16 map with one CSV tile layer, the
// tile set as a PNG in a .tsx file beside it, the objects as an object layer,
// and what TMX has no place for (the file layout, the values of empty cells,
// the count of object records) as map properties, so a map comes back byte for
// byte.
#include <string>

#include "companion/indexed_image.h"
#include "formats/map_format.h"
#include "formats/sprite_format.h"

namespace companion {

// The files written beside the map, by their names in the map's folder.
struct TmxNames {
    std::string tiles_tsx, tiles_png, objects_tsx, objects_png;
};
// "maps/town.tmx" -> town_tiles.tsx, town_tiles.png, town_objects.tsx, town_objects.png
TmxNames tmx_names_for(const std::string& tmx_path);

struct TmxExport {
    std::string tmx;
    std::string tiles_tsx;
    IndexedImage tiles_image;  // tiles 1..200 as PICK mode lays them out, 20 a row
    // Only with an object set: its images in cells of the largest image's size,
    // colour 0 transparent.
    std::string objects_tsx;
    IndexedImage objects_image;
};

// Tile types go on the tiles as the int property "type"; each object record in
// use (and each unused one holding anything) is an object with the int
// properties "record", "image" and "enabled"; an object whose image the object
// set holds is a tile object of the second tile set (firstgid 201).
TmxExport map_to_tmx(const formats::MapFile& map, const formats::SpriteFile& tiles,
                     const formats::SpriteFile* objects, const TmxNames& names);

// The names of the map properties.
namespace tmx_property {
inline constexpr char version[] = "zmp_version";
inline constexpr char object_records[] = "object_records";
inline constexpr char empty_value[] = "empty_cell_value";
inline constexpr char empty_cells[] = "empty_cells";  // "column,row,value" triples for the exceptions
inline constexpr char tile_type[] = "type";
inline constexpr char record[] = "record";
inline constexpr char image[] = "image";
inline constexpr char enabled[] = "enabled";
}  // namespace tmx_property

constexpr int tmx_tile_columns = 20;
constexpr int tmx_object_columns = 16;
constexpr int tmx_object_firstgid = 201;

}  // namespace companion

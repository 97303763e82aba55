/*
 * Turns a map, its tile sprite file and an optional object sprite file into TMX and TSX text plus
 * the two indexed sheets those sets point at. map_to_tmx drives the work: it builds the tile set
 * and its sheet, then the object sheet before the object set, because the set's column count and
 * image size come from the sheet. It then builds the map document with its properties, tile set
 * references, one CSV cell layer and one object group. Cell values outside 1..paintable_tiles and
 * the number of object records have no TMX form, so they travel as map properties. Each helper
 * builds its own tinyxml2 document through start_document and returns it through printed.
 */
#include "companion/tmx_export.h"

#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "companion/map_picture.h"

namespace companion {
namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// Written as the version attribute of both tile sets and the map.
constexpr char tmx_version[] = "1.10";

// `properties` must already be a <properties> element; each call appends one int-typed <property>
// to it.
void add_int_property(XMLElement* properties, const char* name, int value) {
    XMLElement* property = properties->InsertNewChildElement("property");
    property->SetAttribute("name", name);
    property->SetAttribute("type", "int");
    property->SetAttribute("value", value);
}

// Returns a copy of the printer's buffer, since the printer is destroyed on return.
std::string printed(XMLDocument& document) {
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    return printer.CStr();
}

// The declaration is inserted first so that it comes before the root element; the root is returned
// so callers can set its attributes.
XMLElement* start_document(XMLDocument& document, const char* root) {
    document.InsertEndChild(document.NewDeclaration());
    XMLElement* element = document.NewElement(root);
    document.InsertEndChild(element);
    return element;
}

// The 16 x 16 default is the cell used when no object image has a size.
struct ObjectCell {
    int width = 16, height = 16;
};

// Grows width and height separately from 1 x 1, so images of 10 x 30 and 24 x 8 give a 24 x 30
// cell. Empty slots and zero-sized images are skipped, and when none is left the 16 x 16 default
// is returned.
ObjectCell object_cell(const formats::SpriteFile& objects) {
    ObjectCell cell{1, 1};
    bool any = false;
    for (const auto& slot : objects.slots)
        if (slot && slot->width > 0 && slot->height > 0) {
            cell.width = std::max<int>(cell.width, slot->width);
            cell.height = std::max<int>(cell.height, slot->height);
            any = true;
        }
    return any ? cell : ObjectCell{};
}

// The tilecount is paintable_tiles whatever number of tiles have images. Only tiles with a nonzero
// type get a <tile> entry. Its id is t - 1 because Tiled counts tile ids from 0 while map tiles
// count from 1.
std::string tiles_tsx(const formats::MapFile& map, const std::string& name, const std::string& png) {
    XMLDocument document;
    XMLElement* tileset = start_document(document, "tileset");
    tileset->SetAttribute("version", tmx_version);
    tileset->SetAttribute("name", name.c_str());
    tileset->SetAttribute("tilewidth", tile_size);
    tileset->SetAttribute("tileheight", tile_size);
    tileset->SetAttribute("tilecount", paintable_tiles);
    tileset->SetAttribute("columns", tmx_tile_columns);
    XMLElement* image = tileset->InsertNewChildElement("image");
    image->SetAttribute("source", png.c_str());
    image->SetAttribute("width", tmx_tile_columns * tile_size);
    image->SetAttribute("height", paintable_tiles / tmx_tile_columns * tile_size);
    // Types are indexed from 0, so tile t reads map.types[t - 1].
    for (int t = 1; t <= formats::tile_type_count; ++t) {
        if (map.types[t - 1] == 0) continue;
        XMLElement* tile = tileset->InsertNewChildElement("tile");
        tile->SetAttribute("id", t - 1);
        add_int_property(tile->InsertNewChildElement("properties"), tmx_property::tile_type,
                         map.types[t - 1]);
    }
    return printed(document);
}

// Tile t goes to column (t - 1) % 20 and row (t - 1) / 20 of the sheet; with 16-pixel tiles, tile
// 21 lands at x 0, y 16. Slots without an image leave their cell blank.
IndexedImage tiles_image(const formats::SpriteFile& tiles, const Palette8& palette) {
    IndexedImage image =
        blank_image(tmx_tile_columns * tile_size, paintable_tiles / tmx_tile_columns * tile_size);
    image.palette = palette;
    for (int t = 1; t <= paintable_tiles; ++t) {
        const formats::Image* tile = slot_image(tiles, t);
        if (!tile) continue;
        // Each tile keeps to its own 16 x 16 cell of the sheet.
        formats::Image cut;
        // An image larger than the cell is cropped to its top-left part so that it cannot spill
        // into the neighbouring tiles.
        cut.width = std::min<std::uint16_t>(tile->width, tile_size);
        cut.height = std::min<std::uint16_t>(tile->height, tile_size);
        cut.pixels.resize(std::size_t(cut.width) * cut.height);
        for (int y = 0; y < cut.height; ++y)
            for (int x = 0; x < cut.width; ++x) cut.pixels[std::size_t(y) * cut.width + x] = tile->at(x, y);
        put_image(image, cut, (t - 1) % tmx_tile_columns * tile_size, (t - 1) / tmx_tile_columns * tile_size,
                  false);
    }
    return image;
}

// The tilecount and columns are taken the same way objects_image lays out the sheet: at least one
// slot, and as many columns as whole cells fit across the sheet.
std::string objects_tsx(const formats::SpriteFile& objects, const ObjectCell& cell, const std::string& name,
                        const IndexedImage& sheet, const std::string& png) {
    XMLDocument document;
    XMLElement* tileset = start_document(document, "tileset");
    tileset->SetAttribute("version", tmx_version);
    tileset->SetAttribute("name", name.c_str());
    tileset->SetAttribute("tilewidth", cell.width);
    tileset->SetAttribute("tileheight", cell.height);
    tileset->SetAttribute("tilecount", static_cast<int>(std::max<std::size_t>(objects.slots.size(), 1)));
    tileset->SetAttribute("columns", sheet.width / cell.width);
    XMLElement* image = tileset->InsertNewChildElement("image");
    image->SetAttribute("source", png.c_str());
    image->SetAttribute("width", sheet.width);
    image->SetAttribute("height", sheet.height);
    return printed(document);
}

// Uses up to 16 columns and as many rows as needed; 40 slots give 16 columns and 3 rows. Slot k
// lands at column k % columns and row k / columns, and empty slots stay blank.
IndexedImage objects_image(const formats::SpriteFile& objects, const ObjectCell& cell,
                           const Palette8& palette) {
    const int count = std::max<int>(static_cast<int>(objects.slots.size()), 1);
    const int columns = std::min(count, tmx_object_columns);
    const int rows = (count + columns - 1) / columns;
    IndexedImage image = blank_image(columns * cell.width, rows * cell.height);
    image.palette = palette;
    image.transparent_index = 0;
    for (int k = 0; k < static_cast<int>(objects.slots.size()); ++k)
        if (objects.slots[k])
            put_image(image, *objects.slots[k], k % columns * cell.width, k / columns * cell.height, false);
    return image;
}

// The values of the cells that are no tile: the most frequent one for all, and
// the others one by one.
struct EmptyCells {
    // The value 0 and `any` false are kept when no cell is empty.
    int common = 0;
    std::string exceptions;
    // Tells a map whose most common empty value is 0 from a map with no empty cells at all.
    bool any = false;
};

// A cell is empty when it holds 0 or a value above paintable_tiles. The most frequent empty value
// becomes `common`; every other empty cell is listed in row-major order as a 1-based
// "column,row,value" triple, separated by spaces. With 500 cells of 0 and cell (3, 2) holding 250,
// common is 0 and exceptions is "3,2,250".
EmptyCells empty_cells(const formats::MapFile& map) {
    std::array<int, 256> counts{};
    for (std::uint8_t value : map.cells)
        if (value == 0 || value > paintable_tiles) ++counts[value];
    EmptyCells out;
    // The strict comparison keeps the lowest value when counts tie.
    for (int v = 0; v < 256; ++v)
        if (counts[v] > counts[out.common]) out.common = v;
    out.any = counts[out.common] > 0;
    for (int row = 1; row <= map.height; ++row)
        for (int column = 1; column <= map.width; ++column) {
            const int value = map.cell(column, row);
            if ((value == 0 || value > paintable_tiles) && value != out.common) {
                if (!out.exceptions.empty()) out.exceptions += ' ';
                out.exceptions +=
                    std::to_string(column) + "," + std::to_string(row) + "," + std::to_string(value);
            }
        }
    return out;
}

// Writes the cells row by row, each followed by a newline, with a comma after every cell but the
// last. Empty cells are written as 0, which Tiled reads as no tile. Their real values are carried
// by the empty-cell properties.
std::string csv_data(const formats::MapFile& map) {
    std::string text = "\n";
    text.reserve(std::size_t(map.width) * map.height * 4 + 2);
    for (int row = 1; row <= map.height; ++row) {
        for (int column = 1; column <= map.width; ++column) {
            const int value = map.cell(column, row);
            text += std::to_string(value >= 1 && value <= paintable_tiles ? value : 0);
            if (column < map.width || row < map.height) text += ',';
        }
        text += '\n';
    }
    return text;
}

}  // namespace

// The stem drops both the folder and the extension, so the four names are relative to the map's
// own folder.
TmxNames tmx_names_for(const std::string& tmx_path) {
    const std::string stem = std::filesystem::path(tmx_path).stem().string();
    return {stem + "_tiles.tsx", stem + "_tiles.png", stem + "_objects.tsx", stem + "_objects.png"};
}

TmxExport map_to_tmx(const formats::MapFile& map, const formats::SpriteFile& tiles,
                     const formats::SpriteFile* objects, const TmxNames& names) {
    TmxExport out;
    const auto stem_of = [](const std::string& file) { return std::filesystem::path(file).stem().string(); };
    out.tiles_tsx = tiles_tsx(map, stem_of(names.tiles_tsx), names.tiles_png);
    // Both sheets in the one palette the editor shows them in.
    const Palette8 palette = shown_palette(tiles, objects);
    out.tiles_image = tiles_image(tiles, palette);
    // Stays 16 x 16 without an object set; in that case it is never read, because objects are
    // drawn as tiles only when an object set exists.
    ObjectCell cell;
    if (objects) {
        cell = object_cell(*objects);
        out.objects_image = objects_image(*objects, cell, palette);
        out.objects_tsx =
            objects_tsx(*objects, cell, stem_of(names.objects_tsx), out.objects_image, names.objects_png);
    }

    XMLDocument document;
    XMLElement* root = start_document(document, "map");
    root->SetAttribute("version", tmx_version);
    root->SetAttribute("orientation", "orthogonal");
    root->SetAttribute("renderorder", "right-down");
    root->SetAttribute("width", map.width);
    root->SetAttribute("height", map.height);
    root->SetAttribute("tilewidth", tile_size);
    root->SetAttribute("tileheight", tile_size);
    root->SetAttribute("infinite", 0);
    // Ids 1 and 2 are taken by the cell layer and the object group written below.
    root->SetAttribute("nextlayerid", 3);

    XMLElement* properties = root->InsertNewChildElement("properties");
    add_int_property(properties, tmx_property::version, map.version);
    // Counts every record, including trailing unused ones, so that the import can rebuild a list
    // of the same length.
    add_int_property(properties, tmx_property::object_records, static_cast<int>(map.objects.size()));
    const EmptyCells empty = empty_cells(map);
    // Written only when some cell is empty; the exceptions are then written beside it.
    if (empty.any) add_int_property(properties, tmx_property::empty_value, empty.common);
    if (!empty.exceptions.empty()) {
        XMLElement* property = properties->InsertNewChildElement("property");
        property->SetAttribute("name", tmx_property::empty_cells);
        property->SetAttribute("value", empty.exceptions.c_str());
    }

    XMLElement* tileset = root->InsertNewChildElement("tileset");
    tileset->SetAttribute("firstgid", 1);
    tileset->SetAttribute("source", names.tiles_tsx.c_str());
    if (objects) {
        XMLElement* second = root->InsertNewChildElement("tileset");
        // Object image n becomes gid 200 + n, which comes after the tile set's gids.
        second->SetAttribute("firstgid", tmx_object_firstgid);
        second->SetAttribute("source", names.objects_tsx.c_str());
    }

    XMLElement* layer = root->InsertNewChildElement("layer");
    layer->SetAttribute("id", 1);
    layer->SetAttribute("name", "cells");
    layer->SetAttribute("width", map.width);
    layer->SetAttribute("height", map.height);
    XMLElement* data = layer->InsertNewChildElement("data");
    data->SetAttribute("encoding", "csv");
    data->SetText(csv_data(map).c_str());

    XMLElement* group = root->InsertNewChildElement("objectgroup");
    group->SetAttribute("id", 2);
    group->SetAttribute("name", "objects");
    // Tiled would sort the objects top-down; the editor draws them in record order.
    group->SetAttribute("draworder", "index");
    int next_id = 1;
    // Record k is given object id k + 1, so an object's id equals its record number. Records equal
    // to a default ObjectRecord are skipped, which leaves gaps in the ids.
    for (std::size_t k = 0; k < map.objects.size(); ++k) {
        const formats::ObjectRecord& record = map.objects[k];
        if (record == formats::ObjectRecord{}) continue;
        const int number = static_cast<int>(k) + 1;
        XMLElement* object = group->InsertNewChildElement("object");
        object->SetAttribute("id", number);
        next_id = number + 1;
        // A record becomes a tile object only when the object set holds an image for its image
        // number.
        const bool drawn = objects && record.image > 0 && slot_image(*objects, record.image);
        // World positions are 16-bit and signed, as the editor draws them.
        const int x = static_cast<std::int16_t>(record.world_x);
        const int y = static_cast<std::int16_t>(record.world_y);
        if (drawn) {
            // A tile object stands on its bottom-left corner.
            object->SetAttribute("gid", tmx_object_firstgid + record.image - 1);
            object->SetAttribute("x", x);
            object->SetAttribute("y", y + cell.height);
            object->SetAttribute("width", cell.width);
            object->SetAttribute("height", cell.height);
        } else {
            object->SetAttribute("x", x);
            object->SetAttribute("y", y);
            // A record whose image the set lacks becomes a 16 x 16 rectangle; a record with image
            // 0 gets no size at all.
            if (record.image > 0) {
                object->SetAttribute("width", tile_size);
                object->SetAttribute("height", tile_size);
            }
        }
        // An unused record still holding data comes along for the round trip,
        // but Tiled shows nothing for it.
        if (record.image == 0) object->SetAttribute("visible", 0);
        // These three properties let the import restore the record number, the image and the
        // enabled flag exactly.
        XMLElement* object_properties = object->InsertNewChildElement("properties");
        add_int_property(object_properties, tmx_property::record, number);
        add_int_property(object_properties, tmx_property::image, record.image);
        add_int_property(object_properties, tmx_property::enabled, record.enabled);
    }
    // Set after the loop, because it depends on the last object written.
    root->SetAttribute("nextobjectid", next_id);
    out.tmx = printed(document);
    return out;
}

}  // namespace companion

/*
 * Reads TMX text back into a map file, refusing anything the map layout cannot hold instead of
 * approximating it. map_from_tmx parses the text and checks the root. read_map_element then checks
 * the map's attributes and reads the tile sets, including external ones through read_external. It
 * collects the layers through any groups, then reads cells, tile types and objects in that order.
 * Every refusal is thrown as a Refusal from whatever depth it happens at and is caught only in
 * map_from_tmx, which turns it into a refused Result. External documents are held by shared_ptr in
 * Tileset and Template, so the elements read from them stay valid. Templates are cached by
 * normalized path for the length of one read.
 */
#include "companion/tmx_import.h"

#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "companion/tmx_export.h"
#include "companion/tmx_tile_data.h"

namespace companion {
namespace {

using Result = formats::ReadResult<formats::MapFile>;
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// A cell or object with any of these top four gid bits set is refused rather than stripped of
// them.
constexpr std::uint32_t flip_bits = 0xF0000000u;  // horizontal, vertical, diagonal, hexagonal turn
constexpr int tmx_tile_size = 16;

// A refusal travelling out of the nested readers to the one place that reports it.
struct Refusal {
    std::string reason;
};
// Throws; map_from_tmx is the only place that catches it.
[[noreturn]] void refuse(std::string reason) { throw Refusal{std::move(reason)}; }

std::string xml_error(const XMLDocument& document) {
    return std::string(document.ErrorName()) + " at line " + std::to_string(document.ErrorLineNum());
}

// A number as Tiled writes it; fractions are rounded unless `exact`, when they are refused.
std::optional<long long> whole_number(std::string_view text, bool exact = false) {
    std::string s(text);
    char* end = nullptr;
    // errno is cleared so that an overflow is detected from this strtod call alone.
    errno = 0;
    const double value = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || errno != 0 || !std::isfinite(value)) return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end != '\0') return std::nullopt;
    if (std::abs(value) > 1e15) return std::nullopt;
    if (exact && value != std::floor(value)) return std::nullopt;
    return std::llround(value);
}

// Refuses both a missing and an unreadable attribute; `what` names the element in the message.
long long number_attribute(const XMLElement* element, const char* name, const std::string& what) {
    const char* text = element->Attribute(name);
    if (!text) refuse(what + " has no " + name);
    const auto value = whole_number(text);
    if (!value) refuse(what + " " + name + " \"" + text + "\" is not a number");
    return *value;
}

// An absent attribute gives nullopt, but one that is present and unreadable is still refused.
std::optional<long long> optional_number(const XMLElement* element, const char* name,
                                         const std::string& what) {
    if (!element->Attribute(name)) return std::nullopt;
    return number_attribute(element, name, what);
}

// The value of the named property of an element, as text.
std::optional<std::string> property(const XMLElement* element, std::string_view name) {
    const XMLElement* properties = element ? element->FirstChildElement("properties") : nullptr;
    if (!properties) return std::nullopt;
    for (const XMLElement* p = properties->FirstChildElement("property"); p;
         p = p->NextSiblingElement("property")) {
        const char* key = p->Attribute("name");
        if (!key || name != key) continue;
        if (const char* value = p->Attribute("value")) return std::string(value);
        return std::string(p->GetText() ? p->GetText() : "");
    }
    return std::nullopt;
}

// A property's text as a whole number in low..high ("true" 1, "false" 0); a
// fraction is refused, never rounded.
std::optional<long long> number_value(const std::optional<std::string>& text, std::string_view name,
                                      const std::string& what, long long low, long long high) {
    if (!text) return std::nullopt;
    std::optional<long long> value;
    if (*text == "true")
        value = 1;
    else if (*text == "false")
        value = 0;
    else
        value = whole_number(*text, true);
    if (!value) refuse(what + " property " + std::string(name) + " \"" + *text + "\" is not a whole number");
    if (*value < low || *value > high)
        refuse(what + " property " + std::string(name) + " " + std::to_string(*value) + " is outside " +
               std::to_string(low) + ".." + std::to_string(high));
    return value;
}

std::optional<long long> number_property(const XMLElement* element, std::string_view name,
                                         const std::string& what, long long low, long long high) {
    return number_value(property(element, name), name, what, low, high);
}

// A decimal attribute that must be absent or zero (offsets, rotation).
void refuse_unless_zero(const XMLElement* element, const char* name, const std::string& what,
                        const std::string& reason) {
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text) return;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || value != 0) refuse(what + " " + reason + " (" + name + " " + text + ")");
}

struct Tileset {
    // Kept in 1..0x0FFFFFFF by read_tilesets, so it stays below the flip bits.
    std::uint32_t firstgid = 0;
    std::string name;
    std::string path;  // an external set's file, as a path from the map's folder
    int tile_height = 0;
    // Must outlive `element`, which points into this document for an external set.
    std::shared_ptr<XMLDocument> external;  // keeps an external set's elements alive
    // Points into the map's own document for an embedded set.
    const XMLElement* element = nullptr;    // the <tileset> with the tiles
};

// Sorts the sets by firstgid, so front() is the set with the lowest firstgid. read_cells and
// read_types treat that set as the map's tile set, and set_of relies on the order. An external
// set's path is normalized so that template_tile can compare it against a template's tile set.
std::vector<Tileset> read_tilesets(const XMLElement* map, const ExternalReader& read_external) {
    std::vector<Tileset> sets;
    for (const XMLElement* t = map->FirstChildElement("tileset"); t; t = t->NextSiblingElement("tileset")) {
        Tileset set;
        const long long firstgid = number_attribute(t, "firstgid", "a tile set");
        if (firstgid < 1 || firstgid > 0x0FFFFFFF)
            refuse("a tile set's firstgid " + std::to_string(firstgid) + " is out of range");
        set.firstgid = static_cast<std::uint32_t>(firstgid);
        set.element = t;
        if (const char* source = t->Attribute("source")) {
            set.name = source;
            set.path = std::filesystem::path(source).lexically_normal().string();
            const formats::ReadResult<std::string> text = read_external(source);
            if (!text) refuse("tile set " + set.name + " " + text.refusal);
            set.external = std::make_shared<XMLDocument>();
            if (set.external->Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS)
                refuse("tile set " + set.name + " is not well-formed XML: " + xml_error(*set.external));
            set.element = set.external->FirstChildElement("tileset");
            if (!set.element) refuse("tile set " + set.name + " has no <tileset>");
        } else {
            set.name =
                t->Attribute("name") ? t->Attribute("name") : "at firstgid " + std::to_string(firstgid);
        }
        set.tile_height =
            static_cast<int>(optional_number(set.element, "tileheight", "tile set " + set.name).value_or(0));
        sets.push_back(std::move(set));
    }
    std::sort(sets.begin(), sets.end(),
              [](const Tileset& a, const Tileset& b) { return a.firstgid < b.firstgid; });
    return sets;
}

// The set a gid belongs to: the one with the largest firstgid not above it.
const Tileset* set_of(const std::vector<Tileset>& sets, std::uint32_t gid) {
    const Tileset* found = nullptr;
    for (const Tileset& set : sets)
        if (set.firstgid <= gid) found = &set;
    return found;
}

// Expects exactly width × height gids, whether they are decoded from encoded data or read one
// <tile> element at a time.
std::vector<std::uint32_t> layer_gids(const XMLElement* layer, int width, int height) {
    const std::size_t count = std::size_t(width) * height;
    const XMLElement* data = layer->FirstChildElement("data");
    if (!data) refuse("the tile layer has no data");
    if (data->FirstChildElement("chunk")) refuse("the tile layer is in chunks, as an infinite map's");
    const char* encoding = data->Attribute("encoding");
    if (encoding) {
        const char* compression = data->Attribute("compression");
        auto gids = decode_tile_data(encoding, compression ? compression : "",
                                     data->GetText() ? data->GetText() : "", count);
        if (!gids) refuse(gids.refusal);
        return std::move(*gids);
    }
    // Without an encoding every cell is a <tile> element.
    std::vector<std::uint32_t> gids;
    for (const XMLElement* tile = data->FirstChildElement("tile"); tile;
         tile = tile->NextSiblingElement("tile")) {
        // A <tile> without a gid is an empty cell.
        const long long gid = optional_number(tile, "gid", "a tile").value_or(0);
        if (gid < 0 || gid > 0xFFFFFFFFll) refuse("the tile layer holds gid " + std::to_string(gid));
        gids.push_back(static_cast<std::uint32_t>(gid));
        // Stops once one gid past the expected count has been read, so an oversized layer is
        // refused without reading all of it.
        if (gids.size() > count) break;
    }
    if (gids.size() != count) refuse(wrong_cell_count(gids.size(), count));
    return gids;
}

std::string cell_name(int column, int row) {
    return "cell (" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

// The layers of the map in file order, read through groups as Tiled draws them.
struct ObjectLayer {
    const XMLElement* element = nullptr;
    bool hidden = false;  // the layer or a group around it is hidden
};
// Tile layers and object layers are each kept in file order, including those inside groups.
struct Layers {
    std::vector<const XMLElement*> tiles;
    std::vector<ObjectLayer> objects;
};

// For example: the object layer "props".
std::string layer_name(const XMLElement* element) {
    const std::string kind = std::string_view(element->Name()) == "group"         ? "the group"
                             : std::string_view(element->Name()) == "objectgroup" ? "the object layer"
                                                                                  : "the tile layer";
    const char* name = element->Attribute("name");
    return kind + (name ? " \"" + std::string(name) + "\"" : std::string());
}

// Bounds the recursion of collect_layers over nested groups.
constexpr int deepest_group = 64;

// Looks at the direct children of `parent`, skipping any element that is not a layer, object group
// or group. Offsets are refused on all three kinds, groups included. Hidden state passes down into
// groups but is recorded only for object layers.
void collect_layers(const XMLElement* parent, bool hidden, int depth, Layers& layers) {
    if (depth > deepest_group) refuse("has groups nested deeper than " + std::to_string(deepest_group));
    for (const XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string_view kind = e->Name();
        if (kind != "layer" && kind != "objectgroup" && kind != "group") continue;
        for (const char* offset : {"offsetx", "offsety"})
            refuse_unless_zero(e, offset, layer_name(e), "is offset; a map's layers lie on its cells");
        const bool inner_hidden = hidden || e->IntAttribute("visible", 1) == 0;
        if (kind == "layer")
            layers.tiles.push_back(e);
        else if (kind == "objectgroup")
            layers.objects.push_back({e, inner_hidden});
        else
            collect_layers(e, inner_hidden, depth + 1, layers);
    }
}

// Exactly one tile layer is allowed, and its size must equal the map's. Cells start as the
// empty_cell_value property, and gid 0 leaves them so. A nonzero gid must belong to the first set
// and map to an id below 200; the cell then holds id + 1. With firstgid 10, gid 14 gives id 4 and
// cell value 5.
void read_cells(formats::MapFile& map, const XMLElement* root, const std::vector<const XMLElement*>& layers,
                const std::vector<Tileset>& sets) {
    if (layers.empty()) refuse("has no tile layer");
    if (layers.size() > 1) refuse("has " + std::to_string(layers.size()) + " tile layers; a map holds one");
    const XMLElement* layer = layers.front();
    const long long lw = optional_number(layer, "width", "the tile layer").value_or(map.width);
    const long long lh = optional_number(layer, "height", "the tile layer").value_or(map.height);
    if (lw != map.width || lh != map.height)
        refuse("the tile layer is " + std::to_string(lw) + " x " + std::to_string(lh) + ", the map " +
               std::to_string(map.width) + " x " + std::to_string(map.height));
    const std::vector<std::uint32_t> gids = layer_gids(layer, map.width, map.height);

    const int empty_value =
        static_cast<int>(number_property(root, tmx_property::empty_value, "the map", 0, 255).value_or(0));
    // Null only when there are no sets; any nonzero gid is then refused by set_of before `first`
    // is used.
    const Tileset* first = sets.empty() ? nullptr : &sets.front();
    map.cells.assign(gids.size(), static_cast<std::uint8_t>(empty_value));
    // Records which cells gid 0 left empty, so the exceptions below never overwrite a painted
    // tile.
    std::vector<bool> empty(gids.size(), true);
    for (std::size_t i = 0; i < gids.size(); ++i) {
        const std::uint32_t gid = gids[i];
        if (gid == 0) continue;
        const int column = static_cast<int>(i % map.width) + 1, row = static_cast<int>(i / map.width) + 1;
        if (gid & flip_bits) refuse(cell_name(column, row) + " holds a flipped tile");
        const Tileset* set = set_of(sets, gid);
        if (!set)
            refuse(cell_name(column, row) + " holds gid " + std::to_string(gid) + ", which no tile set has");
        if (set != first)
            refuse(cell_name(column, row) + " holds a tile of tile set " + set->name +
                   ", not of the first tile set");
        const std::uint32_t id = gid - first->firstgid;
        if (id >= static_cast<std::uint32_t>(formats::tile_type_count))
            refuse(cell_name(column, row) + " holds tile id " + std::to_string(id) +
                   ", beyond the 200 tiles of the first tile set");
        map.cells[i] = static_cast<std::uint8_t>(id + 1);
        empty[i] = false;
    }

    // The values of the empty cells that are not the common one.
    if (const auto exceptions = property(root, tmx_property::empty_cells)) {
        std::istringstream in(*exceptions);
        std::string triple;
        while (in >> triple) {
            int column = 0, row = 0, value = 0;
            char tail = 0;
            // A trailing character makes sscanf return 4, so "3,2,250x" is refused, as is any
            // triple outside the map or outside 0..255.
            if (std::sscanf(triple.c_str(), "%d,%d,%d%c", &column, &row, &value, &tail) != 3 || column < 1 ||
                column > map.width || row < 1 || row > map.height || value < 0 || value > 255)
                refuse("the map property " + std::string(tmx_property::empty_cells) + " holds \"" + triple +
                       "\"");
            const std::size_t at = std::size_t(row - 1) * map.width + column - 1;
            if (empty[at]) map.cells[at] = static_cast<std::uint8_t>(value);
        }
    }
}

// Reads types only from the first set's <tile> entries. Tiles without a type property are skipped,
// even beyond tile 200. Types not listed keep the value the new map was made with.
void read_types(formats::MapFile& map, const std::vector<Tileset>& sets) {
    if (sets.empty()) return;
    const Tileset& first = sets.front();
    for (const XMLElement* tile = first.element->FirstChildElement("tile"); tile;
         tile = tile->NextSiblingElement("tile")) {
        const long long id = number_attribute(tile, "id", "a tile of tile set " + first.name);
        const std::string what = "tile " + std::to_string(id) + " of tile set " + first.name;
        const auto type = number_property(tile, tmx_property::tile_type, what, 0, 255);
        if (!type) continue;
        if (id < 0 || id >= formats::tile_type_count)
            refuse(what + " has a type but lies beyond the 200 tiles a map types");
        map.types[static_cast<std::size_t>(id)] = static_cast<std::uint8_t>(*type);
    }
}

// An object template (.tx): its <object> supplies whatever an object made
// from it leaves out, its <tileset> the set its gid counts in.
struct Template {
    std::string name;
    std::shared_ptr<XMLDocument> document;
    const XMLElement* object = nullptr;
    const XMLElement* tileset = nullptr;
    std::filesystem::path folder;          // the template's folder, from the map's
    // Filled by the first template_tile call, so later objects that use this template skip reading
    // its tile set.
    std::optional<long long> tile_height;  // its tile set's, once read
};

std::shared_ptr<XMLDocument> external_document(const std::string& source, const std::string& what,
                                               const ExternalReader& read_external) {
    const formats::ReadResult<std::string> text = read_external(source);
    if (!text) refuse(what + " " + text.refusal);
    auto document = std::make_shared<XMLDocument>();
    if (document->Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS)
        refuse(what + " is not well-formed XML: " + xml_error(*document));
    return document;
}

// Parses each template once per map read, keyed by its normalized path. A std::map keeps existing
// elements in place when more are inserted, so the returned reference can be held in an
// ObjectView.
Template& template_of(const std::string& source, std::map<std::string, Template>& templates,
                      const ExternalReader& read_external) {
    const std::string path = std::filesystem::path(source).lexically_normal().string();
    if (auto found = templates.find(path); found != templates.end()) return found->second;
    Template made;
    made.name = "template " + source;
    made.document = external_document(path, made.name, read_external);
    // When there is no <template>, `object` stays null and the refusal comes before `root` is used
    // again.
    const XMLElement* root = made.document->FirstChildElement("template");
    made.object = root ? root->FirstChildElement("object") : nullptr;
    if (!made.object) refuse(made.name + " has no <template> with an <object>");
    made.tileset = root->FirstChildElement("tileset");
    // The template's tile set source is resolved from this folder.
    made.folder = std::filesystem::path(path).parent_path();
    return templates.emplace(path, std::move(made)).first->second;
}

// An object as Tiled means it: its own attributes and properties, and for
// those it leaves out its template's.
struct ObjectView {
    const XMLElement* own = nullptr;
    Template* from = nullptr;

    // Returns `own` when there is no template, so callers always get an element.
    const XMLElement* source_of(const char* name) const {
        if (own->Attribute(name) || !from) return own;
        return from->object;
    }
    std::optional<long long> number(const char* name, const std::string& what) const {
        return optional_number(source_of(name), name, what);
    }
    std::optional<std::string> text_property(std::string_view name) const {
        if (auto value = property(own, name)) return value;
        return from ? property(from->object, name) : std::nullopt;
    }
    std::optional<long long> number_property(std::string_view name, const std::string& what, long long low,
                                             long long high) const {
        return number_value(text_property(name), name, what, low, high);
    }
};

// Allows 0..2^32-1, gid 0 included; a gid with a flip bit set is refused.
std::uint32_t object_gid(long long value, const std::string& what) {
    if (value < 0 || value > 0xFFFFFFFFll) refuse(what + " has gid " + std::to_string(value));
    const auto gid = static_cast<std::uint32_t>(value);
    if (gid & flip_bits) refuse(what + " is flipped");
    return gid;
}

// The image and the height of the tile a template's gid names, counted in the
// template's own tile set.
struct TemplateTile {
    long long image = 0;
    long long tile_height = 0;
};
// Counts the gid in the template's own tile set: with firstgid 201, gid 203 gives image 3. The
// tile height comes from the cache when present. Otherwise it comes from the set's tileheight, or
// 0 when that is absent, and is then cached.
TemplateTile template_tile(Template& from, std::uint32_t gid, const std::vector<Tileset>& sets,
                           const std::string& what, const ExternalReader& read_external) {
    if (!from.tileset) refuse(what + ": " + from.name + " shows a tile but names no tile set");
    const long long firstgid = number_attribute(from.tileset, "firstgid", from.name + "'s tile set");
    if (firstgid < 1 || gid < firstgid)
        refuse(what + ": " + from.name + " has gid " + std::to_string(gid) +
               " below its tile set's firstgid " + std::to_string(firstgid));
    TemplateTile tile{static_cast<long long>(gid) - firstgid + 1, 0};
    if (from.tile_height) {
        tile.tile_height = *from.tile_height;
        return tile;
    }
    const XMLElement* set = from.tileset;
    std::shared_ptr<XMLDocument> external;
    if (const char* source = from.tileset->Attribute("source")) {
        // A template's tile set source is resolved relative to the template's folder, not the
        // map's.
        const std::string path = (from.folder / source).lexically_normal().string();
        if (!sets.empty() && !sets.front().path.empty() && sets.front().path == path)
            refuse(what + " shows a tile of the map's tile set, not an object image");
        external = external_document(path, from.name + "'s tile set " + source, read_external);
        set = external->FirstChildElement("tileset");
        if (!set) refuse(from.name + "'s tile set " + std::string(source) + " has no <tileset>");
    }
    tile.tile_height = optional_number(set, "tileheight", from.name + "'s tile set").value_or(0);
    from.tile_height = tile.tile_height;
    return tile;
}

// First reads every object, in layer and file order, into `placed`. Objects with a record property
// take that slot, and a repeated number is refused. The rest fill the lowest free slots in file
// order. With one object at record 5, one without a number and object_records 8, the second goes
// to record 1, and the list has 8 records.
void read_objects(formats::MapFile& map, const XMLElement* root, const std::vector<ObjectLayer>& layers,
                  const std::vector<Tileset>& sets, const ExternalReader& read_external) {
    struct Placed {
        std::optional<int> record;
        formats::ObjectRecord value;
    };
    std::vector<Placed> placed;
    std::map<std::string, Template> templates;
    for (const ObjectLayer& layer : layers) {
        // Objects keep the file's order whatever the layer's draworder: the map
        // draws its records in record order.
        for (const XMLElement* o = layer.element->FirstChildElement("object"); o;
             o = o->NextSiblingElement("object")) {
            // The object's id when it has one, otherwise its 1-based position so far.
            const std::string what = "object " + (o->Attribute("id") ? std::string(o->Attribute("id"))
                                                                     : std::to_string(placed.size() + 1));
            ObjectView view{o, nullptr};
            if (const char* source = o->Attribute("template"))
                view.from = &template_of(source, templates, read_external);
            // Rotation, like the other attributes, may come from the template.
            refuse_unless_zero(view.source_of("rotation"), "rotation", what,
                               "is rotated; the map's objects stand upright");
            Placed p;
            // Must lie in 1..object_count.
            if (auto record = view.number_property(tmx_property::record, what, 1, formats::object_count))
                p.record = static_cast<int>(*record);
            // An image property takes priority over the image derived from a gid.
            std::optional<long long> image = view.number_property(tmx_property::image, what, 0, 0xFFFF);
            long long lift = 0;  // a tile object stands on its bottom-left corner
            if (o->Attribute("gid")) {
                const std::uint32_t gid = object_gid(*optional_number(o, "gid", what), what);
                const Tileset* set = gid ? set_of(sets, gid) : nullptr;
                if (gid && !set) refuse(what + " has gid " + std::to_string(gid) + ", which no tile set has");
                if (set && set == &sets.front())
                    refuse(what + " shows a tile of the map's tile set, not an object image");
                // An image number is 16 bits: a gid beyond them would wrap to another image.
                if (set && gid - set->firstgid >= 0xFFFF)
                    refuse(what + " has gid " + std::to_string(gid) +
                           ", beyond the 65535 images of tile set " + set->name);
                // With firstgid 201, gid 203 gives image 3, matching the export's gid 201 + image
                // - 1.
                if (set && !image) image = gid - set->firstgid + 1;
                // The lift is the object's height, then the template's, then the set's tile
                // height. Subtracting it turns Tiled's bottom y back into the top: y 124 with
                // height 24 gives 100.
                if (set) lift = view.number("height", what).value_or(set->tile_height);
            } else if (view.from && view.from->object->Attribute("gid")) {
                const std::uint32_t gid = object_gid(*optional_number(view.from->object, "gid", what), what);
                if (gid) {
                    const TemplateTile tile = template_tile(*view.from, gid, sets, what, read_external);
                    if (!image) image = tile.image;
                    lift = view.number("height", what).value_or(tile.tile_height);
                }
            }
            // Refused only when neither the property nor a gid gave a number; an image property of
            // 0 is kept.
            if (!image) refuse(what + " has no image number");
            const long long x = view.number("x", what).value_or(0);
            const long long y = view.number("y", what).value_or(0) - lift;
            // The range lets both signed and unsigned 16-bit values through. The casts keep the
            // low 16 bits, so x -1 is stored as 65535, which the export reads back as -1.
            for (const auto& [name, value] : {std::pair{"x", x}, std::pair{"y", y}})
                if (value < -32768 || value > 65535)
                    refuse(what + " " + name + " " + std::to_string(value) + " is outside -32768..65535");
            p.value.image = static_cast<std::uint16_t>(*image);
            p.value.world_x = static_cast<std::uint16_t>(x);
            p.value.world_y = static_cast<std::uint16_t>(y);
            // A hidden object comes in disabled, unless it says otherwise itself.
            const bool hidden = layer.hidden || o->IntAttribute("visible", 1) == 0;
            p.value.enabled = static_cast<std::uint8_t>(
                view.number_property(tmx_property::enabled, what, 0, 255).value_or(hidden ? 0 : 1));
            placed.push_back(p);
        }
    }
    // Checked after all layers are read, so the count covers every object layer.
    if (placed.size() > static_cast<std::size_t>(formats::object_count))
        refuse("has " + std::to_string(placed.size()) + " objects, more than 1000");

    std::vector<std::optional<formats::ObjectRecord>> records(formats::object_count);
    for (const Placed& p : placed) {
        if (!p.record) continue;
        auto& slot = records[std::size_t(*p.record - 1)];
        if (slot) refuse("two objects have record number " + std::to_string(*p.record));
        slot = p.value;
    }
    std::size_t free = 0;
    for (const Placed& p : placed) {
        if (p.record) continue;
        while (records[free]) ++free;  // fewer than 1000 objects: a free record exists
        records[free] = p.value;
    }
    // Starts from the property so trailing unused records round-trip. It grows to the highest
    // record in use.
    int count = static_cast<int>(
        number_property(root, tmx_property::object_records, "the map", 0, formats::object_count).value_or(0));
    for (int k = 0; k < formats::object_count; ++k)
        if (records[k]) count = std::max(count, k + 1);
    map.objects.assign(std::size_t(count), formats::ObjectRecord{});
    for (int k = 0; k < count; ++k)
        if (records[k]) map.objects[k] = *records[k];
}

// The old layout holds one byte for the width and for each image: a map
// beyond it is refused, never cut, unless it is to be written in the new one.
void check_old_layout(const formats::MapFile& map) {
    const std::string way_out = "; tmx2map --upgrade writes it as version 8973";
    const std::string old = "the map property " + std::string(tmx_property::version) + " says 8972, whose";
    if (map.width > 255)
        refuse(old + " layout holds at most 255 columns, not " + std::to_string(map.width) + way_out);
    // Records are checked in order, so the message names the first one above 255.
    for (std::size_t k = 0; k < map.objects.size(); ++k)
        if (map.objects[k].image > 255)
            refuse(old + " layout holds images up to 255, but record " + std::to_string(k + 1) +
                   " shows image " + std::to_string(map.objects[k].image) + way_out);
}

// Checks orientation, the infinite flag, 16 x 16 tiles, width 20..320 and height 10..200 before
// anything else is read. A missing version property means the current version. The tile sets are
// read before the layers because both cells and objects resolve gids through them.
formats::MapFile read_map_element(const XMLElement* root, const ExternalReader& read_external, bool upgrade) {
    formats::MapFile map;
    const char* orientation = root->Attribute("orientation");
    if (!orientation || std::string_view(orientation) != "orthogonal")
        refuse(std::string("orientation is ") + (orientation ? orientation : "missing") + ", not orthogonal");
    if (root->IntAttribute("infinite", 0) != 0) refuse("is an infinite map");
    const long long tw = number_attribute(root, "tilewidth", "the map");
    const long long th = number_attribute(root, "tileheight", "the map");
    if (tw != tmx_tile_size || th != tmx_tile_size)
        refuse("tiles are " + std::to_string(tw) + " x " + std::to_string(th) + ", not 16 x 16");
    const long long width = number_attribute(root, "width", "the map");
    const long long height = number_attribute(root, "height", "the map");
    if (width < formats::map_min_width || width > formats::map_max_width)
        refuse("width " + std::to_string(width) + " is outside 20..320");
    if (height < formats::map_min_height || height > formats::map_max_height)
        refuse("height " + std::to_string(height) + " is outside 10..200");
    map.width = static_cast<std::uint16_t>(width);
    map.height = static_cast<std::uint16_t>(height);
    const long long version = number_property(root, tmx_property::version, "the map", 0, 0xFFFF)
                                  .value_or(formats::map_version_current);
    if (version != formats::map_version_current && version != formats::map_version_old)
        refuse("the map property " + std::string(tmx_property::version) + " " + std::to_string(version) +
               " is not 8972 or 8973");
    map.version = static_cast<std::uint16_t>(version);

    const std::vector<Tileset> sets = read_tilesets(root, read_external);
    Layers layers;
    collect_layers(root, false, 0, layers);
    read_cells(map, root, layers.tiles, sets);
    read_types(map, sets);
    read_objects(map, root, layers.objects, sets, read_external);
    // With upgrade the version becomes current whatever the property said, so the old layout's
    // limits are not checked.
    if (upgrade)
        map.version = formats::map_version_current;
    else if (map.version == formats::map_version_old)
        check_old_layout(map);
    return map;
}

}  // namespace

// Malformed XML and a root other than <map> are refused here directly; every other refusal arrives
// as a thrown Refusal.
Result map_from_tmx(std::string_view text, const ExternalReader& read_external, bool upgrade) {
    XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return Result::refuse("is not well-formed XML: " + xml_error(document));
    const XMLElement* root = document.RootElement();
    if (!root || std::string_view(root->Name()) != "map")
        return Result::refuse("is not a TMX map: no <map> at its root");
    // Only Refusal is caught; any other exception passes out of this function.
    try {
        return Result::accept(read_map_element(root, read_external, upgrade));
    } catch (const Refusal& refusal) {
        return Result::refuse(refusal.reason);
    }
}

}  // namespace companion

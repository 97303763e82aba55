// Wang sets written and read with tinyxml2. The wangid lists eight places,
// top, top-right, right, bottom-right, bottom, bottom-left, left, top-left: a
// corner set uses the odd ones, an edge set the even ones.
#include "companion/wang_sets.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <tinyxml2.h>

#include "formats/refusal_text.h"

namespace companion {
namespace {

using formats::TerrainKind;
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// The wangid places of our four places: corners TL, TR, BR, BL; sides top, right, bottom, left.
constexpr std::array<int, 4> corner_places = {7, 1, 3, 5};
constexpr std::array<int, 4> edge_places = {0, 2, 4, 6};

// Corner sets map our places TL, TR, BR and BL to wangid places 7, 1, 3 and 5. Edge sets map top,
// right, bottom and left to 0, 2, 4 and 6.
const std::array<int, 4>& places_of(TerrainKind kind) {
    return kind == TerrainKind::corner ? corner_places : edge_places;
}

// Fifteen colours far apart, one per terrain.
constexpr const char* colours[formats::terrain_max_terrains] = {
    "#1f5fd0", "#e0c060", "#40a030", "#8b5a2b", "#d03030", "#30c0c0", "#a040c0", "#f08020",
    "#808080", "#202020", "#f0f0f0", "#c0f040", "#f060a0", "#4040f0", "#60f0a0"};

std::string printed(XMLDocument& document) {
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    return printer.CStr();
}

// Thrown anywhere inside read_set and caught only in terrains_from_tsx, which turns it into a
// single refusal.
struct Refused {
    std::string reason;
};

std::string set_named(const char* name) {
    return "Wang set \"" + formats::printable(name ? name : "") + "\"";
}

// Reads one <wangset> into a TerrainSet. The type must be corner or edge, colours must be named,
// distinct and at most terrain_max_terrains, and every colour needs a tile painted wholly in it.
formats::TerrainSet read_set(const XMLElement* wangset) {
    const char* name = wangset->Attribute("name");
    const std::string named = set_named(name);
    formats::TerrainSet set;
    set.name = name ? name : "";
    const char* type = wangset->Attribute("type");
    if (type == nullptr) throw Refused{named + " has no type (Tiled reads it as mixed)"};
    if (std::string(type) == "corner")
        set.kind = TerrainKind::corner;
    else if (std::string(type) == "edge")
        set.kind = TerrainKind::edge;
    else
        throw Refused{named + " is of type \"" + formats::printable(type) + "\", not corner or edge"};

    // Runs parallel to set.terrains: entry k holds colour k + 1's "tile" attribute, or -1 when it
    // has none.
    std::vector<int> colour_tiles;
    for (const XMLElement* c = wangset->FirstChildElement("wangcolor"); c;
         c = c->NextSiblingElement("wangcolor")) {
        const char* colour_name = c->Attribute("name");
        if (colour_name == nullptr || *colour_name == '\0')
            throw Refused{named + ": colour " + std::to_string(set.terrains.size() + 1) + " has no name"};
        for (const formats::Terrain& t : set.terrains)
            if (t.name == colour_name)
                throw Refused{named + ": colour \"" + formats::printable(colour_name) + "\" is named twice"};
        // The whole tile is left 0 here and set only after every wangtile has been read.
        set.terrains.push_back({colour_name, 0});
        colour_tiles.push_back(c->IntAttribute("tile", -1));
        // Checked after the push, so the first colour beyond the limit is the one refused.
        if (set.terrains.size() > std::size_t{formats::terrain_max_terrains})
            throw Refused{named + " has more than " + std::to_string(formats::terrain_max_terrains) +
                          " colours"};
    }
    if (set.terrains.empty()) throw Refused{named + " has no colours"};

    const auto& used = places_of(set.kind);
    for (const XMLElement* w = wangset->FirstChildElement("wangtile"); w;
         w = w->NextSiblingElement("wangtile")) {
        // A missing tileid reads as -1 and is refused as out of range.
        const int id = w->IntAttribute("tileid", -1);
        if (id < 0 || id >= formats::terrain_max_tile)
            throw Refused{named + ": tile id " + std::to_string(id) + " is beyond 0.." +
                          std::to_string(formats::terrain_max_tile - 1)};
        const char* wangid = w->Attribute("wangid");
        std::array<int, 8> ids{};
        // A missing wangid parses as empty and is refused at the first number. Numbers after the
        // eighth are ignored.
        std::istringstream in(wangid ? wangid : "");
        for (int k = 0; k < 8; ++k) {
            if (!(in >> ids[k]))
                throw Refused{named + ": tile id " + std::to_string(id) + " has no 8 wangid numbers"};
            // The comma after each of the first seven numbers is consumed. Blanks around them are
            // skipped by the stream.
            if (k < 7 && in.peek() == ',') in.get();
        }
        // Our tile numbers are tileid + 1, so tileid 0 becomes tile 1. with_wang_sets subtracts
        // the 1 again.
        formats::TerrainTile tile{id + 1, {}};
        for (int p = 0; p < 4; ++p) {
            // Tiled's colours are 1-based and stored here 0-based. For a corner set, wangid
            // "0,2,0,1,0,1,0,2" gives TL = 1, TR = 1, BR = 0 and BL = 0. Places the set does not
            // use are never checked.
            const int colour = ids[std::size_t(used[std::size_t(p)])];
            if (colour == 0)
                throw Refused{named + ": tile id " + std::to_string(id) + " has 0 at a place a " + type +
                              " set uses"};
            if (colour < 0 || colour > int(set.terrains.size()))
                throw Refused{named + ": tile id " + std::to_string(id) + " names colour " +
                              std::to_string(colour) + ", which the set has not"};
            tile.places[std::size_t(p)] = colour - 1;
        }
        set.tiles.push_back(tile);
    }

    // Each terrain's whole tile: the colour's own tile when it is whole, else the lowest whole one.
    for (std::size_t k = 0; k < set.terrains.size(); ++k) {
        const auto whole = [&](const formats::TerrainTile& t) {
            return std::all_of(t.places.begin(), t.places.end(), [&](int p) { return p == int(k); });
        };
        // Tile numbers start at 1, so 0 means no whole tile has been found yet.
        int best = 0;
        for (const formats::TerrainTile& t : set.tiles) {
            if (!whole(t)) continue;
            // A colour whose "tile" is 4 takes whole tile 5 at once. A colour with -1 compares
            // against 0, which never matches, so it gets the lowest whole tile.
            if (t.tile == colour_tiles[k] + 1) {
                best = t.tile;
                break;
            }
            if (best == 0 || t.tile < best) best = t.tile;
        }
        if (best == 0)
            throw Refused{named + ": colour \"" + formats::printable(set.terrains[k].name) +
                          "\" has no whole tile"};
        set.terrains[k].tile = best;
    }
    return set;
}

}  // namespace

// Parses the .tsx, appends a new <wangsets> child to its <tileset> holding one <wangset> per
// terrain set, and prints the whole document back.
formats::ReadResult<std::string> with_wang_sets(const std::string& tsx,
                                                const formats::TerrainFile& terrains) {
    using Result = formats::ReadResult<std::string>;
    XMLDocument document;
    if (document.Parse(tsx.data(), tsx.size()) != tinyxml2::XML_SUCCESS) return Result::refuse("is not XML");
    XMLElement* tileset = document.FirstChildElement("tileset");
    if (tileset == nullptr) return Result::refuse("has no <tileset>");
    XMLElement* wangsets = tileset->InsertNewChildElement("wangsets");
    for (const formats::TerrainSet& set : terrains.sets) {
        XMLElement* wangset = wangsets->InsertNewChildElement("wangset");
        wangset->SetAttribute("name", set.name.c_str());
        wangset->SetAttribute("type", formats::terrain_kind_name(set.kind));
        // -1 gives the set no representative tile.
        wangset->SetAttribute("tile", -1);
        for (std::size_t k = 0; k < set.terrains.size(); ++k) {
            XMLElement* colour = wangset->InsertNewChildElement("wangcolor");
            colour->SetAttribute("name", set.terrains[k].name.c_str());
            // Colours are picked by index, wrapping after fifteen.
            colour->SetAttribute("color", colours[k % formats::terrain_max_terrains]);
            colour->SetAttribute("tile", set.terrains[k].tile - 1);
            // Tiled's brush never places a tile of a colour whose probability is 0.
            colour->SetAttribute("probability", 1);
        }
        const auto& used = places_of(set.kind);
        for (const formats::TerrainTile& tile : set.tiles) {
            // Unused places stay 0. An edge tile with places {0, 0, 1, 1} is written as
            // "1,0,1,0,2,0,2,0".
            std::array<int, 8> ids{};
            for (int p = 0; p < 4; ++p)
                ids[std::size_t(used[std::size_t(p)])] = tile.places[std::size_t(p)] + 1;
            std::string wangid;
            for (int k = 0; k < 8; ++k) wangid += (k ? "," : "") + std::to_string(ids[std::size_t(k)]);
            XMLElement* element = wangset->InsertNewChildElement("wangtile");
            element->SetAttribute("tileid", tile.tile - 1);
            element->SetAttribute("wangid", wangid.c_str());
        }
    }
    return Result::accept(printed(document));
}

// Needs a <tileset> of 16 x 16 tiles with <wangsets> and without the old <terraintypes>. It reads
// up to terrain_max_sets sets, then applies terrain_file_problem to the whole file.
formats::ReadResult<formats::TerrainFile> terrains_from_tsx(const std::string& tsx) {
    using Result = formats::ReadResult<formats::TerrainFile>;
    XMLDocument document;
    if (document.Parse(tsx.data(), tsx.size()) != tinyxml2::XML_SUCCESS)
        return Result::refuse(std::string("is not XML: ") + document.ErrorStr());
    const XMLElement* tileset = document.FirstChildElement("tileset");
    if (tileset == nullptr) return Result::refuse("has no <tileset>");
    // A missing attribute reads as 0, giving the message "tiles of 0 x 0".
    const int width = tileset->IntAttribute("tilewidth"), height = tileset->IntAttribute("tileheight");
    if (width != 16 || height != 16)
        return Result::refuse("has tiles of " + std::to_string(width) + " x " + std::to_string(height) +
                              ", not 16 x 16");
    if (tileset->FirstChildElement("terraintypes") != nullptr)
        return Result::refuse("holds old <terraintypes>: re-save it in Tiled 1.5 or later");
    const XMLElement* wangsets = tileset->FirstChildElement("wangsets");
    if (wangsets == nullptr) return Result::refuse("has no Wang sets");
    formats::TerrainFile file;
    try {
        for (const XMLElement* w = wangsets->FirstChildElement("wangset"); w;
             w = w->NextSiblingElement("wangset")) {
            // Checked before reading, so exactly terrain_max_sets sets pass and one more is
            // refused.
            if (file.sets.size() == std::size_t{formats::terrain_max_sets})
                return Result::refuse("has more than " + std::to_string(formats::terrain_max_sets) +
                                      " Wang sets");
            file.sets.push_back(read_set(w));
        }
    } catch (const Refused& refused) {
        return Result::refuse(refused.reason);
    }
    if (std::string problem = formats::terrain_file_problem(file); !problem.empty())
        return Result::refuse(problem);
    return Result::accept(std::move(file));
}

}  // namespace companion

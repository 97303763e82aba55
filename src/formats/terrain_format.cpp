// Terrain files read through nlohmann-json: the JSON is taken apart field by
// field into plain records, every rule is checked before the value is handed
// on, and the writer puts one tile on a line so the file reads well in a diff.
#include "formats/terrain_format.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "formats/refusal_text.h"
#include "formats/size_limits.h"

namespace formats {
namespace {

using Json = nlohmann::json;

// The helpers below throw this with a readable reason, and read_terrains turns it into a refusal.
// It is not derived from the JSON library's exception type, so the catch of Json::exception there
// does not take it.
struct Failure {
    std::string reason;
};

// Line and column (both from 1) of a byte offset into the text.
std::string place_of(std::span<const std::uint8_t> bytes, std::size_t offset) {
    int line = 1, column = 1;
    for (std::size_t k = 0; k < offset && k < bytes.size(); ++k) {
        if (bytes[k] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string in_quotes(const std::string& name) { return "\"" + printable(name) + "\""; }

// A missing key throws Failure with where, the path the caller built, such as set "coast", terrain
// 2, so the refusal names the place of the missing key.
const Json& member(const Json& object, const char* key, const std::string& where) {
    const auto found = object.find(key);
    if (found == object.end()) throw Failure{where + " has no \"" + key + "\""};
    return *found;
}

std::string text_member(const Json& object, const char* key, const std::string& where) {
    const Json& value = member(object, key, where);
    if (!value.is_string()) throw Failure{where + ": \"" + key + "\" is not text"};
    return value.get<std::string>();
}

int number_member(const Json& object, const char* key, const std::string& where) {
    const Json& value = member(object, key, where);
    if (!value.is_number_integer()) throw Failure{where + ": \"" + key + "\" is not a whole number"};
    // Values are clamped to -2^30..2^30, so any whole number in the file fits an int and still
    // fails the later 1..200 range check. For example, 5000000000 becomes 1073741824. Unsigned
    // values are taken apart from signed ones because they may exceed what int64 holds.
    if (value.is_number_unsigned()) return int(std::min<std::uint64_t>(value.get<std::uint64_t>(), 1u << 30));
    return int(std::clamp<std::int64_t>(value.get<std::int64_t>(), -(1 << 30), 1 << 30));
}

const Json& list_member(const Json& object, const char* key, const std::string& where) {
    const Json& value = member(object, key, where);
    if (!value.is_array()) throw Failure{where + ": \"" + key + "\" is not a list"};
    return value;
}

void need_object(const Json& value, const std::string& where) {
    if (!value.is_object()) throw Failure{where + " is not an object"};
}

// Until its name is read the set is named by its position, as set 3; every later message names it
// by its name.
TerrainSet read_set(const Json& json, std::size_t index) {
    const std::string where = "set " + std::to_string(index + 1);
    need_object(json, where);
    TerrainSet set;
    set.name = text_member(json, "name", where);
    const std::string named = "set " + in_quotes(set.name);
    const std::string type = text_member(json, "type", named);
    if (type == "corner")
        set.kind = TerrainKind::corner;
    else if (type == "edge")
        set.kind = TerrainKind::edge;
    else
        throw Failure{named + ": type " + in_quotes(type) + " is not corner or edge"};

    const Json& terrains = list_member(json, "terrains", named);
    if (terrains.empty()) throw Failure{named + " has no terrains"};
    if (terrains.size() > std::size_t{terrain_max_terrains})
        throw Failure{named + " has " + std::to_string(terrains.size()) + " terrains, more than " +
                      std::to_string(terrain_max_terrains)};
    for (std::size_t k = 0; k < terrains.size(); ++k) {
        const std::string at = named + ", terrain " + std::to_string(k + 1);
        need_object(terrains[k], at);
        // Braced initialisation evaluates its elements left to right, so a missing name is
        // reported before a missing tile.
        Terrain terrain{text_member(terrains[k], "name", at), number_member(terrains[k], "tile", at)};
        // Duplicate names are refused as each terrain is added, because the tile entries below
        // look terrains up by name and would always find the first one.
        for (const Terrain& earlier : set.terrains)
            if (earlier.name == terrain.name)
                throw Failure{named + ": terrain " + in_quotes(terrain.name) + " is named twice"};
        set.terrains.push_back(std::move(terrain));
    }

    const Json& tiles = list_member(json, "tiles", named);
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        const std::string at = named + ", tile entry " + std::to_string(k + 1);
        need_object(tiles[k], at);
        TerrainTile tile;
        tile.tile = number_member(tiles[k], "tile", at);
        const Json& names = list_member(tiles[k], "terrains", at);
        // The count of four is checked before any name is looked up, so a list of three names
        // reports its count rather than a missing place.
        if (names.size() != 4)
            throw Failure{named + ": tile " + std::to_string(tile.tile) + " lists " +
                          std::to_string(names.size()) + " terrains, not four"};
        for (std::size_t p = 0; p < 4; ++p) {
            if (!names[p].is_string()) throw Failure{at + ": a terrain is not text"};
            const std::string name = names[p].get<std::string>();
            const auto found = std::find_if(set.terrains.begin(), set.terrains.end(),
                                            [&](const Terrain& t) { return t.name == name; });
            if (found == set.terrains.end())
                throw Failure{named + ": tile " + std::to_string(tile.tile) + " names " + in_quotes(name) +
                              ", not one of the set's terrains"};
            // The stored place is the index of the name in the set's terrain list, so the first
            // terrain, the background, is 0. write_terrains turns these indexes back into names.
            tile.places[p] = int(found - set.terrains.begin());
        }
        set.tiles.push_back(tile);
    }
    return set;
}

// Only the shape and the value types are checked here. Ranges, repeated tiles and whole-terrain
// tiles are left to terrain_file_problem, which read_terrains runs on the result.
TerrainFile read_file(const Json& json) {
    need_object(json, "the file");
    const Json& version = member(json, "version", "the file");
    // A version that is not a JSON integer, such as "1" or 1.0, is refused, and the message shows
    // it as dump writes it.
    if (!version.is_number_integer() || version.get<std::int64_t>() != terrain_file_version)
        throw Failure{"version " + version.dump() + " is not " + std::to_string(terrain_file_version)};
    const Json& sets = list_member(json, "sets", "the file");
    if (sets.empty()) throw Failure{"the file has no sets"};
    if (sets.size() > std::size_t{terrain_max_sets})
        throw Failure{"the file has " + std::to_string(sets.size()) + " sets, more than " +
                      std::to_string(terrain_max_sets)};
    TerrainFile file;
    // read_set is given the index only to name the set by its position in messages.
    for (std::size_t k = 0; k < sets.size(); ++k) file.sets.push_back(read_set(sets[k], k));
    return file;
}

// Repeats the terrain count and duplicate-name rules the reader keeps, because this also checks
// values built without the reader. It adds empty names, tile ranges and place indexes, in a fixed
// order, so the first broken rule is the one reported.
std::string set_problem(const TerrainSet& set) {
    const std::string named = "set " + in_quotes(set.name);
    if (set.terrains.empty()) return named + " has no terrains";
    if (set.terrains.size() > std::size_t{terrain_max_terrains})
        return named + " has " + std::to_string(set.terrains.size()) + " terrains, more than " +
               std::to_string(terrain_max_terrains);
    for (std::size_t k = 0; k < set.terrains.size(); ++k) {
        const Terrain& t = set.terrains[k];
        if (t.name.empty()) return named + ": terrain " + std::to_string(k + 1) + " has an empty name";
        for (std::size_t j = 0; j < k; ++j)
            if (set.terrains[j].name == t.name)
                return named + ": terrain " + in_quotes(t.name) + " is named twice";
        if (t.tile < 1 || t.tile > terrain_max_tile)
            return named + ": terrain " + in_quotes(t.name) + " has tile " + std::to_string(t.tile) +
                   ", outside 1.." + std::to_string(terrain_max_tile);
    }
    // Indexed by tile number 1..200 with index 0 unused, so a tile listed twice in one set is
    // found in a single pass.
    std::array<bool, terrain_max_tile + 1> seen{};
    for (const TerrainTile& tile : set.tiles) {
        if (tile.tile < 1 || tile.tile > terrain_max_tile)
            return named + ": tile " + std::to_string(tile.tile) + " is outside 1.." +
                   std::to_string(terrain_max_tile);
        if (seen[tile.tile]) return named + ": tile " + std::to_string(tile.tile) + " is listed twice";
        seen[tile.tile] = true;
        for (int place : tile.places)
            if (place < 0 || place >= int(set.terrains.size()))
                return named + ": tile " + std::to_string(tile.tile) + " names a terrain the set has not";
    }
    // Each terrain needs an entry for its own tile with its own index in all four places. For
    // terrain index 2 with tile 7, the entry {tile 7, places 2,2,2,2} satisfies it and {7, places
    // 2,2,2,0} does not.
    for (std::size_t k = 0; k < set.terrains.size(); ++k) {
        const Terrain& t = set.terrains[k];
        const bool whole = std::any_of(set.tiles.begin(), set.tiles.end(), [&](const TerrainTile& tile) {
            return tile.tile == t.tile &&
                   std::all_of(tile.places.begin(), tile.places.end(), [&](int p) { return p == int(k); });
        });
        if (!whole)
            return named + ": terrain " + in_quotes(t.name) + "'s tile " + std::to_string(t.tile) +
                   " is not listed with " + in_quotes(t.name) + " on all four";
    }
    return {};
}

}  // namespace

// Only a dot after the last slash or backslash starts an extension. "maps.v2/COAST" becomes
// "maps.v2/COAST.TER", while "COAST.SPR" becomes "COAST.TER".
std::string terrain_name_for(const std::string& sprite_name) {
    const std::size_t slash = sprite_name.find_last_of("/\\");
    const std::size_t dot = sprite_name.rfind('.');
    const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (has_extension ? sprite_name.substr(0, dot) : sprite_name) + ".TER";
}

const char* terrain_kind_name(TerrainKind kind) { return kind == TerrainKind::edge ? "edge" : "corner"; }

std::string terrain_file_problem(const TerrainFile& file) {
    if (file.sets.empty()) return "the file has no sets";
    if (file.sets.size() > std::size_t{terrain_max_sets})
        return "the file has " + std::to_string(file.sets.size()) + " sets, more than " +
               std::to_string(terrain_max_sets);
    for (std::size_t k = 0; k < file.sets.size(); ++k) {
        for (std::size_t j = 0; j < k; ++j)
            if (file.sets[j].name == file.sets[k].name)
                return "set " + in_quotes(file.sets[k].name) + " is named twice";
        if (std::string problem = set_problem(file.sets[k]); !problem.empty()) return problem;
    }
    return {};
}

ReadResult<TerrainFile> read_terrains(std::span<const std::uint8_t> bytes) {
    using Result = ReadResult<TerrainFile>;
    if (bytes.empty()) return Result::refuse("is empty, not a terrain file");
    // The size is checked before parsing, so a file over the limit is not handed to the JSON
    // parser here.
    if (bytes.size() > max_terrain_file_bytes)
        return Result::refuse("is " + std::to_string(bytes.size()) + " bytes, more than a terrain file's " +
                              std::to_string(max_terrain_file_bytes));
    Json json;
    try {
        json = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& e) {
        // The code steps back one byte from the parser's reported byte, keeping 0 at 0, before
        // turning it into a line and column.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        return Result::refuse("is not JSON at " + place_of(bytes, at));
    } catch (const Json::exception&) {
        // A number beyond what a double holds ("1E999").
        return Result::refuse("holds a number too large to read");
    }
    try {
        TerrainFile file = read_file(json);
        // A parsed file is accepted only when terrain_file_problem finds nothing, so it meets the
        // same rules as a value checked from elsewhere.
        if (std::string problem = terrain_file_problem(file); !problem.empty())
            return Result::refuse(problem);
        return Result::accept(std::move(file));
    } catch (const Failure& failure) {
        return Result::refuse(failure.reason);
    } catch (const Json::exception& e) {
        // A library exception raised while taking the value apart, outside the helpers' own type
        // checks, becomes a refusal carrying the library's text.
        return Result::refuse(std::string("cannot be read: ") + e.what());
    }
}

std::string write_terrains(const TerrainFile& file) {
    const auto text = [](const std::string& s) {
        // Names are written through the JSON library so quotes and control characters are escaped.
        // The replace handler substitutes bytes that are not valid UTF-8 instead of throwing.
        return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    // The text is built by hand rather than dumped whole, so each tile entry takes its own line
    // while the result stays JSON the reader parses.
    std::string out = "{\"version\": " + std::to_string(terrain_file_version) + ", \"sets\": [";
    for (std::size_t k = 0; k < file.sets.size(); ++k) {
        const TerrainSet& set = file.sets[k];
        out += k == 0 ? "\n" : ",\n";
        out += "  {\"name\": " + text(set.name) + ", \"type\": \"" + terrain_kind_name(set.kind) + "\",\n";
        out += "   \"terrains\": [";
        for (std::size_t t = 0; t < set.terrains.size(); ++t) {
            if (t > 0) out += ", ";
            out += "{\"name\": " + text(set.terrains[t].name) +
                   ", \"tile\": " + std::to_string(set.terrains[t].tile) + "}";
        }
        out += "],\n   \"tiles\": [";
        for (std::size_t t = 0; t < set.tiles.size(); ++t) {
            const TerrainTile& tile = set.tiles[t];
            out += t == 0 ? "\n" : ",\n";
            out += "    {\"tile\": " + std::to_string(tile.tile) + ", \"terrains\": [";
            for (int p = 0; p < 4; ++p) {
                if (p > 0) out += ", ";
                const int at = tile.places[p];
                // A place index outside the set's terrain list is written as an empty name.
                out += text(at >= 0 && at < int(set.terrains.size()) ? set.terrains[at].name : std::string());
            }
            out += "]}";
        }
        out += "]}";
    }
    // The closing of the sets list goes on its own line, and the text ends with a newline.
    out += "\n]}\n";
    return out;
}

}  // namespace formats

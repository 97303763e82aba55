#pragma once
// Hand-written TMX maps for the import tests: a 20 x 10 map with an embedded
// tile set carrying types, and pieces a case can swap.
#include <cstdint>
#include <string>
#include <vector>

struct HandTmx {
    std::string orientation = "orthogonal";
    int tile_width = 16, tile_height = 16;
    int width = 20, height = 10;
    std::string infinite = "0";
    std::string data;        // the whole <data> element; empty: CSV of hand_cells()
    std::string extra;       // more elements inside <map>, after the first layer
    std::string objects;     // the <object> elements of the one object layer
    bool object_set = true;  // a second tile set "things" from gid 201, of 32 x 24 tiles
    std::string group;       // the attributes of a <group> around the tile layer; empty: no group
    std::string object_layer = "id=\"2\" name=\"things\"";  // the object layer's attributes
    std::string properties;                                 // <property> elements of the map
};

// The cells the hand-written maps hold: gid (c * 7 + r * 3) % 201, 0 empty.
std::vector<std::uint32_t> hand_cells(int width, int height);
std::string hand_tmx(const HandTmx& map);
std::string csv_data(const std::vector<std::uint32_t>& gids);
std::string base64_data(const std::vector<std::uint32_t>& gids);
std::string zlib_data(const std::vector<std::uint32_t>& gids, const char* compression = "zlib");
std::string zstd_data(const std::vector<std::uint32_t>& gids);
// base64 of the bytes as they stand, in a <data> element with that compression.
std::string packed_data(const std::vector<std::uint8_t>& bytes, const char* compression);
std::vector<std::uint8_t> little_endian(const std::vector<std::uint32_t>& gids);
std::string object_xml(int id, const std::string& attributes, const std::string& properties = "");
std::string int_property(const std::string& name, long long value);

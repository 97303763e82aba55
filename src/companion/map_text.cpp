/*
 * Writes a map as text. map_to_csv gives one row of cell values per line. map_to_json assembles
 * JSON by hand so that each key, each row and each object sits on its own line, and it uses
 * nlohmann's ordered_json to produce each row, the tile types and each object with its keys in
 * insertion order.
 */
#include "companion/map_text.h"

#include <nlohmann/json.hpp>

namespace companion {

std::string map_to_csv(const formats::MapFile& map) {
    std::string text;
    // Reserves about four characters per cell to cut down reallocation while appending.
    text.reserve(std::size_t(map.width) * map.height * 4);
    for (int row = 1; row <= map.height; ++row) {
        for (int column = 1; column <= map.width; ++column) {
            if (column > 1) text += ',';
            text += std::to_string(map.cell(column, row));
        }
        text += '\n';
    }
    return text;
}

// One key a line, one row of cells and one object a line, so files compare line by line.
std::string map_to_json(const formats::MapFile& map) {
    using Json = nlohmann::ordered_json;
    std::string text = "{\n";
    text += "  \"width\": " + std::to_string(map.width) + ",\n";
    text += "  \"height\": " + std::to_string(map.height) + ",\n";
    text += "  \"version\": " + std::to_string(map.version) + ",\n";
    text += "  \"cells\": [\n";
    for (int row = 1; row <= map.height; ++row) {
        Json line = Json::array();
        for (int column = 1; column <= map.width; ++column) line.push_back(map.cell(column, row));
        text += "    " + line.dump() + (row < map.height ? ",\n" : "\n");
    }
    text += "  ],\n";
    text += "  \"tile_types\": " + Json(map.types).dump() + ",\n";
    std::vector<std::string> objects;
    for (std::size_t k = 0; k < map.objects.size(); ++k) {
        const formats::ObjectRecord& record = map.objects[k];
        // Unused records are left out, but "record" keeps the 1-based position among all records,
        // the same number draw_map prints.
        if (record.image == 0) continue;
        objects.push_back(Json{{"record", k + 1},
                               {"image", record.image},
                               {"enabled", record.enabled},
                               // World positions are 16-bit and signed, as the editor draws them.
                               {"x", static_cast<std::int16_t>(record.world_x)},
                               {"y", static_cast<std::int16_t>(record.world_y)}}
                              .dump());
    }
    text += "  \"objects\": [";
    for (std::size_t k = 0; k < objects.size(); ++k) text += (k ? ",\n    " : "\n    ") + objects[k];
    // With no objects in use, the array closes on the same line, as "objects": [].
    text += objects.empty() ? "]\n" : "\n  ]\n";
    return text + "}\n";
}

}  // namespace companion

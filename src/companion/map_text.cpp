#include "companion/map_text.h"

#include <nlohmann/json.hpp>

namespace companion {

std::string map_to_csv(const formats::MapFile& map) {
    std::string text;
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

std::string map_to_json(const formats::MapFile& map) {
    using Json = nlohmann::ordered_json;
    Json out;
    out["width"] = map.width;
    out["height"] = map.height;
    out["version"] = map.version;
    Json cells = Json::array();
    for (int row = 1; row <= map.height; ++row) {
        Json line = Json::array();
        for (int column = 1; column <= map.width; ++column) line.push_back(map.cell(column, row));
        cells.push_back(std::move(line));
    }
    out["cells"] = std::move(cells);
    out["tile_types"] = map.types;
    Json objects = Json::array();
    for (std::size_t k = 0; k < map.objects.size(); ++k) {
        const formats::ObjectRecord& record = map.objects[k];
        if (record.image == 0) continue;
        objects.push_back(Json{{"record", k + 1},
                               {"image", record.image},
                               {"enabled", record.enabled},
                               {"x", record.world_x},
                               {"y", record.world_y}});
    }
    out["objects"] = std::move(objects);
    return out.dump() + "\n";
}

}  // namespace companion

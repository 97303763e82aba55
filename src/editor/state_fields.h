#pragma once
// Reads EditorState fields by their names, for the headless runner's
// `expect state NAME V` ("mode", "tile_types[5]", "objects[3].image", ...).
#include <optional>
#include <string>
#include <string_view>

std::optional<std::string> state_field_text(std::string_view name);

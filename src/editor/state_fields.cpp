// EditorState fields by name, as text: numbers in decimal, strings as stored.
#include "editor/state_fields.h"

#include <charconv>
#include <functional>
#include <map>

#include "editor/editor_state.h"
#include "platform/memory.h"

namespace {

using Reader = std::function<std::string(const EditorState&)>;

// Unary plus turns a narrow integer field into int, so the value is printed as a decimal number.
// For example, mode 3 gives "3".
template <typename Number>
Reader number(Number EditorState::*field) {
    return [field](const EditorState& s) { return std::to_string(+(s.*field)); };
}

// The string is returned as stored, with no quoting.
Reader text(std::string EditorState::*field) {
    return [field](const EditorState& s) { return s.*field; };
}

// A null block reads "empty"; any other block reads as width x height, for example "16x16".
std::string block_text(BlockView block) {
    if (block == nullptr) {
        return "empty";
    }
    return std::to_string(block_width(block)) + "x" + std::to_string(block_height(block));
}

// The table is built once, on the first call. std::less<> lets find take a string_view without
// first building a std::string. "width" and "map.width" read the same field. The page entries test
// only whether a page is held, and free_memory ignores the state.
const std::map<std::string, Reader, std::less<>>& plain_fields() {
    static const std::map<std::string, Reader, std::less<>> fields = {
        {"width", [](const EditorState& s) { return std::to_string(s.map.width); }},
        {"height", [](const EditorState& s) { return std::to_string(s.map.height); }},
        {"map.width", [](const EditorState& s) { return std::to_string(s.map.width); }},
        {"map.height", [](const EditorState& s) { return std::to_string(s.map.height); }},
        {"object_sprite_count", number(&EditorState::object_sprite_count)},
        {"work_page", [](const EditorState& s) { return s.work_page ? "allocated" : "empty"; }},
        {"backdrop_page", [](const EditorState& s) { return s.backdrop_page ? "allocated" : "empty"; }},
        {"scratch_block", [](const EditorState& s) { return block_text(s.scratch_block); }},
        {"free_memory", [](const EditorState&) { return std::to_string(platform::free_memory()); }},
        {"mode", number(&EditorState::mode)},
        {"view_column", number(&EditorState::view_column)},
        {"view_row", number(&EditorState::view_row)},
        {"cursor_column", number(&EditorState::cursor_column)},
        {"cursor_row", number(&EditorState::cursor_row)},
        {"left_tile", number(&EditorState::left_tile)},
        {"right_tile", number(&EditorState::right_tile)},
        {"overview_x", number(&EditorState::overview_x)},
        {"overview_y", number(&EditorState::overview_y)},
        {"current_object_image", number(&EditorState::current_object_image)},
        {"current_object", number(&EditorState::current_object)},
        {"glow_level", number(&EditorState::glow_level)},
        {"pointer_cell_column", number(&EditorState::pointer_cell_column)},
        {"pointer_cell_row", number(&EditorState::pointer_cell_row)},
        {"highlight_cell_column", number(&EditorState::highlight_cell_column)},
        {"highlight_cell_row", number(&EditorState::highlight_cell_row)},
        {"object_mode", number(&EditorState::object_mode)},
        {"numbers_shown", number(&EditorState::numbers_shown)},
        {"grid_lock", number(&EditorState::grid_lock)},
        {"terrain_painting", number(&EditorState::terrain_painting)},
        {"xms_present", number(&EditorState::xms_present)},
        {"quit_requested", number(&EditorState::quit_requested)},
        {"mouse_present", number(&EditorState::mouse_present)},
        {"pointer_outside", number(&EditorState::pointer_outside)},
        {"mouse.x", [](const EditorState& s) { return std::to_string(s.mouse.x); }},
        {"mouse.y", [](const EditorState& s) { return std::to_string(s.mouse.y); }},
        {"mouse.buttons", [](const EditorState& s) { return std::to_string(s.mouse.buttons); }},
        {"last_key", number(&EditorState::last_key)},
        {"loop_delay", number(&EditorState::loop_delay)},
        {"map_file_name", text(&EditorState::map_file_name)},
        {"tile_file_name", text(&EditorState::tile_file_name)},
        {"object_file_name", text(&EditorState::object_file_name)},
        {"type_file_name", text(&EditorState::type_file_name)},
        {"map_mask", text(&EditorState::map_mask)},
        {"tile_mask", text(&EditorState::tile_mask)},
        {"object_mask", text(&EditorState::object_mask)},
        {"type_mask", text(&EditorState::type_mask)},
        {"start_directory", text(&EditorState::start_directory)},
        {"data_file_path", text(&EditorState::data_file_path)},
    };
    return fields;
}

// "name[N]rest": the table name, the index and what follows the bracket.
struct Indexed {
    // The three views point into the name given to split_index, so an Indexed must not outlive
    // that text.
    std::string_view table;
    int index = 0;
    std::string_view rest;
};

// Uses the first '[' and the first ']'. It refuses a name without both, with empty brackets, or
// with ']' before '['. Example: "tile_types[5]" has '[' at 10 and ']' at 12, so the digits are "5"
// and the rest is empty. from_chars must use up every character, so "[5x]" is refused. A minus
// sign parses, and the range checks later refuse it.
std::optional<Indexed> split_index(std::string_view name) {
    const auto open = name.find('[');
    const auto close = name.find(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open + 1) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(open + 1, close - open - 1);
    int index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return Indexed{name.substr(0, open), index, name.substr(close + 1)};
}

// The rest must be exactly one of four suffixes with its leading dot. A bare "objects[3]" gives no
// value.
std::optional<std::string> object_field(const ObjectRecord& record, std::string_view field) {
    if (field == ".enabled") return std::to_string(record.enabled);
    if (field == ".world_x") return std::to_string(record.world_x);
    if (field == ".world_y") return std::to_string(record.world_y);
    if (field == ".image") return std::to_string(record.image);
    return std::nullopt;
}

// Objects, tile types and sprite slots count from 1; tile colours and palette entries count from
// 0. Every table but objects refuses text after the bracket. An index outside its table's range
// gives no value rather than reading past the array.
std::optional<std::string> indexed_field(const EditorState& s, const Indexed& at) {
    const int n = at.index;
    if (at.table == "objects") {
        if (n < 1 || n > object_count) return std::nullopt;
        return object_field(s.objects[n - 1], at.rest);
    }
    if (!at.rest.empty()) {
        return std::nullopt;
    }
    if (at.table == "tile_types") {
        if (n < 1 || n > tile_type_count) return std::nullopt;
        return std::to_string(s.tile_types[n - 1]);
    }
    if (at.table == "tile_colours") {
        if (n < 0 || n > 255) return std::nullopt;
        return std::to_string(s.tile_colours[n]);
    }
    if (at.table == "palette") {
        if (n < 0 || n > 255) return std::nullopt;
        // Three bytes per entry: palette[2] reads bytes 6, 7 and 8 and gives them as "r g b".
        const std::uint8_t* rgb = &s.palette[3 * n];
        return std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " + std::to_string(rgb[2]);
    }
    if (at.table == "tile_sprites" || at.table == "object_sprites") {
        if (n < 1 || n > sprite_slots) return std::nullopt;
        const SpriteTable& table = at.table == "tile_sprites" ? s.tile_sprites : s.object_sprites;
        // The slot's block is reported the same way as scratch_block: "empty" or width x height.
        return block_text(table.slot(n));
    }
    return std::nullopt;
}

}  // namespace

// Plain names are looked up first, and a name reaches split_index only when it is not in the
// table. A name matching neither form gives no value.
std::optional<std::string> state_field_text(std::string_view name) {
    const EditorState& s = editor();
    const auto& fields = plain_fields();
    if (const auto found = fields.find(name); found != fields.end()) {
        return found->second(s);
    }
    if (const auto indexed = split_index(name)) {
        return indexed_field(s, *indexed);
    }
    return std::nullopt;
}

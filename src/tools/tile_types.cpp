// The bottom bar's type numbers: a click opens a field in place of one of them.
#include "tools/tile_types.h"

#include <string>

#include "editor/editor_state.h"
#include "editor/screen_areas.h"
#include "editor/undo_history.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/shapes.h"
#include "kit/text.h"
#include "kit/text_input.h"

namespace {

constexpr std::int16_t number_x = 130;
constexpr std::int16_t upper_number_y = 171;
constexpr std::int16_t lower_field_first_row = 179;
constexpr std::int16_t field_width = 25;  // three digits and a little more, cleared before typing
constexpr long largest_type = 200;
constexpr std::uint8_t field_colour = ui_mid_grey;
constexpr std::uint8_t cursor_colour = ui_light_grey;

}  // namespace

void edit_tile_type() {
    EditorState& e = editor();
    begin_step(undo_history(), e);
    mouse_hide();
    set_clip_to(whole_screen);

    const int field = e.mouse.y < lower_field_first_row ? 0 : 1;
    const int tile = field == 0 ? e.left_tile : e.right_tile;
    const auto y = static_cast<std::int16_t>(upper_number_y + 8 * field);

    set_colour(field_colour);
    fill_bar(number_x, y, number_x + field_width - 1, static_cast<std::int16_t>(y + 7));
    set_colour(cursor_colour);
    std::string typed;
    input_text(number_x, y, "###", typed);

    // A tile number outside the table has no type to change; it shows 0 as the bar does.
    const bool in_table = tile >= 1 && tile <= tile_type_count;
    long number = field_number(typed);
    if (number < 0) {
        number = 0;
    }
    if (in_table && number <= largest_type) {
        e.tile_types[tile - 1] = static_cast<std::uint8_t>(number);
    }
    const int shown = in_table ? e.tile_types[tile - 1] : 0;
    draw_text(number_x, y, std::to_string(shown) + "  ");

    set_clip_to(work_area);
    mouse_show();
    commit_step(undo_history(), e);
}

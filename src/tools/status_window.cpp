// The status window: heap and extended memory free, and the files in use.
#include "tools/status_window.h"

#include <string>

#include "editor/editor_state.h"
#include "kit/kept_area.h"
#include "kit/mouse.h"
#include "kit/text.h"
#include "platform/memory.h"
#include "tools/info_window.h"
#include "xms/xms.h"

namespace {

constexpr std::int16_t x1 = 10, y1 = 10, x2 = 200, y2 = 100;

// Free extended memory in bytes; a failed query falls back on the last good one.
std::uint32_t extended_free_bytes() {
    std::uint16_t largest_kb = 0;
    std::uint16_t total_kb = 0;
    if (xms_query_free(largest_kb, total_kb) != 0) {
        xms_last_free(largest_kb, total_kb);
    }
    return static_cast<std::uint32_t>(total_kb) * 1024u;
}

}  // namespace

void status_window() {
    EditorState& e = editor();
    mouse_hide();
    KeptArea kept(x1, y1, x2, y2);
    info_window::open(x1, y1, x2, y2);

    draw_text(54, 13, "STATUS WINDOW");
    draw_text(25, 30, "Base Free: " + std::to_string(platform::free_memory()));
    const std::string extended = e.xms_present == 1 ? std::to_string(extended_free_bytes()) : "0";
    draw_text(25, 39, "Extended : " + extended);
    draw_text(15, 55, "Tiles  : " + e.tile_file_name);
    draw_text(15, 64, "Map    : " + e.map_file_name);
    draw_text(15, 73, "Objects: " + e.object_file_name);
    draw_text(15, 82, "Types  : " + e.type_file_name);

    info_window::wait_for_close();
    kept.restore();
    mouse_show();
}

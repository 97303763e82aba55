/*
 * Builds the window title from the editor state and the saved snapshot, and hands it to the
 * platform backend only when it differs from the last one sent. Checks run at most once per
 * look_every_ms unless the caller forces one.
 */
#include "editor/window_title.h"

#include <cstdint>

#include "editor/editor_state.h"
#include "editor/saved_snapshot.h"
#include "platform/backend.h"

namespace {

constexpr std::uint64_t look_every_ms = 100;

std::string shown_name() {
    const EditorState& e = editor();
    if (!e.map_file_path.empty()) {
        const std::size_t slash = e.map_file_path.rfind('/');
        // A path such as "maps/LEVEL1.MAP" shows as "LEVEL1.MAP", and a path with no slash shows
        // whole.
        return slash == std::string::npos ? e.map_file_path : e.map_file_path.substr(slash + 1);
    }
    std::string name = e.map_file_name;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

}  // namespace

std::string window_title() {
    std::string title = "Tessellor \u2014 " + shown_name();
    if (model_changed_since_saved()) title += " *";
    if (editor().terrain_painting) title += " [terrain]";
    return title;
}

void show_window_title(bool now) {
    static std::string shown;
    static std::uint64_t looked_at = 0;
    static bool looked = false;
    static const platform::Backend* shown_on = nullptr;
    platform::Backend& window = platform::backend();
    if (&window != shown_on) {  // a new window starts with a title of its own
        shown_on = &window;
        shown.clear();
        looked = false;
    }
    const std::uint64_t now_ms = window.elapsed_ms();
    // With looked_at at 1000, a call at 1050 returns at once and a call at 1100 looks again.
    if (!now && looked && now_ms - looked_at < look_every_ms && now_ms >= looked_at) return;
    looked = true;
    looked_at = now_ms;
    const std::string title = window_title();
    // Comparing with the last title sent keeps set_title to real changes, even when a look is
    // forced.
    if (title == shown) return;
    shown = title;
    window.set_title(title);
}

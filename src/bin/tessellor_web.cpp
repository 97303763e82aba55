// The editor on a web page: the web backend under the same start-up as every
// run, and the few calls the page makes into the module (its screenshot, the
// unsaved-work check and keeping the work when the tab is hidden or closed).
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/startup.h"
#include "editor/editor_state.h"
#include "editor/saved_snapshot.h"
#include "files/map_file.h"
#include "platform/atomic_write.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/user_folders.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_frame.h"
#include "platform/web/web_page.h"

namespace {

bool running = false;
std::vector<std::uint8_t> screenshot_pixels;
int screenshot_width = 0, screenshot_height = 0;
// This visit's recovery files, one name for the whole visit so that every
// hiding of the page replaces the last copy.
std::string visit_recovery;

std::string recovery_base() {
    if (visit_recovery.empty())
        visit_recovery = platform::state_folder() + "/recovered-" + platform::local_timestamp();
    return visit_recovery;
}

}  // namespace

extern "C" {

// The display without the pointer as RGBA; its size in the two calls below.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* tess_web_screenshot() {
    platform::web::render_screenshot(screenshot_pixels, screenshot_width, screenshot_height);
    return screenshot_pixels.data();
}
EMSCRIPTEN_KEEPALIVE int tess_web_screenshot_width() { return screenshot_width; }
EMSCRIPTEN_KEEPALIVE int tess_web_screenshot_height() { return screenshot_height; }

// 1 while the editor runs with work no file holds.
EMSCRIPTEN_KEEPALIVE int tess_web_unsaved() { return running && model_changed_since_saved() ? 1 : 0; }

// The map's file name, for the page's one-click download.
EMSCRIPTEN_KEEPALIVE const char* tess_web_map_name() { return editor().map_file_name.c_str(); }

// Called by the page when it is hidden or closed, while the editor's loop
// sleeps: writes the map and types to this visit's recovery files (the page
// holds back their flush and starts the storage sync itself), or removes them
// when nothing is unsaved any more. Returns the map file's path, or "".
EMSCRIPTEN_KEEPALIVE const char* tess_web_keep_work() {
    static std::string kept;
    kept.clear();
    if (!running) return kept.c_str();
    const std::string base = recovery_base();
    if (!model_changed_since_saved()) {
        platform::remove_file(base + ".ZMP");
        platform::remove_file(base + ".TYP");
        return kept.c_str();
    }
    if (!platform::make_folders(platform::state_folder())) return kept.c_str();
    // Both files or neither; the one that could not be written is named.
    const std::vector<std::uint8_t> map = map_file_bytes(), types = type_file_bytes();
    const platform::PlannedFile files[] = {{base + ".ZMP", map}, {base + ".TYP", types}};
    if (const platform::WriteFailure failed = platform::write_files_atomically(files))
        std::fprintf(stderr, "tessellor: unsaved work not kept: %s %s\n", failed.path.c_str(),
                     failed.reason.c_str());
    else
        kept = base + ".ZMP";
    return kept.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    platform::PlatformSettings settings;
    settings.argument = argc > 1 ? argv[1] : "";
    for (int i = 2; i < argc; ++i) settings.later_arguments.emplace_back(argv[i]);
    static platform::web::WebBackend page;
    platform::set_backend(&page);
    platform::reset_platform(settings);
    running = true;
    int code = 0;
    try {
        run_editor();
    } catch (const platform::ProcessEnd& end) {
        code = end.code;
    }
    running = false;
    platform::web::show_ended(code);
    return code;
}

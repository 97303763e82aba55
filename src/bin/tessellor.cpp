// The editor in a window: the SDL backend under the same start-up as every run.
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>

#include "app/startup.h"
#include "platform/backend.h"
#include "platform/close_request.h"
#include "platform/display.h"
#include "platform/sdl/sdl_backend.h"

int main(int argc, char** argv) {
    // --scale=pixel|fit|aspect (or --scale pixel) belongs to the window; the editor never sees it.
    std::optional<platform::Scaling> scaling;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with("--scale=") && arg != "--scale") {
            argv[kept++] = argv[i];
            continue;
        }
        const std::string_view value = arg != "--scale" ? arg.substr(8) : i + 1 < argc ? argv[++i] : "";
        scaling = platform::scaling_from_name(value);
        if (!scaling) {
            std::fprintf(stderr, "tessellor: --scale takes pixel, fit or aspect\n");
            return 2;
        }
    }
    argc = kept;
    if (argc > 1 && print_usage_if_asked(argv[1])) return 0;
    platform::PlatformSettings settings;
    settings.argument = argc > 1 ? argv[1] : "";
    for (int i = 2; i < argc; ++i) settings.later_arguments.emplace_back(argv[i]);

    std::unique_ptr<platform::SdlBackend> window;
    try {
        window = std::make_unique<platform::SdlBackend>(scaling);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tessellor: %s\n", failure.what());
        return 1;
    }
    platform::set_backend(window.get());
    platform::reset_platform(settings);
    // Installed after the window's own, so a signal ends the run with the work kept.
    platform::end_on_termination_signals();
    int code = 0;
    try {
        run_editor();
    } catch (const platform::ProcessEnd& end) {
        code = end.code;
    }
    // Closing the window hands the display back.
    platform::set_backend(nullptr);
    window.reset();
    return code;
}

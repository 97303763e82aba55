#pragma once
// The window's settings kept between runs: a small text file in the user's
// configuration folder, one "name=value" a line.
#include <optional>
#include <string>

#include "platform/sdl/scaling.h"

namespace platform {

// The settings file: $XDG_CONFIG_HOME/tessellor/window.conf or ~/.config/tessellor/window.conf.
std::string window_settings_path();
// The scaling remembered in the file; none when there is no file or no readable value.
std::optional<Scaling> remembered_scaling(const std::string& path);
// Remembers the scaling, keeping the file's other lines; false when it cannot be written.
bool remember_scaling(const std::string& path, Scaling scaling);

}  // namespace platform

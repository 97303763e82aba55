#pragma once
// The folders of the user's account where a program keeps its own files, and
// the local time for names of files written there.
#include <string>
#include <string_view>

namespace platform {

// $XDG_STATE_HOME/tessellor, or ~/.local/state/tessellor when it is not set
// (an empty or relative value counts as not set); empty when neither is known.
std::string state_folder();
// $XDG_CONFIG_HOME/tessellor, or ~/.config/tessellor, by the same rules.
std::string config_folder();
// Creates the folder and the folders above it that are missing; true when it exists afterwards.
bool make_folders(std::string_view path);
// The local date and time as YYYYMMDD-HHMMSS.
std::string local_timestamp();
// True when something of that name exists (file or folder).
bool path_exists(std::string_view path);

}  // namespace platform

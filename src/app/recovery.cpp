#include "app/recovery.h"

#include <cstdio>

#include "editor/saved_snapshot.h"
#include "files/map_file.h"
#include "platform/user_folders.h"

namespace {

// A name not yet taken in the folder: the time, and a count after it when two
// exits fall in the same second.
std::string free_name(const std::string& folder) {
    const std::string stamp = folder + "/recovered-" + platform::local_timestamp();
    std::string name = stamp;
    for (int count = 2; platform::path_exists(name + ".ZMP") || platform::path_exists(name + ".TYP"); ++count)
        name = stamp + "-" + std::to_string(count);
    return name;
}

}  // namespace

std::string keep_unsaved_work() {
    if (!model_changed_since_saved()) return {};
    const std::string folder = platform::state_folder();
    if (folder.empty() || !platform::make_folders(folder)) {
        std::fprintf(stderr, "tessellor: unsaved work lost: no state folder to write it to\n");
        return {};
    }
    const std::string name = free_name(folder);
    if (!write_map_file(name + ".ZMP") || !write_type_file(name + ".TYP")) {
        std::fprintf(stderr, "tessellor: unsaved work lost: %s.ZMP could not be written\n", name.c_str());
        return {};
    }
    mark_map_saved();  // the recovery file holds it now
    std::printf("Unsaved work kept in %s.ZMP and %s.TYP\n", name.c_str(), name.c_str());
    std::fflush(stdout);
    return name + ".ZMP";
}

#include "app/recovery.h"

#include <cstdio>
#include <vector>

#include "editor/saved_snapshot.h"
#include "files/map_file.h"
#include "platform/atomic_write.h"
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
    // Both files or neither: the one that could not be written is named.
    const std::vector<std::uint8_t> map = map_file_bytes(), types = type_file_bytes();
    const platform::PlannedFile files[] = {{name + ".ZMP", map}, {name + ".TYP", types}};
    if (const platform::WriteFailure failed = platform::write_files_atomically(files)) {
        std::fprintf(stderr, "tessellor: unsaved work lost: %s %s\n", failed.path.c_str(),
                     failed.reason.c_str());
        return {};
    }
    mark_map_saved();  // the recovery file holds it now
    std::printf("Unsaved work kept in %s.ZMP and %s.TYP\n", name.c_str(), name.c_str());
    std::fflush(stdout);
    return name + ".ZMP";
}

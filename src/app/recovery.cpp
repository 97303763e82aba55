/*
 * Keeps unsaved work on exit as a map and type-file pair in the state folder, named by time, and
 * offers it back later. keep_unsaved_work writes the pair atomically and marks the model saved.
 * kept_maps lists the kept maps in the order of the time and count in their names. A "mentioned"
 * file records the kept maps already offered, so offer_kept_work asks about each one once, and
 * open_kept_work loads one without tying it to a file of the user's.
 */
#include "app/recovery.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "editor/editor_state.h"
#include "editor/saved_snapshot.h"
#include "files/load_save.h"
#include "files/map_file.h"
#include "platform/atomic_write.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/user_folders.h"

namespace {

constexpr char kept_prefix[] = "recovered-";
constexpr std::size_t stamp_length = 15;        // YYYYMMDD-HHMMSS
constexpr std::size_t mentioned_limit = 65536;  // bytes of the list read back
constexpr char mentioned_file[] = "mentioned";

// A name not yet taken in the folder: the time, and a count after it when two
// exits fall in the same second.
std::string free_name(const std::string& folder) {
    // The prefix and stamp let kept_maps find every kept map with one wildcard.
    const std::string stamp = folder + "/" + kept_prefix + platform::local_timestamp();
    std::string name = stamp;
    // A name is taken when either extension exists. With the stamp and stamp-2 both taken, the
    // loop returns stamp-3.
    for (int count = 2; platform::path_exists(name + ".ZMP") || platform::path_exists(name + ".TYP"); ++count)
        name = stamp + "-" + std::to_string(count);
    return name;
}

std::string base_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The order of two exits: the time in the name, then the count after it (none is 1).
std::pair<std::string, long> age_of(const std::string& name) {
    // A name shorter than the prefix gives an empty rest, because the start is clamped to the
    // size.
    const std::string rest = name.substr(std::min(name.size(), sizeof kept_prefix - 1));
    const std::string stamp = rest.substr(0, stamp_length);
    long count = 1;
    // A rest of the stamp followed by "-12.ZMP" gives a count of 12. The stamp followed directly
    // by ".ZMP" gives 1, so an unnumbered exit sorts before its "-2".
    if (rest.size() > stamp_length + 1 && rest[stamp_length] == '-') {
        count = 0;
        for (std::size_t i = stamp_length + 1; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i)
            count = std::min(count * 10 + (rest[i] - '0'), 1000000L);
    }
    return {stamp, count};
}

// The recovery maps of the state folder, oldest first, as whole paths.
std::vector<std::string> kept_maps() {
    std::vector<std::string> names;
    const std::string folder = platform::state_folder();
    if (folder.empty()) return names;
    // Only bare names come back; the folder is added after sorting, so age_of sees names that
    // start with the prefix.
    for (auto found = platform::find_first(folder + "/" + kept_prefix + "*.ZMP", platform::attribute_any);
         found; found = platform::find_next())
        if ((found->attribute & platform::attribute_directory) == 0) names.push_back(found->name);
    // Pairs compare by stamp first and then by count. Stamps of fixed-width digits compare as
    // strings in time order.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return age_of(a) < age_of(b); });
    for (std::string& name : names) name = folder + "/" + name;
    return names;
}

std::string mentioned_path() { return platform::state_folder() + "/" + mentioned_file; }

std::set<std::string> mentioned_names() {
    std::set<std::string> names;
    platform::FileHandle file = platform::open_file(mentioned_path());
    if (!file) return names;
    // At most mentioned_limit bytes are read, and the string shrinks to the count actually read;
    // lines beyond that are not seen.
    std::string text(mentioned_limit, '\0');
    text.resize(platform::read_bytes(file, text.data(), text.size()));
    platform::close_file(file);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Blank lines are skipped, and a last line without a newline still counts.
        if (end > start) names.insert(text.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

}  // namespace

std::string keep_unsaved_work() {
    // Nothing is written while the model matches what was last saved; the empty result means no
    // file was kept.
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
    // After this, model_changed_since_saved finds nothing new to keep.
    mark_map_saved();  // the recovery file holds it now
    std::printf("Unsaved work kept in %s.ZMP and %s.TYP\n", name.c_str(), name.c_str());
    std::fflush(stdout);
    return name + ".ZMP";
}

std::string newest_kept_work() {
    const std::vector<std::string> maps = kept_maps();
    // The last in age order is the newest.
    return maps.empty() ? std::string() : maps.back();
}

std::string unmentioned_kept_work() {
    const std::vector<std::string> maps = kept_maps();
    const std::set<std::string> mentioned = mentioned_names();
    // The walk runs newest first, so the newest kept map not yet offered is returned.
    for (auto map = maps.rbegin(); map != maps.rend(); ++map)
        if (mentioned.count(base_name(*map)) == 0) return *map;
    return {};
}

void mark_kept_work_mentioned() {
    const std::vector<std::string> maps = kept_maps();
    if (maps.empty()) return;
    std::string text;
    // The list is rebuilt from the maps present now, so the names of deleted maps drop out.
    for (const std::string& map : maps) text += base_name(map) + "\n";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (!platform::write_file_atomically(mentioned_path(), bytes))
        std::fprintf(stderr, "tessellor: %s could not be written\n", mentioned_path().c_str());
}

std::string kept_work_date(const std::string& path) {
    const std::string name = base_name(path);
    const std::string stamp = age_of(name).first;
    // A stamp of eight digits, a dash and six more characters becomes "YYYY-MM-DD HH:MM". Any
    // other name comes back whole instead of a date.
    const bool readable =
        stamp.size() == stamp_length && stamp[8] == '-' &&
        std::all_of(stamp.begin(), stamp.begin() + 8, [](char c) { return c >= '0' && c <= '9'; });
    if (!readable) return name;
    return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " +
           stamp.substr(9, 2) + ":" + stamp.substr(11, 2);
}

bool open_kept_work(const std::string& map_path) {
    EditorState& e = editor();
    // A map that loads records its path; one that is refused leaves none.
    const std::string before = e.map_file_path;
    e.map_file_path.clear();
    load_map_from(named_file(map_path));
    // An empty path after loading means the map was refused, so the earlier path is put back.
    if (e.map_file_path.empty()) {
        e.map_file_path = before;
        std::fprintf(stderr, "tessellor: kept work %s could not be read\n", map_path.c_str());
        return false;
    }
    // Paths from kept_maps end in ".ZMP", so dropping four characters finds the type file beside
    // the map.
    const std::string types_path = map_path.substr(0, map_path.size() - 4) + ".TYP";
    const bool has_types = platform::path_exists(types_path);
    // Without a type file, the map opens alone.
    if (has_types) load_types_from(named_file(types_path));
    // Kept work belongs to no file of the user's: a quick save asks where it goes.
    e.map_file_path.clear();
    e.type_file_path.clear();
    std::fprintf(stderr, "tessellor: opened the work kept in %s%s%s\n", map_path.c_str(),
                 has_types ? " and " : "", has_types ? types_path.c_str() : "");
    return true;
}

bool offer_kept_work() {
    const std::string kept = unmentioned_kept_work();
    if (kept.empty()) return false;
    const std::string message = "Unsaved work from " + kept_work_date(kept) + " was kept";
    const int answer = platform::backend().ask(message, {"Open", "Later"});
    // A negative answer returns before anything is marked, so the same work is offered again next
    // time.
    if (answer < 0) return false;
    std::fprintf(stderr, "tessellor: %s in %s (tessellor --recover opens it)\n", message.c_str(),
                 kept.c_str());
    // Both Open and Later mark every current kept map as mentioned.
    mark_kept_work_mentioned();
    // Open is the first button, answer 0.
    return answer == 0 && open_kept_work(kept);
}

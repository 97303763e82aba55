/*
 * Maps DOS-style file operations onto the host file system. Every name passes through host_form,
 * which drops a drive letter and turns backslashes into slashes, and then through resolve_name,
 * which walks the path part by part and, where a part does not exist as written, uses a
 * case-insensitive match from that folder. Files opened by create_file are recorded in
 * written_files so that close_file can flush and fsync them and report a failed save. Directory
 * search is stateful: find_first builds the whole sorted list of matches in the single shared
 * `search`, and find_next hands the entries out one at a time; a new find_first or reset_files
 * discards any search in progress.
 */
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/service_reset.h"

namespace platform {
namespace {

// The entries of the last find_first; `next` is the index of the entry find_next returns next.
struct Search {
    std::vector<FoundEntry> entries;
    std::size_t next = 0;
};

Search search;
std::set<std::FILE*> written_files;  // files opened for writing, synced on close

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only ASCII letters are folded, so other bytes must match exactly; different lengths never match.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// DOS separators become host ones and a drive letter is dropped: the host has one drive.
std::string host_form(std::string_view name) {
    // Only a letter followed by a colon counts as a drive: "C:\GAMES\X.ZMP" becomes
    // "/GAMES/X.ZMP", while "1:X" is kept as it stands.
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        name.remove_prefix(2);
    std::string result(name);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

std::string join(const std::string& folder, const std::string& name) {
    // An empty folder stands for the current one, so the name is used alone; a folder already
    // ending in '/' (the root "/") gets no second slash: join("/", "a") is "/a".
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool is_directory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Every name in a folder except "." and "..", or nothing when it cannot be read.
std::vector<std::string> folder_names(const std::string& folder) {
    std::vector<std::string> names;
    // An empty folder lists the current one.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// The name in `folder` that equals `name` without regard to case; of several,
// the first in byte order, so the choice never depends on the folder's order.
std::optional<std::string> case_match(const std::string& folder, const std::string& name, bool folders_only) {
    std::optional<std::string> best;
    for (const std::string& candidate : folder_names(folder)) {
        if (!same_ignoring_case(candidate, name)) continue;
        if (folders_only && !is_directory(join(folder, candidate))) continue;
        // Byte order puts capitals first, so of "Map.zmp" and "map.zmp" the former is chosen.
        if (!best || candidate < *best) best = candidate;
    }
    return best;
}

// Matching with backtracking to the last '*': on a mismatch the star takes one more character of
// the name and matching resumes just after it. For "*.zmp" and "a.zmp", '*' is first tried empty,
// '.' fails against 'a', the star takes "a", and ".zmp" then matches. '?' takes any single
// character, and stars left at the end of the mask match the empty rest.
bool glob_matches(std::string_view mask, std::string_view name) {
    std::size_t m = 0, n = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || lower(mask[m]) == lower(name[n]))) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == '*') {
            star = m++;
            resume = n;
        } else if (star != std::string_view::npos) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

// Long host names keep their extension and lose the middle: "averylongname.zmp" -> "averylo~.zmp".
std::string display_name(const std::string& name) {
    // 12 is the length of an 8.3 name. "averylongname.zmp" has 17 characters and the extension
    // ".zmp", so 12 - 4 - 1 = 7 characters are kept: "averylo~.zmp". An extension counts only when
    // it has one to three characters after a dot that is not the first character; otherwise the
    // first 11 characters and "~" are kept.
    constexpr std::size_t limit = 12;
    if (name.size() <= limit) return name;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && name.size() - dot >= 2 && name.size() - dot <= 4) {
        const std::string extension = name.substr(dot);
        return name.substr(0, limit - extension.size() - 1) + "~" + extension;
    }
    return name.substr(0, limit - 1) + "~";
}

// A file nobody may write to is read-only, whoever runs the program.
std::uint8_t attribute_of(const std::string& path) {
    struct stat info {};
    // A name that cannot be examined gets attribute 0 and is listed as a plain file.
    if (::stat(path.c_str(), &info) != 0) return 0;
    if (S_ISDIR(info.st_mode)) return attribute_directory;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) ? 0 : 0x01;
}

bool is_root(const std::string& folder) {
    std::error_code error;
    // canonical resolves links and "..", so "/tmp/.." counts as the root; a folder that cannot be
    // made canonical is treated as not the root.
    const auto canonical = std::filesystem::canonical(folder.empty() ? "." : folder, error);
    return !error && canonical == canonical.root_path();
}

}  // namespace

// Only the search is reset; written_files is left as it is.
void detail::reset_files() { search = Search{}; }

// The leading '/' of an absolute path is kept, and the empty parts that doubled or trailing
// slashes leave are dropped. A part other than the last must exist as a folder, and the last part
// must merely exist. When a part does not, a case-insensitive match in the same folder takes its
// place, and if there is none the part is kept as written, so a new file gets the name given. For
// example, "saves\Map.zmp" in a folder holding "Saves/map.ZMP" resolves to "Saves/map.ZMP".
std::string resolve_name(std::string_view name) {
    const std::string path = host_form(name);
    if (path.empty()) return path;
    std::string result = path.front() == '/' ? "/" : "";
    std::vector<std::string> parts;
    // `<=` lets the part after the last slash be taken; `start = end + 1` then passes the end and
    // the loop stops.
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const bool last = i + 1 == parts.size();
        std::string chosen = part;
        if (part != "." && part != "..") {
            const std::string exact = join(result, part);
            const bool fits = last ? exists(exact) : is_directory(exact);
            if (!fits) {
                if (auto match = case_match(result, part, !last)) chosen = *match;
            }
        }
        result = join(result, chosen);
    }
    // A trailing slash survives resolution: "saves/" gives "Saves/".
    if (path.size() > 1 && path.back() == '/' && result.back() != '/') result += '/';
    return result;
}

FileHandle open_file(std::string_view name) {
    const std::string path = resolve_name(name);
    struct stat info {};
    // Only regular files open, so a folder or a device name gives a null handle.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    return FileHandle{std::fopen(path.c_str(), "rb")};
}

FileHandle create_file(std::string_view name) {
    const std::string path = resolve_name(name);
    if (path.empty()) return {};
    // "wb" truncates; because resolve_name picked any existing case-insensitive match, that file
    // is the one overwritten.
    FileHandle handle{std::fopen(path.c_str(), "wb")};
    if (handle) written_files.insert(handle.file);
    return handle;
}

bool close_file(FileHandle& handle) {
    // A null handle reports failure; the handle is cleared before closing so that a second call
    // does nothing.
    if (!handle) return false;
    std::FILE* file = handle.file;
    handle.file = nullptr;
    bool ok = true;
    // Files opened for reading skip the sync; for every file the result of fclose still counts.
    if (written_files.erase(file) > 0) {
        // A write that failed earlier, or data that never reached the disk, is a failed save.
        ok = std::ferror(file) == 0 && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    }
    return std::fclose(file) == 0 && ok;
}

std::size_t read_bytes(FileHandle& handle, void* buffer, std::size_t count) {
    // A null buffer or a zero count returns 0 without touching the stream.
    if (!handle || buffer == nullptr || count == 0) return 0;
    return std::fread(buffer, 1, count, handle.file);
}

std::size_t write_bytes(FileHandle& handle, const void* buffer, std::size_t count) {
    if (!handle || buffer == nullptr || count == 0) return 0;
    return std::fwrite(buffer, 1, count, handle.file);
}

bool seek_file(FileHandle& handle, std::uint32_t position) {
    if (!handle) return false;
    // fseek may place the position beyond the end of the file.
    return std::fseek(handle.file, static_cast<long>(position), SEEK_SET) == 0;
}

std::uint32_t file_position(FileHandle& handle) {
    if (!handle) return 0;
    const long position = std::ftell(handle.file);
    // ftell's failure value of -1 is reported as position 0.
    return position < 0 ? 0 : static_cast<std::uint32_t>(position);
}

bool replace_file(std::string_view source, std::string_view target) {
    const std::string from = resolve_name(source);
    const std::string to = resolve_name(target);
    if (from.empty() || to.empty()) return false;
    // On POSIX hosts rename replaces an existing target in one step.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool remove_file(std::string_view name) {
    const std::string path = resolve_name(name);
    return !path.empty() && std::remove(path.c_str()) == 0;
}

bool mask_matches(std::string_view mask, std::string_view name) {
    // "README.*" matches "readme" only in the second step: the glob needs a dot that the name
    // lacks, so "README" is then matched alone. A name with a dot never gets this second chance.
    if (glob_matches(mask, name)) return true;
    // As on DOS, "NAME.*" and "NAME." also match a name without an extension.
    if (name.find('.') != std::string_view::npos) return false;
    if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*")
        return glob_matches(mask.substr(0, mask.size() - 2), name);
    if (!mask.empty() && mask.back() == '.') return glob_matches(mask.substr(0, mask.size() - 1), name);
    return false;
}

std::optional<FoundEntry> find_first(std::string_view mask, std::uint8_t attributes) {
    // Of the attribute bits only the directory bit is looked at; files are listed whatever their
    // attributes. A folder that does not exist leaves the search empty.
    search = Search{};
    const std::string path = host_form(mask);
    const std::size_t slash = path.rfind('/');
    std::string folder;
    std::string pattern = path;
    if (slash != std::string::npos) {
        folder = slash == 0 ? "/" : resolve_name(path.substr(0, slash));
        pattern = path.substr(slash + 1);
    }
    // An empty pattern, as from "saves\", lists everything; with mask_matches' rule "*.*" also
    // matches names without a dot.
    if (pattern.empty()) pattern = "*.*";
    const std::string listed = folder.empty() ? "." : folder;
    if (!is_directory(listed)) return std::nullopt;

    const bool folders_wanted = (attributes & attribute_directory) != 0;
    auto consider = [&](const std::string& name, std::uint8_t attribute) {
        if (!mask_matches(pattern, name)) return;
        if ((attribute & attribute_directory) && !folders_wanted) return;
        search.entries.push_back(FoundEntry{name, display_name(name), attribute});
    };
    // "." and ".." are offered first, subject to the mask and the directory bit, except at the
    // root, which has no parent.
    if (!is_root(listed)) {
        consider(".", attribute_directory);
        consider("..", attribute_directory);
    }
    std::vector<std::string> names = folder_names(listed);
    // Host folders keep no useful order; listing by name makes every run alike.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) consider(name, attribute_of(join(listed, name)));
    return find_next();
}

std::optional<FoundEntry> find_next() {
    // Once the list is used up, every further call returns nothing.
    if (search.next >= search.entries.size()) return std::nullopt;
    return search.entries[search.next++];
}

std::string get_directory() {
    std::error_code error;
    const auto path = std::filesystem::current_path(error);
    // Empty when the current folder cannot be determined.
    return error ? std::string() : path.string();
}

bool change_directory(std::string_view path) {
    const std::string resolved = resolve_name(path);
    // This changes the process's working folder, which every later relative name in this file is
    // taken from.
    return !resolved.empty() && ::chdir(resolved.c_str()) == 0;
}

// An empty name expands to the current folder; lexically_normal folds "." and ".." without
// touching the disk, and on error the resolved name is returned as it stands.
std::string expand_name(std::string_view name) {
    const std::string resolved = resolve_name(name);
    std::error_code error;
    const auto full = std::filesystem::absolute(resolved.empty() ? "." : resolved, error);
    return error ? resolved : full.lexically_normal().string();
}

}  // namespace platform

#include "platform/atomic_write.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/files.h"

namespace platform {
namespace {

constexpr int most_links_followed = 40;

// The file a chain of symbolic links ends at (the name itself when it is no
// link); the save replaces that file and the links stay links.
std::string final_target(std::string path) {
    for (int hop = 0; hop < most_links_followed; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) return path;
        link.resize(static_cast<std::size_t>(length));
        if (link.front() == '/') {
            path = link;
        } else {
            const std::size_t slash = path.rfind('/');
            path = slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
        }
    }
    return path;
}

// A file nobody may write to is read-only as on DOS, even for root, whom
// access() lets through.
bool may_replace(const std::string& path, const struct stat& info) {
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::access(path.c_str(), W_OK) == 0;
}

// The new file takes the old one's permissions, and its owner where the saver
// may give it (another user's file saved by its group becomes the saver's own).
bool keep_rights(int descriptor, const struct stat& old) {
    if (::fchown(descriptor, old.st_uid, old.st_gid) != 0 && ::geteuid() == 0) return false;
    return ::fchmod(descriptor, old.st_mode & 07777) == 0;
}

}  // namespace

bool write_file_atomically(std::string_view name, std::span<const std::uint8_t> bytes) {
    const std::string target = final_target(resolve_name(name));
    if (target.empty()) return false;
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && (!S_ISREG(old.st_mode) || !may_replace(target, old))) return false;

    const std::string temporary = target + ".$$$";
    FileHandle file = create_file(temporary);
    if (!file) return false;
    bool written = write_bytes(file, bytes.data(), bytes.size()) == bytes.size();
    if (replacing) written = written && keep_rights(::fileno(file.file), old);
    bool closed = close_file(file);
    if (written && closed && replace_file(temporary, target)) return true;
    remove_file(temporary);
    return false;
}

}  // namespace platform

#include "platform/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/bounded_read.h"

namespace platform {
namespace {

constexpr int most_links_followed = 40;
constexpr int most_name_attempts = 100;
// A temporary name of a long target name must still fit a folder entry.
constexpr std::size_t longest_kept_name = 200;

std::optional<std::uint64_t> next_fixed_number;

std::uint64_t draw_number() {
    if (next_fixed_number) return (*next_fixed_number)++;
    static std::mt19937_64 numbers{std::random_device{}() ^ (std::uint64_t(::getpid()) << 32)};
    return numbers();
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at (the name itself when it is no
// link); the write replaces that file and the links stay links.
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

// The new file takes the old one's permissions, and its owner where the writer
// may give it (another user's file saved by its group becomes the writer's own).
bool keep_rights(int descriptor, const struct stat& old) {
    struct stat made {};
    const bool same_owner =
        ::fstat(descriptor, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid;
    if (!same_owner && ::fchown(descriptor, old.st_uid, old.st_gid) != 0 && ::geteuid() == 0) return false;
    return ::fchmod(descriptor, old.st_mode & 07777) == 0;
}

// A new file gets what the user's umask allows, as any created file would.
bool new_file_rights(int descriptor) {
#ifdef __EMSCRIPTEN__
    // The browser's file system answers every umask query with 0777, which
    // would leave each new file read-only; its files belong to the page alone.
    const mode_t mask = 022;
#else
    const mode_t mask = ::umask(0);
    ::umask(mask);
#endif
    return ::fchmod(descriptor, 0666 & ~mask) == 0;
}

bool write_all(int descriptor, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

std::string failed_because(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

struct Output {
    const PlannedFile* planned = nullptr;
    std::string target;  // the file at the end of the links
    std::optional<struct stat> old;
    FileIdentity identity;
    std::string temporary;  // empty until made
};

// Why the output may not be written, before anything is written.
std::string refusal_of(Output& output) {
    const std::string& path = output.planned->path;
    if (path.empty() || path.back() == '/') return "is not a file name";
    output.target = final_target(path);
    struct stat info {};
    if (::stat(output.target.c_str(), &info) == 0) {
        if (std::string kind = not_a_file_reason(info.st_mode); !kind.empty()) return kind;
        if (!may_replace(output.target, info)) return "is read-only";
        output.old = info;
    } else if (errno != ENOENT) {
        return failed_because("cannot be written");
    }
    output.identity = identify_file(path);
    return {};
}

// Creates the temporary file exclusively: a name that exists in any form, a
// link planted there included, is passed over and another one drawn.
std::string write_temporary(Output& output) {
    int descriptor = -1;
    for (int attempt = 0; attempt < most_name_attempts && descriptor < 0; ++attempt) {
        output.temporary = temporary_name(output.target, draw_number());
        descriptor =
            ::open(output.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0 && errno != EEXIST) {
            output.temporary.clear();
            return failed_because("cannot be written");
        }
    }
    if (descriptor < 0) {
        output.temporary.clear();
        return "cannot be written: no free temporary name in its folder";
    }
    bool done = write_all(descriptor, output.planned->bytes);
    std::string reason = done ? std::string() : failed_because("cannot be written");
    if (done) {
        done = output.old ? keep_rights(descriptor, *output.old) : new_file_rights(descriptor);
        if (!done) reason = failed_because("cannot keep the file's permissions");
    }
    if (done && ::fsync(descriptor) != 0) {
        done = false;
        reason = failed_because("cannot be written");
    }
    if (::close(descriptor) != 0 && done) {
        done = false;
        reason = failed_because("cannot be written");
    }
    return reason;
}

void remove_temporaries(std::vector<Output>& outputs) {
    for (Output& output : outputs)
        if (!output.temporary.empty()) {
            ::unlink(output.temporary.c_str());
            output.temporary.clear();
        }
}

bool flush_folder(const std::string& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    // Some file systems cannot flush a folder; the rename is then as safe as they make it.
    const bool flushed = ::fsync(descriptor) == 0 || errno == EINVAL;
    ::close(descriptor);
    return flushed;
}

}  // namespace

std::string temporary_name(const std::string& target, std::uint64_t number) {
    char tag[24];
    std::snprintf(tag, sizeof tag, "%08llx", static_cast<unsigned long long>(number & 0xFFFFFFFFull));
    const std::string base = base_of(target);
    const std::string kept = base.size() > longest_kept_name ? "tessellor" : base;
    const std::string folder = target.find('/') == std::string::npos ? std::string() : folder_of(target);
    const std::string prefix = folder.empty() ? std::string() : (folder == "/" ? "/" : folder + "/");
    return prefix + kept + "." + tag + ".$$$";
}

FileIdentity identify_file(std::string_view path) {
    FileIdentity identity;
    const std::string name(path);
    struct stat info {};
    if (::stat(name.c_str(), &info) == 0) {
        identity.exists = true;
        identity.device = static_cast<std::uint64_t>(info.st_dev);
        identity.inode = static_cast<std::uint64_t>(info.st_ino);
    }
    const std::string target = final_target(name);
    const std::string folder = folder_of(target);
    char* real = ::realpath(folder.c_str(), nullptr);
    if (real != nullptr) {
        const std::string full(real);
        std::free(real);
        identity.resolved = (full == "/" ? full : full + "/") + base_of(target);
    } else {
        identity.resolved = target;
    }
    return identity;
}

bool same_file(const FileIdentity& a, const FileIdentity& b) {
    if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
    if (a.exists != b.exists) return false;
    return !a.resolved.empty() && a.resolved == b.resolved;
}

WriteFailure write_files_atomically(std::span<const PlannedFile> files) {
    std::vector<Output> outputs(files.size());
    for (std::size_t k = 0; k < files.size(); ++k) {
        outputs[k].planned = &files[k];
        if (std::string refused = refusal_of(outputs[k]); !refused.empty()) return {files[k].path, refused};
        for (std::size_t earlier = 0; earlier < k; ++earlier)
            if (same_file(outputs[earlier].identity, outputs[k].identity))
                return {files[k].path, "is the same file as the output " + files[earlier].path};
    }
    for (Output& output : outputs) {
        if (std::string failed = write_temporary(output); !failed.empty()) {
            remove_temporaries(outputs);
            return {output.planned->path, failed};
        }
    }
    for (Output& output : outputs) {
        if (::rename(output.temporary.c_str(), output.target.c_str()) != 0) {
            const std::string failed = failed_because("cannot be written");
            remove_temporaries(outputs);
            return {output.planned->path, failed};
        }
        output.temporary.clear();
    }
    for (const Output& output : outputs)
        if (!flush_folder(folder_of(output.target)))
            return {output.planned->path, failed_because("cannot be flushed to the disk")};
    return {};
}

bool write_file_atomically(std::string_view name, std::span<const std::uint8_t> bytes) {
    const PlannedFile file{std::string(name), bytes};
    return !write_files_atomically(std::span(&file, 1));
}

void detail::draw_temporary_numbers_from(std::uint64_t first) { next_fixed_number = first; }
void detail::draw_random_temporary_numbers() { next_fixed_number.reset(); }

}  // namespace platform

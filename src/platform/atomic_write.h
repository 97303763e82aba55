#pragma once
// The one way the programs write a file: every output is first written whole
// under a temporary name of its own beside its target, flushed to the disk,
// and only then renamed over the target, so a target is always either the old
// file or the complete new one.
//
// The target is exactly the path given (no matching of letter case here). A
// symbolic link is followed to the file it names, which is replaced while the
// link stays a link. A target that is no regular file (a folder, a device, a
// FIFO) is refused, and so is a read-only one, even for root; a replaced file
// keeps its permissions and, where the writer may give it, its owner.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PlannedFile {
    std::string path;
    std::span<const std::uint8_t> bytes;
};

// Why a write did not happen; empty `reason` when every file was written.
struct WriteFailure {
    std::string path;    // the output as it was named
    std::string reason;  // "is a folder, not a file", "cannot be written: No space left on device"
    explicit operator bool() const { return !reason.empty(); }
};

// Writes several files as one: every target is checked and every temporary is
// written and flushed before the first rename, so on a failure no target has
// changed and nothing new is left behind. Two outputs that are the same file
// are refused. The folders are flushed after the renames.
WriteFailure write_files_atomically(std::span<const PlannedFile> files);

// One file; false when anything failed, the old file then untouched.
bool write_file_atomically(std::string_view name, std::span<const std::uint8_t> bytes);

// Where a path's bytes live, for telling whether two names are one file:
// device and inode when the file exists (through its links), else the full
// path of the file a write would create.
struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0, inode = 0;
    std::string resolved;
};
FileIdentity identify_file(std::string_view path);
bool same_file(const FileIdentity& a, const FileIdentity& b);

// The temporary name tried as attempt `number` for a target; a fresh random
// number is drawn for every attempt, and a name that is taken (by anything,
// a planted link included) is never opened but passed over.
std::string temporary_name(const std::string& target, std::uint64_t number);

namespace detail {
// Tests make the numbers drawn for temporary names predictable: the attempts
// then use first, first + 1, ... (a fresh random source again after reset).
void draw_temporary_numbers_from(std::uint64_t first);
void draw_random_temporary_numbers();
}  // namespace detail

}  // namespace platform

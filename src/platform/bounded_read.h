#pragma once
// Reading a file whose size nobody promised: only a regular file is read (a
// folder, a device or a FIFO is refused at once, a FIFO never waited on), and
// never more than the caller's limit, however large the file claims to be.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct BoundedRead {
    std::vector<std::uint8_t> bytes;  // at most the limit
    bool longer = false;              // the file holds more than the limit
    std::string
        refusal;  // empty when read: "is a FIFO, not a file", "cannot be opened: No such file or directory"
    explicit operator bool() const { return refusal.empty(); }
};

// The first `limit` bytes of the regular file at `path` (links followed).
// `refuse_longer`: a file beyond the limit is refused unread, its size and
// the limit named, instead of read up to the limit.
BoundedRead read_file_bounded(std::string_view path, std::uint64_t limit, bool refuse_longer);

// "is a folder, not a file" and the like for a file-type mode of stat; empty
// for a regular file.
std::string not_a_file_reason(unsigned mode);

}  // namespace platform

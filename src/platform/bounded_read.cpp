/*
 * Reads a regular file into memory up to a caller's limit and refuses anything else with a reason
 * a person can read. read_file_bounded opens the path without blocking and checks the file's type
 * through fstat. When asked, it also checks the claimed size. It then reads in a loop whose buffer
 * grows in 64 KiB steps but never past the limit, and a one-byte probe afterwards tells whether
 * more remains. not_a_file_reason supplies the wording for each kind of file that is not regular,
 * and the refusal checks use it too.
 */
#include "platform/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

// The socket and catch-all cases matter because a path can name any kind of file.
std::string not_a_file_reason(unsigned mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}

BoundedRead read_file_bounded(std::string_view path, std::uint64_t limit, bool refuse_longer) {
    BoundedRead result;
    const std::string name(path);
    // Opened without waiting, so a FIFO with no writer is refused instead of hanging.
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        result.refusal = std::string("cannot be opened: ") + std::strerror(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        result.refusal = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.refusal = not_a_file_reason(info.st_mode);
    } else if (refuse_longer && static_cast<std::uint64_t>(info.st_size) > limit) {
        result.refusal = "is " + std::to_string(info.st_size) + " bytes, more than the " +
                         std::to_string(limit) + " bytes a file of its kind can hold";
    }
    if (!result.refusal.empty()) {
        ::close(descriptor);
        return result;
    }
    // The size only guides the buffer: a file that grows while read still stops at the limit.
    const std::uint64_t expected = std::min<std::uint64_t>(static_cast<std::uint64_t>(info.st_size), limit);
    result.bytes.resize(static_cast<std::size_t>(expected));
    std::uint64_t filled = 0;
    for (;;) {
        // The buffer grows only once full and still under the limit. Example: limit 100000 and
        // stat size 0 (a file still growing): expected is 0, so the buffer becomes 65536 and then
        // 100000, and the loop ends when filled reaches 100000.
        if (filled == result.bytes.size()) {
            if (filled >= limit) break;
            result.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit, filled + 65536)));
        }
        const ssize_t got = ::read(descriptor, result.bytes.data() + filled, result.bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result.refusal = std::string("cannot be read: ") + std::strerror(errno);
            break;
        }
        if (got == 0) break;
        filled += static_cast<std::uint64_t>(got);
    }
    result.bytes.resize(static_cast<std::size_t>(filled));
    // Only a read that reached the limit probes one byte further, and any byte found there sets
    // longer. With refuse_longer the size check has already passed, so this catches a file that
    // grew while it was read.
    if (result.refusal.empty() && filled >= limit) {
        std::uint8_t one = 0;
        ssize_t more = 0;
        do more = ::read(descriptor, &one, 1);
        while (more < 0 && errno == EINTR);
        result.longer = more > 0;
        if (result.longer && refuse_longer)
            result.refusal =
                "holds more than the " + std::to_string(limit) + " bytes a file of its kind can hold";
    }
    ::close(descriptor);
    // A refused read never hands back partial bytes.
    if (!result.refusal.empty()) result.bytes.clear();
    return result;
}

}  // namespace platform

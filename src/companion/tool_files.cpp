/*
 * Reads and writes whole files and returns a short reason, without the path, when that fails.
 * Reading collects the file in 64 KiB chunks. Writing goes to a sibling temporary file named with
 * the process id, renames it over the target, and removes the temporary file on any failure. The
 * text overload passes its characters on as bytes.
 */
#include "companion/tool_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace companion {

namespace fs = std::filesystem;

formats::ReadResult<std::vector<std::uint8_t>> read_whole_file(const std::string& path) {
    using Result = formats::ReadResult<std::vector<std::uint8_t>>;
    std::error_code error;
    // A folder is named as such instead of surfacing as an open or read error. A failed check only
    // falls through to fopen.
    if (fs::is_directory(path, error)) return Result::refuse("is a folder, not a file");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return Result::refuse(std::string("cannot be opened: ") + std::strerror(errno));
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    // fread returns 0 both at end of file and on error, so ferror tells the two apart.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return Result::refuse("cannot be read");
    return Result::accept(std::move(bytes));
}

std::string write_whole_file(const std::string& path, std::span<const std::uint8_t> bytes) {
    const fs::path target(path);
    fs::path temporary = target;
    // The process id keeps two processes that write the same target from sharing a temporary file.
    temporary += ".tmp-" + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return std::string("cannot be written: ") + std::strerror(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    // Built right after fclose, so errno still holds the cause of a failed write or close.
    std::string reason = std::string("cannot be written: ") + std::strerror(errno);
    std::error_code error;
    if (written && closed) {
        fs::rename(temporary, target, error);
        if (!error) return {};
        reason = "cannot be written: " + error.message();
    }
    // Reached on every failure. The error from the removal itself is not reported.
    fs::remove(temporary, error);
    return reason;
}

std::string write_whole_file(const std::string& path, std::string_view text) {
    return write_whole_file(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace companion

#pragma once
// DOS-style files over the host file system: names resolve without regard to
// letter case, directories are listed with DOS masks.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct FileHandle {
    std::FILE* file = nullptr;
    explicit operator bool() const { return file != nullptr; }
};

// Opens an existing file for reading: an exact match first, else a
// case-insensitive match in that folder.
FileHandle open_file(std::string_view name);
// Creates or truncates a file for writing; a case-insensitive match that
// already exists is overwritten under its own name.
FileHandle create_file(std::string_view name);
// Closes; for written files, reports whether everything reached the disk.
bool close_file(FileHandle& handle);
std::size_t read_bytes(FileHandle& handle, void* buffer, std::size_t count);
std::size_t write_bytes(FileHandle& handle, const void* buffer, std::size_t count);
bool seek_file(FileHandle& handle, std::uint32_t position);
std::uint32_t file_position(FileHandle& handle);

// The host path a DOS name resolves to (case-insensitive match if any).
std::string resolve_name(std::string_view name);
// Replaces `target` by `source` in one step (both in the same folder).
bool replace_file(std::string_view source, std::string_view target);
bool remove_file(std::string_view name);

// Directory search.
constexpr std::uint8_t attribute_directory = 0x10;
constexpr std::uint8_t attribute_any = 0x3F;
struct FoundEntry {
    std::string name;        // the full host name (may exceed 12 characters)
    std::string short_name;  // at most 12 characters, for display
    std::uint8_t attribute = 0;
};
std::optional<FoundEntry> find_first(std::string_view mask, std::uint8_t attributes);
std::optional<FoundEntry> find_next();
// DOS mask matching: '*' and '?', without regard to case.
bool mask_matches(std::string_view mask, std::string_view name);

std::string get_directory();
bool change_directory(std::string_view path);
std::string expand_name(std::string_view name);

}  // namespace platform

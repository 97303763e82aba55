#pragma once
// A folder of a test's own under the system's temporary folder, empty at the
// start and removed with everything in it at the end, locked files included.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TempFolder {
public:
    // A new folder with a name of its own, starting with `prefix`.
    explicit TempFolder(std::string_view prefix = "tess");
    // This very folder, emptied first (for runs whose output shows the path).
    static TempFolder at(const std::filesystem::path& fixed);
    ~TempFolder();
    TempFolder(TempFolder&& other) noexcept;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    TempFolder& operator=(TempFolder&&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Writes the bytes into a file of the folder; returns its full name.
    std::string write(const std::string& name, std::string_view bytes) const;
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    // The whole content of a file of the folder; empty when it cannot be read.
    std::string read(const std::string& name) const;

private:
    struct Fixed {};
    TempFolder(Fixed, std::filesystem::path fixed);
    std::filesystem::path path_;
};

// The process's current directory moved into a folder while the guard lives.
class EnteredFolder {
public:
    explicit EnteredFolder(const std::filesystem::path& folder);
    ~EnteredFolder();
    EnteredFolder(const EnteredFolder&) = delete;
    EnteredFolder& operator=(const EnteredFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// The whole content of any file; empty when it cannot be read.
std::string file_bytes(const std::filesystem::path& file);

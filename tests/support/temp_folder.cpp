/*
 * Creates, fills and removes test folders under the system's temporary folder, and moves the
 * current directory while a guard lives. A folder made from a prefix gets a unique name from
 * mkdtemp; a fixed folder is wiped and made again. Before removing the tree, the destructor adds
 * full owner permissions to the folder and to each entry it can reach. A moved-from folder holds
 * an empty path, so only the new owner removes the folder.
 */
#include "support/temp_folder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

TempFolder::TempFolder(std::string_view prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in the string itself, so the pattern must be a writable string,
    // and that string becomes the path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a folder like " + pattern);
    path_ = pattern;
}

TempFolder::TempFolder(Fixed, fs::path fixed) : path_(std::move(fixed)) {
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempFolder TempFolder::at(const fs::path& fixed) { return TempFolder(Fixed{}, fixed); }

TempFolder::TempFolder(TempFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    // Files and folders a test locked are opened up again, so everything goes.
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    std::error_code walk;
    // The walk stops at its first error instead of throwing, and only the entries reached so far
    // are opened up. remove_all then runs whatever the walk did.
    for (fs::recursive_directory_iterator it(path_, walk), end; !walk && it != end; it.increment(walk))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string TempFolder::write(const std::string& name, std::string_view bytes) const {
    const fs::path file = path_ / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
}

std::string TempFolder::write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    return write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string TempFolder::read(const std::string& name) const { return file_bytes(path_ / name); }

EnteredFolder::EnteredFolder(const fs::path& folder) {
    // A current directory removed by an earlier test is no place to return to.
    std::error_code gone;
    previous_ = fs::current_path(gone);
    // When the current directory no longer exists, the guard returns to the temporary folder
    // instead.
    if (gone) previous_ = fs::temp_directory_path();
    fs::current_path(folder);
}

EnteredFolder::~EnteredFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

std::string file_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#pragma once
// Outputs nobody should be able to destroy through our programs, planted in a
// test's own folder: a device node, a FIFO, a folder, a read-only file, a link
// to a file, and links planted at the names the writer will try for its
// temporary file. Each case plants itself at the output's name and checks
// afterwards that what was there is as it was (or, for a link, that the link
// is still a link and only the file it names was replaced).
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/atomic_write.h"

namespace hostile {

namespace fs = std::filesystem;

inline std::string content_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void put_file(const fs::path& path, const std::string& text, fs::perms mode) {
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, mode);
}

inline std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

inline bool is_kind(const fs::path& path, unsigned kind) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

constexpr const char* old_text = "the user's own file";
constexpr auto read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// The numbers the writer draws for its temporary names in the planted case.
constexpr std::uint64_t planted_first = 0x5eed0000;
constexpr int planted_count = 8;

struct Output {
    const char* name;
    // Plants the case at `out`; false when it cannot be made here (the
    // message then says why and the case is skipped).
    std::function<bool(const fs::path& out)> plant;
    // Checks that nothing the user had was destroyed.
    std::function<void(const fs::path& out)> check;
    // A part of the refusal; empty when the write is rightly done (links).
    const char* reason;
};

// The names the writer tries first for `out` once planted_case() has fixed its numbers.
inline std::vector<fs::path> planted_names(const fs::path& out) {
    std::vector<fs::path> names;
    for (int k = 0; k < planted_count; ++k)
        names.emplace_back(platform::temporary_name(out.string(), planted_first + k));
    // And the fixed names earlier writers used.
    names.emplace_back(out.string() + ".$$$");
    names.emplace_back(out.string() + ".tmp-" + std::to_string(::getpid()));
    return names;
}

inline std::vector<Output> outputs() {
    return {
        {"device node",
         [](const fs::path& out) {
             // The null device's numbers, made in the test's folder: never /dev/null itself.
             if (::geteuid() != 0) {
                 std::printf("[  SKIPPED ] device node: mknod needs root\n");
                 return false;
             }
             return ::mknod(out.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         },
         [](const fs::path& out) { EXPECT_TRUE(is_kind(out, S_IFCHR)) << "the device became a file"; },
         "is a device, not a file"},
        {"FIFO", [](const fs::path& out) { return ::mkfifo(out.c_str(), 0644) == 0; },
         [](const fs::path& out) { EXPECT_TRUE(is_kind(out, S_IFIFO)) << "the FIFO became a file"; },
         "is a FIFO, not a file"},
        {"folder",
         [](const fs::path& out) {
             fs::create_directory(out);
             put_file(out / "inside", old_text, fs::perms::owner_read | fs::perms::owner_write);
             return true;
         },
         [](const fs::path& out) {
             EXPECT_TRUE(fs::is_directory(fs::symlink_status(out)));
             EXPECT_EQ(content_of(out / "inside"), old_text);
         },
         "is a folder, not a file"},
        {"read-only file",
         [](const fs::path& out) {
             put_file(out, old_text, read_only);
             return true;
         },
         [](const fs::path& out) {
             EXPECT_EQ(content_of(out), old_text);
             EXPECT_EQ(fs::status(out).permissions(), read_only);
         },
         "is read-only"},
        {"link to a private file",
         [](const fs::path& out) {
             put_file(out.parent_path() / "linked-to", old_text,
                      fs::perms::owner_read | fs::perms::owner_write);
             fs::create_symlink("linked-to", out);
             return true;
         },
         [](const fs::path& out) {
             EXPECT_TRUE(fs::is_symlink(fs::symlink_status(out))) << "the link became a plain file";
             const fs::path linked = out.parent_path() / "linked-to";
             EXPECT_NE(content_of(linked), old_text) << "the file the link names was not written";
             EXPECT_EQ(fs::status(linked).permissions(), fs::perms::owner_read | fs::perms::owner_write);
         },
         ""},
        {"links at the temporary names",
         [](const fs::path& out) {
             const fs::path victim = out.parent_path() / "victim";
             put_file(victim, old_text, fs::perms::owner_read | fs::perms::owner_write);
             for (const fs::path& name : planted_names(out)) fs::create_symlink(victim, name);
             // A dangling one too: following it would create a file there.
             fs::create_symlink(out.parent_path() / "created-through-link",
                                platform::temporary_name(out.string(), planted_first + planted_count));
             platform::detail::draw_temporary_numbers_from(planted_first);
             return true;
         },
         [](const fs::path& out) {
             platform::detail::draw_random_temporary_numbers();
             const fs::path victim = out.parent_path() / "victim";
             EXPECT_EQ(content_of(victim), old_text) << "data went through a planted link";
             for (const fs::path& name : planted_names(out))
                 EXPECT_TRUE(fs::is_symlink(fs::symlink_status(name))) << name;
             EXPECT_FALSE(fs::exists(out.parent_path() / "created-through-link"));
             EXPECT_TRUE(is_kind(out, S_IFREG)) << "the output is not a plain file";
         },
         ""},
    };
}

// Every name in the folder was there before, or is one of the outputs (which a
// refused write never makes: the refused cases exist before it).
inline void expect_nothing_new(const fs::path& folder, const std::set<std::string>& before,
                               const std::set<std::string>& written = {}) {
    for (const std::string& name : names_in(folder))
        EXPECT_TRUE(before.count(name) || written.count(name)) << "left behind: " << name;
}

}  // namespace hostile

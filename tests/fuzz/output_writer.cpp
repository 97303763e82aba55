// The writer every output of the editor and the tool goes through, against a
// folder of planted names. The input plants, at three output names and at the
// first temporary names the writer will try for each, nothing, a file, a
// read-only file, a folder, a FIFO or links of several kinds; then asks for
// one to three outputs (the same one twice, at times). Whatever the writer
// decides, a refused write changes nothing at all, and a done write changes
// only the files the outputs name (through their links), each then a plain
// file holding exactly its bytes; nothing planted at a temporary name is ever
// followed, replaced or removed.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/atomic_write.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t first_number = 0xf00d0000;
constexpr int temporaries_planted = 3;
const char* const output_names[] = {"A.ZMP", "B.TYP", "sub/C.png"};

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t next() { return at < size ? data[at++] : 0; }
};

// Everything in the folder, links not followed: kind, permissions, and the
// bytes of a file or the text of a link.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> seen;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0) continue;
        std::string what = std::to_string(info.st_mode);
        if (S_ISREG(info.st_mode)) {
            std::ifstream in(entry.path(), std::ios::binary);
            what += ":" + std::string(std::istreambuf_iterator<char>(in), {});
        } else if (S_ISLNK(info.st_mode)) {
            what += "->" + fs::read_symlink(entry.path()).string();
        }
        seen[entry.path().lexically_relative(folder).string()] = what;
    }
    return seen;
}

void plant(const fs::path& at, std::uint8_t kind, const fs::path& folder, int index) {
    const std::string own = std::to_string(index);
    std::error_code ignored;
    switch (kind % 9) {
    case 0: break;
    case 1: std::ofstream(at) << "file " << own; break;
    case 2:
        std::ofstream(at) << "read-only " << own;
        fs::permissions(at, fs::perms::owner_read | fs::perms::group_read, ignored);
        break;
    case 3: fs::create_directory(at, ignored); break;
    case 4: ::mkfifo(at.c_str(), 0644); break;
    case 5:  // a link to a file of its own
        std::ofstream(folder / ("kept" + own)) << "kept " << own;
        fs::create_symlink("kept" + own, at, ignored);
        break;
    case 6: fs::create_symlink("made" + own, at, ignored); break;  // dangling
    case 7: fs::create_symlink(folder / output_names[index % 3], at, ignored); break;
    case 8: fs::create_symlink("sub", at, ignored); break;  // a link to a folder
    }
}

// The file a chain of links ends at, as the writer replaces it.
fs::path final_target(fs::path path) {
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
        const fs::path link = fs::read_symlink(path, error);
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::start_platform();
    Input input{data, size};
    const fs::path folder = fuzz::in_scratch("planted");
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, ignored);
    fs::remove_all(folder, ignored);
    fs::create_directories(folder / "sub");

    int index = 0;
    for (const char* name : output_names) {
        const fs::path out = folder / name;
        plant(out, input.next(), folder, index++);
        for (int k = 0; k < temporaries_planted; ++k)
            plant(platform::temporary_name(out.string(), first_number + k), input.next(), folder, index++);
    }
    const std::map<std::string, std::string> before = snapshot(folder);

    std::vector<std::string> paths;
    std::vector<std::vector<std::uint8_t>> contents;
    const int count = 1 + input.next() % 3;
    for (int k = 0; k < count; ++k) {
        paths.push_back((folder / output_names[input.next() % 3]).string());
        contents.emplace_back(input.next() % 16, static_cast<std::uint8_t>('a' + k));
    }
    std::vector<platform::PlannedFile> files;
    std::set<std::string> targets;
    for (int k = 0; k < count; ++k) {
        files.push_back({paths[k], contents[k]});
        targets.insert(final_target(paths[k]).lexically_normal().lexically_relative(folder).string());
    }

    platform::detail::draw_temporary_numbers_from(first_number);
    const platform::WriteFailure failed = platform::write_files_atomically(files);
    platform::detail::draw_random_temporary_numbers();
    const std::map<std::string, std::string> after = snapshot(folder);

    if (failed) {
        fuzz::check(!failed.reason.empty() && !failed.path.empty(), "a refusal without its file or reason");
        fuzz::check(after == before, "a refused write changed the folder");
        return 0;
    }
    for (const auto& [name, what] : before) {
        if (targets.count(name)) continue;
        const auto kept = after.find(name);
        fuzz::check(kept != after.end(), "a planted name was removed");
        fuzz::check(kept->second == what, "something planted was changed");
    }
    for (const auto& [name, what] : after)
        fuzz::check(before.count(name) || targets.count(name), "a name was left behind");
    for (int k = 0; k < count; ++k) {
        const fs::path target = final_target(paths[k]);
        fuzz::check(fs::is_regular_file(fs::symlink_status(target)), "an output is no plain file");
        std::ifstream in(target, std::ios::binary);
        const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        fuzz::check(bytes == contents[k], "an output does not hold its bytes");
    }
    return 0;
}

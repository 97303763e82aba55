// Reading files of unknown size: only regular files, never more than the limit,
// and a FIFO or a device refused at once instead of read without end.
#include "platform/bounded_read.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A long file must stop at 1000 bytes.
constexpr std::uint64_t limit = 1000;

// The reason is text that the refusal message must contain.
struct HostileInput {
    const char* name;
    std::function<bool(const fs::path&)> plant;  // false: cannot be made here, skipped
    const char* reason;
};

// Each input is planted in a fresh folder and read with the third argument true, the setting under
// which the huge file below is refused rather than cut short. Every read must be refused with its
// reason and return no bytes.
TEST(BoundedRead, HostileInputsAreRefusedAtOnce) {
    const HostileInput inputs[] = {
        {"device",
         [](const fs::path& in) {
             // An endless device made in the test's folder (the numbers of /dev/zero).
             if (::geteuid() != 0) {
                 std::printf("[  SKIPPED ] device: mknod needs root\n");
                 return false;
             }
             // Only root may make a device node, so this case is skipped otherwise.
             return ::mknod(in.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
         },
         "is a device, not a file"},
        {"FIFO without a writer", [](const fs::path& in) { return ::mkfifo(in.c_str(), 0644) == 0; },
         "is a FIFO, not a file"},
        {"link to a FIFO",
         [](const fs::path& in) {
             // The link is made before its target and points to "fifo" in the same folder, where
             // mkfifo then creates it.
             fs::create_symlink("fifo", in);
             return ::mkfifo((in.parent_path() / "fifo").c_str(), 0644) == 0;
         },
         "is a FIFO, not a file"},
        {"folder", [](const fs::path& in) { return fs::create_directory(in); }, "is a folder, not a file"},
        {"missing", [](const fs::path&) { return true; }, "cannot be opened: No such file or directory"},
        {"huge sparse file",
         [](const fs::path& in) {
             std::ofstream(in).put('x');
             // 300 << 20 is 314572800 bytes, the size quoted in the expected refusal; the file is
             // sparse and stays small on disk.
             fs::resize_file(in, std::uint64_t{300} << 20);
             return true;
         },
         "is 314572800 bytes, more than the 1000 bytes"},
    };
    for (const HostileInput& input : inputs) {
        SCOPED_TRACE(input.name);
        TempFolder folder{"tess-bounded"};
        const fs::path in = folder / "IN.ZMP";
        if (!input.plant(in)) continue;
        const BoundedRead read = read_file_bounded(in.string(), limit, true);
        EXPECT_NE(read.refusal.find(input.reason), std::string::npos) << read.refusal;
        EXPECT_TRUE(read.bytes.empty());
    }
}

TEST(BoundedRead, ALongFileIsReadUpToTheLimitOrRefused) {
    TempFolder folder{"tess-bounded"};
    const std::string sparse = (folder / "BIG.ZMP").string();
    std::ofstream(sparse).put('x');
    fs::resize_file(sparse, std::uint64_t{300} << 20);
    // With false, the oversized file is read as its first 1000 bytes and marked longer.
    const BoundedRead start = read_file_bounded(sparse, limit, false);
    EXPECT_TRUE(start) << start.refusal;
    EXPECT_EQ(start.bytes.size(), limit);
    EXPECT_EQ(start.bytes[0], 'x');
    EXPECT_TRUE(start.longer);

    // A file of exactly the limit is read whole and is not marked longer.
    const std::string exact = folder.write("EXACT.TYP", std::string(limit, 'e'));
    const BoundedRead whole = read_file_bounded(exact, limit, true);
    EXPECT_TRUE(whole) << whole.refusal;
    EXPECT_EQ(whole.bytes.size(), limit);
    EXPECT_FALSE(whole.longer);
    // An empty file is a success with no bytes.
    const std::string empty = folder.write("EMPTY.TYP", "");
    EXPECT_TRUE(read_file_bounded(empty, limit, true));
    EXPECT_TRUE(read_file_bounded(empty, limit, true).bytes.empty());
}

}  // namespace
}  // namespace platform

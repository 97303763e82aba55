/*
 * Every fuzz target shares these helpers. start_platform makes the scratch folder once per process
 * and records it in the file-scope path, so in_scratch, as_file and file_bytes only point inside
 * that folder after it has been called at least once. Before that first call the path is empty,
 * and a name would resolve against the current folder.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/display.h"
#include "platform/files.h"

namespace fuzz {
namespace {

// Stays empty until the first start_platform. Each path helper joins its name onto it.
std::filesystem::path scratch;

void remove_scratch() {
    // Errors are swallowed because this runs from atexit, where nothing is left to report them.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

}  // namespace

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    // The process aborts rather than returning, so libFuzzer records the input as a crash.
    std::abort();
}

void start_platform() {
    // The folder is made only on the first call, while the platform reset below runs on every
    // call.
    static bool entered = false;
    if (!entered) {
        // Files on every input: tmpfs keeps them off the disk. The current folder
        // stays, since libFuzzer reads its inputs and writes its findings there.
        namespace fs = std::filesystem;
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "tess-fuzz-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so it needs the string's own writable buffer.
        check(::mkdtemp(pattern.data()) != nullptr, "cannot make the scratch folder");
        scratch = pattern;
        std::atexit(remove_scratch);
        entered = true;
    }
    platform::reset_platform(platform::PlatformSettings{});
}

std::string in_scratch(const char* name) { return (scratch / name).string(); }

std::string as_file(std::span<const std::uint8_t> bytes, const char* name) {
    const std::string path = in_scratch(name);
    // Truncating keeps a shorter input from leaving the tail of an earlier one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream is checked after close, so a failed flush also counts.
    check(out.good(), "cannot write the input file");
    return path;
}

std::vector<std::uint8_t> file_bytes(const char* name) {
    std::ifstream in(in_scratch(name), std::ios::binary);
    // A missing file leaves the stream failed, which yields an empty vector.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace fuzz

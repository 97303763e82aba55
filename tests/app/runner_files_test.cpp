// The runner's own files and numbers: screenshots go through the safe writer,
// a script is read only from a regular file of sensible size, and memory
// sizes beyond their range are refused instead of cut to 32 bits.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/headless_run.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Wraps a path in single quotes so the shell takes it as one word even when it holds spaces.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The runner on a script file that is not written by the test (it may be a FIFO).
HeadlessResult run_on(const TempFolder& folder, const std::string& script) {
    // Runs the executable through the shell rather than through HeadlessFolder, so the script path
    // is passed exactly as given and can name a FIFO or a folder the test made itself; stdout and
    // stderr land in out.txt and err.txt and are read back after the run.
    const std::string command = quoted(TESS_HEADLESS_EXE) + " --dir " + quoted(folder.path().string()) + " " +
                                quoted(script) + " >" + quoted((folder / "out.txt").string()) + " 2>" +
                                quoted((folder / "err.txt").string());
    const int status = std::system(command.c_str());
    // A run ended by a signal has no exit status and becomes -1, which fails every exit-code
    // expectation below.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, folder.read("out.txt"), folder.read("err.txt")};
}

TEST(RunnerFiles, MemorySizesBeyondTheirRangeAreRefused) {
    // Each option sits one past its limit: 4294967296 is 2^32, which cut to 32 bits would be 0 and
    // pass unnoticed; 65536 is 2^16; 18446744073709551615 is 2^64 - 1, far past 65535.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--heap", "4294967296"}, "tessellor-headless: --heap takes 0..4294967295, not 4294967296"},
        {{"--xms", "65536"}, "tessellor-headless: --xms takes 0..65535, not 65536"},
        {{"--xms-largest", "18446744073709551615"},
         "tessellor-headless: --xms-largest takes 0..65535, not 18446744073709551615"},
    };
    for (const auto& [options, line] : cases) {
        SCOPED_TRACE(options[0]);
        HeadlessFolder folder;
        const HeadlessResult run = folder.run("key f10\n", options);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(lines_of(run.err).front(), line);
    }
}

TEST(RunnerFiles, AScriptThatIsNoRegularFileIsRefusedAtOnce) {
    TempFolder folder{"tess-runner"};
    // Opening a FIFO for reading blocks until a writer appears, so the runner has to refuse it by
    // its type before opening it, or this test hangs.
    ASSERT_EQ(::mkfifo((folder / "pipe.txt").c_str(), 0644), 0);
    const HeadlessResult fifo = run_on(folder, (folder / "pipe.txt").string());
    EXPECT_EQ(fifo.exit_code, 2);
    EXPECT_NE(
        fifo.err.find("cannot read the script " + (folder / "pipe.txt").string() + ": is a FIFO, not a file"),
        std::string::npos)
        << fifo.err;

    fs::create_directory(folder / "scripts");
    const HeadlessResult dir = run_on(folder, (folder / "scripts").string());
    EXPECT_EQ(dir.exit_code, 2);
    EXPECT_NE(dir.err.find("is a folder, not a file"), std::string::npos) << dir.err;

    const std::string huge = folder.write("huge.txt", "key f10\n");
    // Extends the file to 300 << 20 = 314572800 bytes, the number the message is expected to
    // quote.
    fs::resize_file(huge, std::uint64_t{300} << 20);
    const HeadlessResult big = run_on(folder, huge);
    EXPECT_EQ(big.exit_code, 2);
    EXPECT_NE(big.err.find("is 314572800 bytes, more than"), std::string::npos) << big.err;
}

TEST(RunnerFiles, ScreenshotsNeverReplaceWhatIsNoFile) {
    HeadlessFolder folder;
    folder.copy_data();
    // The FIFO takes the screenshot's name; the run has to stop with code 2 and leave the pipe in
    // place.
    ASSERT_EQ(::mkfifo((folder.files() / "shot.png").c_str(), 0644), 0);
    const HeadlessResult line = folder.run("polls 5\nscreenshot shot.png\nkey f10\n", {"--fast"});
    EXPECT_EQ(line.exit_code, 2);
    EXPECT_NE(line.err.find("shot.png is a FIFO, not a file"), std::string::npos) << line.err;

    fs::create_directory(folder.files() / "timed.png");
    // The timed screenshot at 0 ms goes through the same writer, here against a folder of that
    // name.
    const HeadlessResult timed =
        folder.run("polls 5\nkey f10\n", {"--fast", "--screenshot-at", "0", "timed.png"});
    EXPECT_EQ(timed.exit_code, 2);
    EXPECT_NE(timed.err.find("timed.png is a folder, not a file"), std::string::npos) << timed.err;
    EXPECT_TRUE(fs::is_directory(folder.files() / "timed.png"));
    struct stat info {};
    // lstat does not follow a link, so this sees the very entry at shot.png and checks that it is
    // still the FIFO.
    ASSERT_EQ(::lstat((folder.files() / "shot.png").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

}  // namespace

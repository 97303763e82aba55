// Golden screenshots: each scene's runner script, run over the tiny tile set,
// object set and map of data/, must leave a screen.png whose pixels are those
// of the committed expected.png. scripts/update-golden.sh rewrites them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "support/picture.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path scenes = fs::path(TESS_SOURCE_DIR) / "tests/golden/screens";

std::vector<std::string> options_of(const fs::path& scene) {
    std::istringstream in(file_bytes(scene / "options.txt"));
    std::vector<std::string> options;
    for (std::string word; in >> word;) options.push_back(word);
    return options;
}

// The file selector shows the path of the run's folder, so every run uses the
// same one; a lock keeps parallel test runs (and both builds) out of each other's way.
class SharedRunFolder {
public:
    SharedRunFolder() : lock_(::open("/tmp/tessellor-golden.lock", O_CREAT | O_RDWR, 0666)) {
        if (lock_ >= 0) ::flock(lock_, LOCK_EX);
    }
    ~SharedRunFolder() {
        if (lock_ >= 0) ::close(lock_);
    }
    SharedRunFolder(const SharedRunFolder&) = delete;
    SharedRunFolder& operator=(const SharedRunFolder&) = delete;

private:
    int lock_;
};

class GoldenScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenScreen, MatchesTheCommittedPicture) {
    const fs::path scene = scenes / GetParam();
    const std::string script = file_bytes(scene / "script.txt");
    ASSERT_FALSE(script.empty()) << "no script in " << scene;

    SharedRunFolder lock;
    HeadlessFolder folder("/tmp/tessellor-golden");
    fs::copy_file(fs::path(TESS_DATA_DIR) / "VORADE.DAT", folder.path() / "VORADE.DAT");
    for (const fs::directory_entry& file : fs::directory_iterator(scenes / "data"))
        fs::copy_file(file.path(), folder.path() / file.path().filename());

    const HeadlessResult result = folder.run(script, options_of(scene));
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const fs::path shot = folder.files() / "screen.png";
    const Picture actual = read_png(shot);
    ASSERT_FALSE(actual.rgb.empty()) << "the script took no screenshot.png";

    if (std::getenv("TESS_UPDATE_GOLDEN") != nullptr) {
        fs::copy_file(shot, scene / "expected.png", fs::copy_options::overwrite_existing);
    }
    const Picture expected = read_png(scene / "expected.png");
    ASSERT_FALSE(expected.rgb.empty()) << "no expected.png in " << scene;
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    EXPECT_EQ(differences(actual, expected), "")
        << "after an intended change: scripts/update-golden.sh, then look at the pictures";
}

INSTANTIATE_TEST_SUITE_P(Screens, GoldenScreen,
                         ::testing::Values("title", "pick", "plot", "map", "file_selector", "object_menu",
                                           "drawing_panel"),
                         [](const auto& case_info) { return std::string(case_info.param); });

}  // namespace

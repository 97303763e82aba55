#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "app/headless_run.h"

namespace {

TEST(ObjectModeScript, PlacesEditsAndQuitsThroughTheRealEditor) {
    const std::filesystem::path script =
        std::filesystem::path(TESS_SOURCE_DIR) / "tests/objects/object_mode_script.txt";
    std::ifstream in(script);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    HeadlessFolder folder;
    folder.copy_data();
    const HeadlessResult result = folder.run(text);
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

}  // namespace

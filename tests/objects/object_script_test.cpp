#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "app/headless_run.h"

namespace {

TEST(ObjectModeScript, PlacesEditsAndQuitsThroughTheRealEditor) {
    const std::string text = read_source_script("tests/objects/object_mode_script.txt");
    ASSERT_FALSE(text.empty());
    HeadlessFolder folder;
    folder.copy_data();
    const HeadlessResult result = folder.run(text);
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

}  // namespace

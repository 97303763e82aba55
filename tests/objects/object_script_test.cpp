/*
 * Runs a text script through the real editor in a headless folder with copied data and expects
 * exit code 0, printing stderr otherwise.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/headless_run.h"

namespace {

TEST(ObjectModeScript, PlacesEditsAndQuitsThroughTheRealEditor) {
    HeadlessFolder folder;
    folder.copy_data();
    const HeadlessResult result = folder.run_source_script("tests/objects/object_mode_script.txt");
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

}  // namespace

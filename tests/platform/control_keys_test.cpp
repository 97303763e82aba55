// The runner's `key` line takes Ctrl+A .. Ctrl+Z as the characters 1..26, as
// the window delivers them; anything else after "Ctrl+" refuses the line.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/headless/scripted_backend.h"
#include "platform/keyboard.h"

namespace {

// The keys queued by the script's first poll; throws what the script refuses with.
std::string keys_after_first_poll(const std::vector<std::string>& lines) {
    platform::ScriptedBackend backend(lines);
    platform::set_backend(&backend);
    platform::reset_platform(platform::PlatformSettings{});
    std::string keys;
    try {
        backend.poll();
        platform::set_backend(nullptr);  // the look that finds the queue empty polls nothing
        while (platform::key_pressed()) keys += static_cast<char>(platform::read_key());
    } catch (...) {
        platform::set_backend(nullptr);
        throw;
    }
    return keys;
}

TEST(ScriptedControlKeys, CtrlLettersInAnyCaseAreTheirControlCharacters) {
    EXPECT_EQ(keys_after_first_poll({"key Ctrl+A ctrl+z CTRL+Y Ctrl+m z", "polls 3"}), "\x01\x1a\x19\x0dz");
}

TEST(ScriptedControlKeys, OtherCtrlTokensRefuseTheLine) {
    for (const char* line : {"key Ctrl+1", "key Ctrl+", "key Ctrl+AB", "key Ctrl-Z", "key Ctrl+F1"}) {
        try {
            keys_after_first_poll({line, "polls 3"});
            ADD_FAILURE() << line << " was not refused";
        } catch (const platform::ScriptEnd& end) {
            EXPECT_EQ(end.code, 2) << line;
        }
    }
}

}  // namespace

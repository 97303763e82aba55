// The scripted backend as the runner's scripts use it: which poll sees which
// line, and what `type` and `key` lines queue.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/headless/scripted_backend.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"

namespace {

using platform::ScriptedBackend;

// Installs a scripted backend on a fresh platform for one test.
class ScriptedRun {
public:
    explicit ScriptedRun(std::vector<std::string> lines) : backend_(std::move(lines)) {
        platform::set_backend(&backend_);
        platform::reset_platform(platform::PlatformSettings{});
    }
    ~ScriptedRun() {
        platform::reset_platform(platform::PlatformSettings{});
        platform::set_backend(nullptr);
    }
    ScriptedBackend& backend() { return backend_; }

private:
    ScriptedBackend backend_;
};

// Every character waiting in the keyboard queue; the look that finds it empty
// is one more poll, so scripts leave room for it.
std::string queued_keys() {
    std::string keys;
    while (platform::key_pressed()) keys += static_cast<char>(platform::read_key());
    return keys;
}

struct TypedCase {
    const char* name;
    std::string line;
    std::string typed;
};

class TypeLineTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypeLineTest, QueuesEveryCharacterAfterTheWord) {
    const TypedCase& c = GetParam();
    ScriptedRun run({c.line, "polls 5"});
    run.backend().poll();
    EXPECT_EQ(queued_keys(), c.typed);
}

INSTANTIATE_TEST_SUITE_P(Lines, TypeLineTest,
                         ::testing::Values(TypedCase{"Plain", "type DEMO.ZMP", "DEMO.ZMP"},
                                           TypedCase{"TrailingBlanksAreTyped", "type 12  ", "12  "},
                                           TypedCase{"LeadingBlanksAfterTheFirstAreTyped", "type   7", "  7"},
                                           TypedCase{"IndentedLine", "   type ab c", "ab c"},
                                           TypedCase{"DosLineEnd", "type abc\r", "abc"},
                                           TypedCase{"TabSeparated", "type\tx y", "x y"},
                                           TypedCase{"NothingToType", "type", ""}),
                         [](const ::testing::TestParamInfo<TypedCase>& case_info) {
                             return std::string(case_info.param.name);
                         });

TEST(ScriptedBackendPolls, APressHeldForOnePollIsSeenByExactlyThatPoll) {
    ScriptedRun run({"mouse 40 12 1", "polls 1", "mouse 40 12 0", "polls 2"});
    std::vector<int> buttons;
    for (int k = 0; k < 3; ++k) {
        run.backend().poll();
        buttons.push_back(platform::driver_buttons());
    }
    EXPECT_EQ(buttons, (std::vector<int>{1, 0, 0}));
    try {
        run.backend().poll();
        ADD_FAILURE() << "a poll after the script's end must end the run";
    } catch (const platform::ScriptEnd& end) {
        EXPECT_EQ(end.code, 3);
    }
}

// Found by fuzzing: a key line with an unknown key used to queue the keys
// before it although the line was refused.
TEST(ScriptedBackendLines, ARefusedKeyLineQueuesNothing) {
    for (const char* line : {"key Enter Esc a F1 Nokey", "key a b\xff\x12Up", "mouse 5 6 9"}) {
        ScriptedRun run({"key x", line, "polls 5"});
        try {
            run.backend().poll();
            ADD_FAILURE() << line << " was not refused";
        } catch (const platform::ScriptEnd& end) {
            EXPECT_EQ(end.code, 2) << line;
        }
        platform::set_backend(nullptr);  // looking at an empty queue polls nothing now
        EXPECT_EQ(queued_keys(), "x") << line;
        EXPECT_EQ(platform::driver_buttons(), 0) << line;
    }
}

}  // namespace

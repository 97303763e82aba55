// The delay argument and the pause every polling loop takes from it.
#include <gtest/gtest.h>

#include <climits>

#include "editor/editor_state.h"
#include "app/startup.h"

namespace {

// Text given to parse_delay_argument and the value it must return.
struct ParseCase {
    const char* text;
    std::int32_t value;
};

// The cases show that leading blanks are skipped but trailing ones are not, and that hex after $
// ignores case and may follow a sign. Any text that is unreadable or outside int32 gives 0, which
// is why -$80000000 reaches INT32_MIN while $80000000 gives 0.
TEST(DelayArgument, ParsesAsTheCommandLineRulesSay) {
    const ParseCase cases[] = {
        {"", 0},
        {"   ", 0},
        {"15", 15},
        {"  15", 15},
        {"\t7", 7},
        {"+15", 15},
        {"-15", -15},
        {"$10", 16},
        {"$ff", 255},
        {"$FF", 255},
        {"$aB", 171},
        {"-$10", -16},
        {"+$10", 16},
        {"abc", 0},
        {"12a", 0},
        {"15 ", 0},
        {"1 5", 0},
        {"$", 0},
        {"+", 0},
        {"-", 0},
        {"$g", 0},
        {"0x10", 0},
        {"1.5", 0},
        {"+-1", 0},
        {"$-1", 0},
        {"0015", 15},
        {"-1", -1},
        {"2147483647", INT32_MAX},
        {"2147483648", 0},
        {"-2147483648", INT32_MIN},
        {"-2147483649", 0},
        {"$7FFFFFFF", INT32_MAX},
        {"$80000000", 0},
        {"-$80000000", INT32_MIN},
        {"$FFFFFFFF", 0},
        {"99999999999999999999999999999", 0},
        {"$FFFFFFFFFFFFFFFFFFFFFFFF", 0},
        {"0000000000000000000000000000042", 42},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(parse_delay_argument(c.text), c.value) << '"' << c.text << '"';
    }
}

// pause() keeps the low 16 bits as unsigned: -1 gives 65535, 65551 = 65536 + 15 gives 15, and
// -65536 gives 0.
TEST(DelayArgument, PauseIsTheLow16BitsUnsigned) {
    const struct {
        std::int32_t delay;
        std::uint16_t pause;
    } cases[] = {{0, 0},      {15, 15},       {-1, 65535}, {65535, 65535}, {65536, 0},
                 {65551, 15}, {INT32_MIN, 0}, {-65536, 0}, {-2, 65534}};
    EditorState state;
    for (const auto& c : cases) {
        state.loop_delay = c.delay;
        EXPECT_EQ(state.pause(), c.pause) << c.delay;
    }
}

// Only the exact lower-case words count as a usage request. Standard output is captured so the
// printed usage, which must name VORADE.DAT, can be checked.
TEST(DelayArgument, OnlyHelpVersionAndTheirShortFormAreUsageRequests) {
    testing::internal::CaptureStdout();
    EXPECT_TRUE(print_usage_if_asked("--help"));
    EXPECT_TRUE(print_usage_if_asked("--version"));
    EXPECT_FALSE(print_usage_if_asked(""));
    EXPECT_FALSE(print_usage_if_asked("15"));
    EXPECT_FALSE(print_usage_if_asked("--HELP"));
    EXPECT_TRUE(print_usage_if_asked("-h"));
    EXPECT_FALSE(print_usage_if_asked("-H"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("VORADE.DAT"), std::string::npos);
}

}  // namespace

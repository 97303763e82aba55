// A close asks, a second close or a signal ends the run at the next poll.
#include "platform/close_request.h"

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/timer.h"
#include "support/platform_fixture.h"

namespace {

// The fixture runs each test on a fresh platform state.
class CloseRequest : public PlatformTest {};

// key_pressed polls, and a poll that ends the run throws ProcessEnd with the exit code; -1 means
// the poll returned normally.
int end_code_of_next_poll() {
    try {
        platform::key_pressed();
    } catch (const platform::ProcessEnd& end) {
        return end.code;
    }
    return -1;
}

// The first request only raises the flag and stops deliberate waits; the second ends the next poll
// with code 0.
TEST_F(CloseRequest, FirstAsksSecondEnds) {
    EXPECT_FALSE(platform::close_requested());
    EXPECT_TRUE(platform::deliberate_waits());
    platform::request_close();
    EXPECT_TRUE(platform::close_requested());
    EXPECT_FALSE(platform::deliberate_waits()) << "waits for the eye end once the user wants to go";
    EXPECT_EQ(end_code_of_next_poll(), -1);
    platform::request_close();
    EXPECT_EQ(end_code_of_next_poll(), 0);
}

// A signal ends the run with 128 plus its number, so SIGTERM (15) gives 143; a pause checks this
// as a poll does.
TEST_F(CloseRequest, SignalEndsWithItsNumberAtAnyPollOrPause) {
    platform::request_end_by_signal(SIGTERM);
    EXPECT_TRUE(platform::close_requested());
    int code = -1;
    try {
        platform::pause_ms(1);
    } catch (const platform::ProcessEnd& end) {
        code = end.code;
    }
    EXPECT_EQ(code, 128 + SIGTERM);
    platform::request_end_by_signal(SIGINT);
    EXPECT_EQ(end_code_of_next_poll(), 128 + SIGINT);
}

// Resetting the platform clears both the flag and the count of requests.
TEST_F(CloseRequest, ANewRunStartsWithoutIt) {
    platform::request_close();
    platform::reset_platform(platform::PlatformSettings{});
    EXPECT_FALSE(platform::close_requested());
    EXPECT_EQ(platform::close_count(), 0);
}

}  // namespace

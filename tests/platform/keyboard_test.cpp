/*
 * Checks the keyboard queue: keys come out in the order pushed, and an extended key reads as 0
 * followed by its scan code. The backend is polled only when the queue is empty, so a key pushed
 * during a poll is seen by that same call. clear_keys and a reset both empty the queue.
 */
#include "platform/keyboard.h"

#include <vector>

#include "support/platform_fixture.h"

namespace platform {
namespace {

using KeyboardTest = PlatformTest;

TEST_F(KeyboardTest, KeysComeOutInOrderWithExtendedKeysAsZeroThenScanCode) {
    push_key('a');
    push_extended_key(scan::f10);
    push_key(13);
    std::vector<int> read;
    while (key_pressed()) read.push_back(read_key());
    // scan::f10 reads back as 68.
    EXPECT_EQ(read, (std::vector<int>{'a', 0, 68, 13}));
}

TEST_F(KeyboardTest, KeyPressedPollsOnlyWhenTheQueueIsEmpty) {
    push_key('x');
    EXPECT_TRUE(key_pressed());
    EXPECT_TRUE(key_pressed());
    EXPECT_EQ(backend.polls, 0u);
    EXPECT_EQ(read_key(), 'x');
    EXPECT_FALSE(key_pressed());
    // Only the look at the empty queue polled.
    EXPECT_EQ(backend.polls, 1u);
}

TEST_F(KeyboardTest, KeyPressedSeesAKeyThatArrivesDuringItsPoll) {
    backend.on_poll = [](TestBackend&) { push_key('q'); };
    EXPECT_TRUE(key_pressed());
    EXPECT_EQ(backend.polls, 1u);
}

TEST_F(KeyboardTest, ReadKeyPollsUntilAKeyArrives) {
    backend.on_poll = [](TestBackend& b) {
        if (b.polls == 3) push_extended_key(scan::up);
    };
    // Three polls pass before the key arrives. The second read then takes the scan code from the
    // queue without polling again, so the count stays 3.
    EXPECT_EQ(read_key(), 0);
    EXPECT_EQ(read_key(), scan::up);
    EXPECT_EQ(backend.polls, 3u);
}

TEST_F(KeyboardTest, ClearKeysAndResetEmptyTheQueue) {
    push_key('a');
    clear_keys();
    EXPECT_FALSE(key_pressed());
    push_key('b');
    reset_platform(settings);
    EXPECT_FALSE(key_pressed());
}

}  // namespace
}  // namespace platform

#pragma once
// A test fixture that runs every test on a fresh platform with a tiny backend
// of its own: a virtual clock, counted retraces and tones, and a hook that lets
// a test change the mouse or the keys at each poll.
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/display.h"

namespace platform {

class TestBackend : public Backend {
public:
    void poll() override;
    void pause(std::uint32_t ms) override;
    void wait_retrace() override;
    void tone(bool on, unsigned hertz) override;
    void pointer_moved(int x, int y) override;
    void title_changed(const char* text) override { title = text; }
    std::uint64_t elapsed_ms() override { return now_ms; }

    std::uint64_t now_ms = 0;
    std::uint64_t polls = 0;
    int retraces = 0;
    int tones_started = 0;
    bool tone_playing = false;
    unsigned tone_hertz = 0;
    int warps = 0;  // pointer_moved calls
    int warp_x = -1;
    int warp_y = -1;
    std::string title;  // the window title last set
    // Runs at every poll (after the poll is counted); tests set the mouse or push keys here.
    std::function<void(TestBackend&)> on_poll;
};

}  // namespace platform

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Change before SetUp runs (for example in a derived fixture's constructor).
    platform::PlatformSettings settings;
    platform::TestBackend backend;
};

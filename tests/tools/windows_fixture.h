#pragma once
// An editor on a fresh platform with the interface's text colours and a busy
// screen, and a hand that acts once at each poll (a key, a press, a look).
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "kit/page.h"
#include "kit/text.h"
#include "modes/modes_fixture.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/process.h"
#include "support/scripted_user.h"

// One action of the hand, run at one poll.
namespace hand {
inline std::function<void()> key(std::uint8_t character) {
    return [character] { platform::push_key(character); };
}
inline std::function<void()> extended(std::uint8_t scan_code) {
    return [scan_code] { platform::push_extended_key(scan_code); };
}
inline std::function<void()> buttons(std::uint16_t pressed) {
    return [pressed] { platform::driver_set_host_pointer(60, 60, pressed); };
}
inline std::function<void()> nothing() {
    return [] {};
}
}  // namespace hand

class WindowsTest : public ModesTest {
protected:
    void SetUp() override {
        ModesTest::SetUp();
        set_text_mode(2);
        set_text_colour(252);
        set_text_background(254);
        // Every byte differs from its neighbours, so a pixel put back in the wrong place shows.
        for (int i = 0; i < page_bytes; ++i)
            screen_page()[i] = static_cast<std::uint8_t>((i * 7 + i / 320) % 251);
        backend.on_poll = [this](platform::TestBackend& b) {
            if (b.polls > 100000) throw platform::ProcessEnd{-99};  // the window never closed
            user.poll();
        };
    }

    std::vector<std::uint8_t> screen() const { return {screen_page(), screen_page() + page_bytes}; }
    bool screen_is(const std::vector<std::uint8_t>& picture) const {
        return std::memcmp(picture.data(), screen_page(), page_bytes) == 0;
    }

    // Acts once at each poll (user.act with the hand's actions).
    ScriptedUser user;
};

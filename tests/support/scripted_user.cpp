/*
 * Queues the steps that a test's poll hook carries out one at a time. Each step is retried at
 * every poll until it answers true. Helpers build steps that move the mouse, type keys, wait for a
 * screen or let polls pass. Steps added by act end the poll they finish in; any other finished
 * step lets the next one run at once in that same poll.
 */
#include "support/scripted_user.h"

#include <memory>
#include <stdexcept>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"

void ScriptedUser::act(std::function<void()> action) {
    steps_.push_back({[action = std::move(action)] {
                          action();
                          return true;
                      },
                      true});
}

void ScriptedUser::press(int x, int y, std::uint16_t buttons) {
    then([=] {
        platform::driver_set_host_pointer(x, y, buttons);
        return true;
    });
}

void ScriptedUser::keys(std::string text) {
    then([text] {
        for (char c : text) platform::push_key(static_cast<std::uint8_t>(c));
        return true;
    });
}

void ScriptedUser::extended(std::uint8_t scan_code) {
    then([scan_code] {
        platform::push_extended_key(scan_code);
        return true;
    });
}

void ScriptedUser::skip(int polls_to_skip) {
    auto left = std::make_shared<int>(polls_to_skip);
    // The count is shared, so every copy of the step sees one counter. With 2 the step answers
    // false, false and then true, so two polls pass before the next step runs.
    then([left] { return (*left)-- <= 0; });
}

void ScriptedUser::until_text_screen() {
    until([] { return platform::video_mode() == platform::VideoMode::text; });
}

void ScriptedUser::menu_click(int x, int y, bool selector_follows) {
    until(menu_shown);
    skip(1);  // the menu's own wait for released buttons reads this poll
    press(x, y, 1);
    if (selector_follows) {
        until_text_screen();
    } else {
        skip(2);
    }
    press(x, y, 0);
}

void ScriptedUser::type_name(const std::string& name) {
    extended(platform::scan::f1);
    keys(name + "\r");
}

void ScriptedUser::poll() {
    if (++polls > limit) throw std::runtime_error("the scripted user ran out of patience");
    // Finished steps run one after another within a single poll. This stops at the first step that
    // answers false or after a step that takes the poll.
    while (!steps_.empty() && steps_.front().step()) {
        const bool poll_taken = steps_.front().takes_the_poll;
        steps_.pop_front();
        if (poll_taken) break;
    }
}

// The menu window's light edge (253) at its top left and dark edge (255) at its bottom right.
bool menu_shown() {
    const std::uint8_t* screen = platform::screen_page();
    return screen[66 * platform::screen_width + 116] == 253 &&
           screen[144 * platform::screen_width + 204] == 255 &&
           platform::video_mode() == platform::VideoMode::graphics;
}

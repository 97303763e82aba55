#include "files/scripted_user.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "kit/page.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"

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
    while (!steps_.empty() && steps_.front()()) steps_.pop_front();
}

bool menu_shown() {
    const Page screen = screen_page();
    return screen[66 * page_width + 116] == 253 && screen[144 * page_width + 204] == 255 &&
           platform::video_mode() == platform::VideoMode::graphics;
}

void FilesTest::SetUp() {
    ModesTest::SetUp();
    start_directory = platform::get_directory();
    ASSERT_TRUE(platform::change_directory(folder.path().string()));
    backend.on_poll = [this](platform::TestBackend&) { user.poll(); };
}

void FilesTest::TearDown() {
    backend.on_poll = nullptr;
    platform::change_directory(start_directory);
    ModesTest::TearDown();
}

void FilesTest::make_file(const std::string& name, const std::string& bytes) {
    std::ofstream(folder.path() / name, std::ios::binary) << bytes;
}

std::string FilesTest::read_file(const std::string& name) const {
    std::ifstream in(folder.path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#pragma once
// A user for in-process runs of the editor's modal loops: steps carried out
// at the polls, each when the one before it is done.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

class ScriptedUser {
public:
    // A step that answers false is tried again at the next poll.
    using Step = std::function<bool()>;

    void then(Step step) { steps_.push_back({std::move(step), false}); }
    // Something done at a poll of its own: the steps after it wait for the next poll.
    void act(std::function<void()> action);
    void press(int x, int y, std::uint16_t buttons);
    // Characters as typed; '\r' is Enter and '\x1b' Esc.
    void keys(std::string text);
    void extended(std::uint8_t scan_code);
    void skip(int polls);
    void until(std::function<bool()> condition) { then(std::move(condition)); }
    void until_text_screen();
    // A left click on a kind-menu button once the menu is open; the button
    // is released as soon as the selector has taken the screen when
    // `selector_follows`, else after two polls.
    void menu_click(int x, int y, bool selector_follows = true);
    // F1, the name, Enter.
    void type_name(const std::string& name);

    // Called at every poll; gives up with an exception after `limit` polls.
    void poll();
    bool finished() const { return steps_.empty(); }
    std::uint64_t polls = 0;
    std::uint64_t limit = 50000;

private:
    struct Entry {
        Step step;
        bool takes_the_poll;  // the steps after it wait for the next poll
    };
    std::deque<Entry> steps_;
};

// True while a kind menu of LOAD or SAVE is on the screen.
bool menu_shown();

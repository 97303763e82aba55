/*
 * Holds host mouse events until the driver reads them. button records the position and queues the
 * change. update, on a mouse read, applies queued changes until some button would change twice and
 * reports where the last one taken happened. Any other look reports only a pending move.
 */
#include "platform/button_queue.h"

namespace platform {
namespace {

// Button changes kept for the mouse reads; beyond this the oldest is applied unseen.
constexpr std::size_t waiting_limit = 64;

void apply(std::uint16_t& buttons, std::uint16_t bit, bool down) {
    if (down)
        buttons |= bit;
    else
        buttons &= static_cast<std::uint16_t>(~bit);
}

}  // namespace

void ButtonQueue::pointer_moved(int x, int y) {
    latest_x_ = x;
    latest_y_ = y;
    moved_ = true;
}

void ButtonQueue::button(std::uint16_t bit, bool down, int x, int y) {
    pointer_moved(x, y);
    if (bit == 0) return;
    // A full queue folds its oldest change into the held buttons, so the final button state stays
    // right though that change is never reported.
    if (waiting_.size() >= waiting_limit) {
        apply(applied_buttons_, waiting_.front().bit, waiting_.front().down);
        waiting_.pop_front();
    }
    waiting_.push_back({bit, down, x, y});
}

std::optional<ButtonQueue::DriverUpdate> ButtonQueue::update(bool mouse_read) {
    if (mouse_read && !waiting_.empty()) {
        std::uint16_t changed = 0;
        int x = latest_x_, y = latest_y_;
        // Example: queued left down, left up, right down. The first read takes left down only,
        // since left up repeats bit 1. The second read takes both left up and right down.
        while (!waiting_.empty() && !(waiting_.front().bit & changed)) {
            const ButtonChange change = waiting_.front();
            waiting_.pop_front();
            apply(applied_buttons_, change.bit, change.down);
            changed |= change.bit;
            x = change.x;
            y = change.y;
        }
        // Changes still waiting keep the pointer where the last one taken happened.
        if (waiting_.empty()) {
            x = latest_x_;
            y = latest_y_;
            moved_ = false;
        }
        return DriverUpdate{x, y, applied_buttons_};
    }
    if (!moved_) return std::nullopt;
    // moved_ stays set while changes wait, so later looks still report the pointer.
    if (waiting_.empty()) moved_ = false;
    return DriverUpdate{latest_x_, latest_y_, applied_buttons_};
}

}  // namespace platform

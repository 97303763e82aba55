/*
 * Keeps typed characters in one FIFO queue. The backend pushes characters while the program polls,
 * and the program takes one per read_key call. An extended key is stored as 0 then its scan code,
 * so it takes two reads.
 */
#include "platform/keyboard.h"

#include <deque>

#include "platform/backend.h"
#include "platform/close_request.h"
#include "platform/service_reset.h"

namespace platform {
namespace {

std::deque<std::uint8_t> queue;

}  // namespace

void detail::reset_keyboard() { queue.clear(); }

bool key_pressed() {
    if (!queue.empty()) return true;
    backend().poll_keyboard();
    end_run_if_forced();
    return !queue.empty();
}

std::uint8_t read_key() {
    while (queue.empty()) {
        backend().poll_keyboard();
        end_run_if_forced();
    }
    const std::uint8_t character = queue.front();
    queue.pop_front();
    return character;
}

void push_key(std::uint8_t character) { queue.push_back(character); }

void push_extended_key(std::uint8_t scan_code) {
    queue.push_back(0);
    queue.push_back(scan_code);
}

void clear_keys() { queue.clear(); }

}  // namespace platform

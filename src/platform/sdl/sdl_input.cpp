#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/sdl/sdl_video.h"

namespace platform {
namespace {

// Extended keys: SDL key to PC scan code.
struct ExtendedKey {
    SDL_Keycode key;
    std::uint8_t scan_code;
};
constexpr ExtendedKey extended_keys[] = {
    {SDLK_F1, scan::f1},          {SDLK_F2, scan::f2},      {SDLK_F3, scan::f3},
    {SDLK_F4, scan::f4},          {SDLK_F5, scan::f5},      {SDLK_F6, scan::f6},
    {SDLK_F7, scan::f7},          {SDLK_F8, scan::f8},      {SDLK_F9, scan::f9},
    {SDLK_F10, scan::f10},        {SDLK_HOME, scan::home},  {SDLK_UP, scan::up},
    {SDLK_PAGEUP, scan::page_up}, {SDLK_LEFT, scan::left},  {SDLK_RIGHT, scan::right},
    {SDLK_END, scan::end},        {SDLK_DOWN, scan::down},  {SDLK_PAGEDOWN, scan::page_down},
    {SDLK_INSERT, scan::insert},  {SDLK_DELETE, scan::del},
};

// The keypad's second meaning while Num Lock is off.
constexpr ExtendedKey keypad_keys[] = {
    {SDLK_KP_7, scan::home},     {SDLK_KP_8, scan::up},        {SDLK_KP_9, scan::page_up},
    {SDLK_KP_4, scan::left},     {SDLK_KP_6, scan::right},     {SDLK_KP_1, scan::end},
    {SDLK_KP_2, scan::down},     {SDLK_KP_3, scan::page_down}, {SDLK_KP_0, scan::insert},
    {SDLK_KP_PERIOD, scan::del},
};

// Plain keys that bring no text of their own.
struct PlainKey {
    SDL_Keycode key;
    std::uint8_t character;
};
constexpr PlainKey plain_keys[] = {
    {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27}, {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},
};

std::uint16_t button_bit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

}  // namespace

bool SdlInput::take(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (warp_pending_ && event.motion.x == warp_x_ && event.motion.y == warp_y_) {
            warp_pending_ = false;
            return false;
        }
        buttons_.pointer_moved(event.motion.x, event.motion.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        buttons_.button(button_bit(event.button.button), event.type == SDL_MOUSEBUTTONDOWN, event.button.x,
                        event.button.y);
        return true;
    }
    case SDL_KEYDOWN: take_key(event); return true;
    case SDL_TEXTINPUT:
        if (SDL_GetModState() & KMOD_CTRL) return true;
        for (const char* c = event.text.text; *c; ++c) {
            const auto byte = static_cast<unsigned char>(*c);
            if (byte >= 32 && byte <= 126) push_key(byte);
        }
        return true;
    default: return false;
    }
}

void SdlInput::take_key(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    const Uint16 mods = event.key.keysym.mod;
    if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mods & KMOD_ALT))) {
        if (!event.key.repeat) video_.toggle_fullscreen();
        return;
    }
    if (key == SDLK_F12) {
        if (!event.key.repeat) scaling_requested_ = true;
        return;
    }
    if (mods & KMOD_CTRL) {
        // Ctrl with a letter is the control character of that letter, as on a PC (Ctrl+Z is 26).
        if (key >= SDLK_a && key <= SDLK_z && !(mods & KMOD_ALT))
            push_key(static_cast<std::uint8_t>(key - SDLK_a + 1));
        return;
    }
    for (const auto& k : extended_keys)
        if (k.key == key) return push_extended_key(k.scan_code);
    if (!(mods & KMOD_NUM))
        for (const auto& k : keypad_keys)
            if (k.key == key) return push_extended_key(k.scan_code);
    for (const auto& k : plain_keys)
        if (k.key == key) return push_key(k.character);
}

bool SdlInput::take_scaling_request() {
    const bool requested = scaling_requested_;
    scaling_requested_ = false;
    return requested;
}

void SdlInput::update_driver(bool mouse_read) {
    if (const auto update = buttons_.update(mouse_read)) set_driver(update->x, update->y, update->buttons);
}

// A window position to the driver, with the buttons taken so far.
void SdlInput::set_driver(int window_x, int window_y, std::uint16_t buttons) {
    int x = 0, y = 0;
    video_.window_to_picture(window_x, window_y, x, y);
    host_x_ = x;
    host_y_ = y;
    driver_set_host_pointer(x, y, buttons);
    // The driver's limits hold the pointer: keep the host pointer with it.
    if (driver_pointer_x() != host_x_ || driver_pointer_y() != host_y_)
        pointer_moved(driver_pointer_x(), driver_pointer_y());
}

void SdlInput::pointer_moved(int x, int y) {
    // Setting the same limits again moves nothing; warping then would lose motion not yet read.
    if (x == host_x_ && y == host_y_) return;
    warp(x, y);
}

void SdlInput::picture_moved() { warp(driver_pointer_x(), driver_pointer_y()); }

void SdlInput::warp(int x, int y) {
    host_x_ = x;
    host_y_ = y;
    // A pointer out on the desktop is the user's: it is not pulled into the window.
    if (SDL_GetMouseFocus() != video_.window()) return;
    video_.picture_to_window(x, y, warp_x_, warp_y_);
    warp_pending_ = true;
    SDL_WarpMouseInWindow(video_.window(), warp_x_, warp_y_);
}

}  // namespace platform

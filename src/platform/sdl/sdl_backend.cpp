#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/keyboard.h"
#include "platform/mouse_driver.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

constexpr auto frame_period = std::chrono::microseconds(1000000 / 70);
// The VGA blinks text 16 frames on, 16 frames off.
constexpr auto blink_half_period = frame_period * 16;
// Room left for the window frame and title bar when choosing the opening size.
constexpr int frame_allowance_x = 16;
constexpr int frame_allowance_y = 48;
constexpr int idle_wait_ms = 2;
// After this many polls without input (and no button held) the wait grows; input still wakes it at once.
constexpr int long_idle_polls = 250;
constexpr int long_idle_wait_ms = 8;
constexpr int pause_slice_ms = 5;

// The pointer arrow in 320 x 200 pixels: X outline, o face, . clear. Hot spot top-left.
constexpr const char* arrow[] = {
    "X.......",
    "XX......",
    "XoX.....",
    "XooX....",
    "XoooX...",
    "XooooX..",
    "XoooooX.",
    "XooooooX",
    "XooXXXXX",
    "XoX.....",
    "XX......",
};
constexpr int arrow_width = 8;
constexpr int arrow_height = sizeof arrow / sizeof arrow[0];

std::runtime_error sdl_failure(const char* what) {
    return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// Extended keys: SDL key to PC scan code.
struct ExtendedKey {
    SDL_Keycode key;
    std::uint8_t scan_code;
};
constexpr ExtendedKey extended_keys[] = {
    {SDLK_F1, scan::f1},          {SDLK_F2, scan::f2},         {SDLK_F3, scan::f3},
    {SDLK_F4, scan::f4},          {SDLK_F5, scan::f5},         {SDLK_F6, scan::f6},
    {SDLK_F7, scan::f7},          {SDLK_F8, scan::f8},         {SDLK_F9, scan::f9},
    {SDLK_F10, scan::f10},        {SDLK_HOME, scan::home},     {SDLK_UP, scan::up},
    {SDLK_PAGEUP, scan::page_up}, {SDLK_LEFT, scan::left},     {SDLK_RIGHT, scan::right},
    {SDLK_END, scan::end},        {SDLK_DOWN, scan::down},     {SDLK_PAGEDOWN, scan::page_down},
    {SDLK_INSERT, scan::insert},  {SDLK_DELETE, scan::del},
};

// The keypad's second meaning while Num Lock is off.
constexpr ExtendedKey keypad_keys[] = {
    {SDLK_KP_7, scan::home},     {SDLK_KP_8, scan::up},  {SDLK_KP_9, scan::page_up},
    {SDLK_KP_4, scan::left},     {SDLK_KP_6, scan::right}, {SDLK_KP_1, scan::end},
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

bool SdlBackend::FrameInputs::operator==(const FrameInputs& other) const {
    if (mode != other.mode || pointer_visible != other.pointer_visible) return false;
    if (pointer_visible && (pointer_x != other.pointer_x || pointer_y != other.pointer_y))
        return false;
    if (mode == VideoMode::graphics) return page == other.page && dac == other.dac;
    if (blink_on != other.blink_on || cursor_visible != other.cursor_visible) return false;
    if (cursor_visible && (cursor_column != other.cursor_column || cursor_row != other.cursor_row))
        return false;
    return std::equal(cells.begin(), cells.end(), other.cells.begin(), other.cells.end(),
                      [](const TextCell& a, const TextCell& b) {
                          return a.character == b.character && a.attribute == b.attribute;
                      });
}

SdlBackend::SdlBackend() : rgb_(640 * 400 * 3) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw sdl_failure("cannot start SDL");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_Rect usable{0, 0, 1280, 800};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const int scale = std::max(1, std::min((usable.w - frame_allowance_x) / screen_width,
                                           (usable.h - frame_allowance_y) / screen_height));
    window_ = SDL_CreateWindow("Tessellor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               screen_width * scale, screen_height * scale, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        SDL_Quit();
        throw sdl_failure("cannot open the window");
    }
    SDL_SetWindowMinimumSize(window_, screen_width, screen_height);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_) {
        graphics_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24,
                                              SDL_TEXTUREACCESS_STREAMING, 320, 200);
        text_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24,
                                          SDL_TEXTUREACCESS_STREAMING, 640, 400);
    }
    if (!renderer_ || !graphics_texture_ || !text_texture_) {
        const auto failure = sdl_failure("cannot draw into the window");
        if (renderer_) SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw failure;
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    picture_.rgb = rgb_.data();
    epoch_ = Clock::now();
    next_frame_ = epoch_;
}

SdlBackend::~SdlBackend() {
    if (audio_device_ != 0) SDL_CloseAudioDevice(audio_device_);
    SDL_DestroyTexture(text_texture_);
    SDL_DestroyTexture(graphics_texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlBackend::poll() {
    const bool input = pump_events();
    const bool due = Clock::now() >= next_frame_;
    present_if_due();
    // An idle program polls without end; a short wait here leaves the machine idle.
    if (input || host_buttons_ != 0) idle_polls_ = 0;
    else if (idle_polls_ < long_idle_polls) ++idle_polls_;
    if (!input && !due)
        wait_for_event(idle_polls_ >= long_idle_polls ? long_idle_wait_ms : idle_wait_ms);
}

void SdlBackend::pause(std::uint32_t ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        pump_events();
        present_if_due();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        wait_for_event(static_cast<int>(std::min<std::int64_t>(left.count(), pause_slice_ms)));
    }
}

void SdlBackend::wait_retrace() {
    const auto since = Clock::now() - epoch_;
    const auto retrace = epoch_ + (since / frame_period + 1) * frame_period;
    for (;;) {
        pump_events();
        present_if_due();
        const auto now = Clock::now();
        if (now >= retrace) break;
        std::this_thread::sleep_for(std::min<Clock::duration>(retrace - now, 5ms));
    }
}

void SdlBackend::wait_for_event(int ms) {
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

bool SdlBackend::blink_phase_on() const {
    return ((Clock::now() - epoch_) / blink_half_period) % 2 == 0;
}

bool SdlBackend::pump_events() {
    bool input = false;
    std::uint16_t pressed_now = 0;
    if (deferred_release_ != 0) {
        host_buttons_ &= static_cast<std::uint16_t>(~deferred_release_);
        deferred_release_ = 0;
        set_host_pointer(deferred_x_, deferred_y_);
        input = true;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // A click whose press and release come in one batch: the release waits for
        // the next poll, so the program sees the button down at least once.
        if (event.type == SDL_MOUSEBUTTONUP && (button_bit(event.button.button) & pressed_now)) {
            deferred_release_ = button_bit(event.button.button);
            deferred_x_ = event.button.x;
            deferred_y_ = event.button.y;
            return true;
        }
        if (event.type == SDL_MOUSEBUTTONDOWN) pressed_now |= button_bit(event.button.button);
        switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
        case SDL_QUIT:
            input = true;
            break;
        default:
            break;
        }
        handle(event);
    }
    return input;
}

void SdlBackend::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // The first close asks the program to end as F10 would; a second one ends it.
        if (++close_requests_ == 1) {
            push_extended_key(scan::f10);
        } else {
            tone(false, 0);
            throw ProcessEnd{0};
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED)
            frame_stale_ = true;
        break;
    case SDL_MOUSEMOTION:
        if (warp_pending_ && event.motion.x == warp_window_x_ && event.motion.y == warp_window_y_) {
            warp_pending_ = false;
            break;
        }
        set_host_pointer(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const std::uint16_t bit = button_bit(event.button.button);
        if (event.type == SDL_MOUSEBUTTONDOWN) host_buttons_ |= bit;
        else host_buttons_ &= static_cast<std::uint16_t>(~bit);
        set_host_pointer(event.button.x, event.button.y);
        break;
    }
    case SDL_KEYDOWN:
        handle_key(event);
        break;
    case SDL_TEXTINPUT:
        if (SDL_GetModState() & KMOD_CTRL) break;
        for (const char* c = event.text.text; *c; ++c) {
            const auto byte = static_cast<unsigned char>(*c);
            if (byte >= 32 && byte <= 126) push_key(byte);
        }
        break;
    default:
        break;
    }
}

void SdlBackend::handle_key(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    const Uint16 mods = event.key.keysym.mod;
    if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mods & KMOD_ALT))) {
        if (!event.key.repeat) toggle_fullscreen();
        return;
    }
    if (mods & KMOD_CTRL) return;
    for (const auto& k : extended_keys)
        if (k.key == key) return push_extended_key(k.scan_code);
    if (!(mods & KMOD_NUM))
        for (const auto& k : keypad_keys)
            if (k.key == key) return push_extended_key(k.scan_code);
    for (const auto& k : plain_keys)
        if (k.key == key) return push_key(k.character);
}

void SdlBackend::toggle_fullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    frame_stale_ = true;
}

void SdlBackend::picture_place(int picture_width, int picture_height, int& x, int& y, int& w,
                               int& h) const {
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    const int scale = std::min(out_w / picture_width, out_h / picture_height);
    if (scale >= 1) {
        w = picture_width * scale;
        h = picture_height * scale;
    } else if (out_w * picture_height < out_h * picture_width) {
        // Smaller than the picture: fit it, keeping its shape.
        w = std::max(1, out_w);
        h = std::max(1, out_w * picture_height / picture_width);
    } else {
        h = std::max(1, out_h);
        w = std::max(1, out_h * picture_width / picture_height);
    }
    x = (out_w - w) / 2;
    y = (out_h - h) / 2;
}

// Window size, drawable size and where the picture of the current mode lies in it.
SdlBackend::PointerGeometry SdlBackend::pointer_geometry() const {
    PointerGeometry g;
    SDL_GetWindowSize(window_, &g.win_w, &g.win_h);
    SDL_GetRendererOutputSize(renderer_, &g.out_w, &g.out_h);
    const bool graphics = video_mode() == VideoMode::graphics;
    picture_place(graphics ? 320 : 640, graphics ? 200 : 400, g.px, g.py, g.pw, g.ph);
    return g;
}

// Window coordinates through the letterbox to 320 x 200 pixels, clamped.
void SdlBackend::set_host_pointer(int window_x, int window_y) {
    const PointerGeometry g = pointer_geometry();
    const int win_w = g.win_w, win_h = g.win_h, out_w = g.out_w, out_h = g.out_h;
    const int px = g.px, py = g.py, pw = g.pw, ph = g.ph;
    const long ox = static_cast<long>(window_x) * out_w / std::max(1, win_w);
    const long oy = static_cast<long>(window_y) * out_h / std::max(1, win_h);
    const long sx = (ox - px) * screen_width;
    const long sy = (oy - py) * screen_height;
    host_x_ = static_cast<int>(std::clamp<long>(sx < 0 ? -1 : sx / pw, 0, screen_width - 1));
    host_y_ = static_cast<int>(std::clamp<long>(sy < 0 ? -1 : sy / ph, 0, screen_height - 1));
    driver_set_host_pointer(host_x_, host_y_, host_buttons_);
    // The driver's limits hold the pointer: keep the host pointer with it.
    if (driver_pointer_x() != host_x_ || driver_pointer_y() != host_y_)
        pointer_moved(driver_pointer_x(), driver_pointer_y());
}

void SdlBackend::pointer_moved(int x, int y) {
    // Setting the same limits again moves nothing; warping then would lose motion not yet read.
    if (x == host_x_ && y == host_y_) return;
    warp_host_pointer(x, y);
}

void SdlBackend::warp_host_pointer(int x, int y) {
    host_x_ = x;
    host_y_ = y;
    // A pointer out on the desktop is the user's: it is not pulled into the window.
    if (SDL_GetMouseFocus() != window_) return;
    const PointerGeometry g = pointer_geometry();
    const int win_w = g.win_w, win_h = g.win_h, out_w = g.out_w, out_h = g.out_h;
    const int px = g.px, py = g.py, pw = g.pw, ph = g.ph;
    // The middle of the pixel, back to window coordinates.
    const long ox = px + (static_cast<long>(x) * pw + pw / 2) / screen_width;
    const long oy = py + (static_cast<long>(y) * ph + ph / 2) / screen_height;
    warp_window_x_ = static_cast<int>(ox * win_w / std::max(1, out_w));
    warp_window_y_ = static_cast<int>(oy * win_h / std::max(1, out_h));
    warp_pending_ = true;
    SDL_WarpMouseInWindow(window_, warp_window_x_, warp_window_y_);
}

void SdlBackend::collect(FrameInputs& inputs) const {
    inputs.mode = video_mode();
    inputs.pointer_visible = driver_pointer_visible();
    inputs.pointer_x = driver_pointer_x();
    inputs.pointer_y = driver_pointer_y();
    if (inputs.mode == VideoMode::graphics) {
        inputs.page.assign(screen_page(), screen_page() + page_size);
        inputs.dac = dac();
        return;
    }
    inputs.blink_on = blink_phase_on();
    inputs.cursor_visible = text_cursor_visible();
    inputs.cursor_column = text_cursor_column();
    inputs.cursor_row = text_cursor_row();
    inputs.cells.resize(text_columns * text_rows);
    for (int row = 1; row <= text_rows; ++row)
        for (int column = 1; column <= text_columns; ++column)
            inputs.cells[(row - 1) * text_columns + column - 1] = text_cell(column, row);
}

void SdlBackend::present_if_due() {
    const auto now = Clock::now();
    if (now < next_frame_) return;
    next_frame_ = std::max(next_frame_ + frame_period, now);
    collect(next_inputs_);
    if (!frame_stale_ && next_inputs_ == last_frame_) return;
    const bool mode_changed = next_inputs_.mode != last_frame_.mode;
    std::swap(last_frame_, next_inputs_);
    // The picture changed size in the window: put the host pointer back over the driver's.
    if (mode_changed) warp_host_pointer(driver_pointer_x(), driver_pointer_y());
    frame_stale_ = false;
    present();
}

void SdlBackend::present() {
    render_display(picture_, last_frame_.blink_on);
    if (last_frame_.pointer_visible) draw_pointer();
    SDL_Texture* texture = picture_.width == 320 ? graphics_texture_ : text_texture_;
    SDL_UpdateTexture(texture, nullptr, picture_.rgb, picture_.width * 3);
    SDL_Rect place;
    picture_place(picture_.width, picture_.height, place.x, place.y, place.w, place.h);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture, nullptr, &place);
    SDL_RenderPresent(renderer_);
}

// The pointer goes over our copy of the picture, never into display memory.
void SdlBackend::draw_pointer() {
    const int px = last_frame_.pointer_x, py = last_frame_.pointer_y;
    std::uint8_t* rgb = picture_.rgb;
    if (picture_.width == 320) {
        for (int row = 0; row < arrow_height; ++row) {
            for (int column = 0; column < arrow_width; ++column) {
                const char dot = arrow[row][column];
                const int x = px + column, y = py + row;
                if (dot == '.' || x >= screen_width || y >= screen_height) continue;
                const std::uint8_t v = dot == 'X' ? 0 : 255;
                std::memset(rgb + (y * screen_width + x) * 3, v, 3);
            }
        }
        return;
    }
    // Text mode: the cell under the pointer with its colours swapped.
    const int column = std::clamp(px / 4, 0, text_columns - 1);
    const int row = std::clamp(py / 8, 0, text_rows - 1);
    const TextCell cell = text_cell(column + 1, row + 1);
    const auto fg = text_mode_rgb(cell.attribute & 0x0F);
    const auto bg = text_mode_rgb((cell.attribute >> 4) & 0x07);
    for (int line = 0; line < 16; ++line) {
        std::uint8_t* p = rgb + ((row * 16 + line) * picture_.width + column * 8) * 3;
        for (int x = 0; x < 8; ++x, p += 3) {
            const bool foreground = p[0] == fg[0] && p[1] == fg[1] && p[2] == fg[2];
            std::memcpy(p, foreground ? bg.data() : fg.data(), 3);
        }
    }
}

void SdlBackend::tone(bool on, unsigned hertz) {
    if (!on) {
        tone_hertz_ = 0;
        if (audio_device_ != 0) SDL_PauseAudioDevice(audio_device_, 1);
        return;
    }
    if (audio_device_ == 0 && !audio_unavailable_) {
        // The sound device is opened at the first tone; without one the tone is silent.
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = &SdlBackend::audio_callback;
        want.userdata = this;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
            audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audio_device_ == 0) {
            audio_unavailable_ = true;
            return;
        }
        audio_rate_ = have.freq > 0 ? have.freq : 44100;
    }
    if (audio_device_ == 0) return;
    tone_hertz_ = hertz;
    SDL_PauseAudioDevice(audio_device_, 0);
}

// A square wave at the requested frequency while the tone is on, silence otherwise.
void SdlBackend::audio_callback(void* self, std::uint8_t* stream, int length) {
    auto& backend = *static_cast<SdlBackend*>(self);
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    const int count = length / 2;
    const unsigned hertz = backend.tone_hertz_;
    const double step = hertz ? static_cast<double>(hertz) / backend.audio_rate_ : 0.0;
    for (int i = 0; i < count; ++i) {
        if (!hertz) {
            samples[i] = 0;
            continue;
        }
        samples[i] = backend.tone_phase_ < 0.5 ? 6000 : -6000;
        backend.tone_phase_ += step;
        if (backend.tone_phase_ >= 1.0) backend.tone_phase_ -= 1.0;
    }
}

}  // namespace platform

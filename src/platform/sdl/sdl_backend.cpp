/*
 * Runs the SDL window behind the Backend calls. Every poll, pause and retrace wait drains SDL
 * events, lets SdlInput pass the pointer and buttons to the mouse driver, and lets SdlVideo
 * present when a frame is due. SdlInput converts window positions through SdlVideo's scaling, so
 * each new scaling is followed by picture_moved. A scaling given to the constructor or chosen with
 * F12 is written to the settings file.
 */
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/close_request.h"
#include "platform/keyboard.h"
#include "platform/sdl/window_settings.h"

namespace platform {
namespace {

constexpr int idle_wait_ms = 2;
// After this many polls without input (and no button held) the wait grows; input still wakes it at once.
constexpr int long_idle_polls = 250;
constexpr int long_idle_wait_ms = 8;
constexpr int pause_slice_ms = 5;
// One retrace at 70 Hz: 1000000 / 70 = 14285 microseconds.
constexpr auto retrace_period = std::chrono::microseconds(1000000 / 70);

Scaling opening_scaling(std::optional<Scaling> chosen, const std::string& settings_file) {
    if (chosen) return *chosen;
    return remembered_scaling(settings_file).value_or(Scaling::pixel);
}

}  // namespace

std::string SdlBackend::window_settings_file() { return window_settings_path(); }

SdlBackend::SdlBackend(std::optional<Scaling> scaling, std::string settings_file)
    : settings_file_(std::move(settings_file)), video_(opening_scaling(scaling, settings_file_)) {
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    if (scaling) remember_scaling(settings_file_, *scaling);
}

SdlBackend::~SdlBackend() = default;

void SdlBackend::set_scaling(Scaling scaling) {
    video_.set_scaling(scaling);
    // The picture moved under the host pointer: put it back over the driver's.
    input_.picture_moved();
    remember_scaling(settings_file_, scaling);
}

void SdlBackend::poll() { step(true); }

void SdlBackend::poll_keyboard() { step(false); }

void SdlBackend::step(bool mouse_read) {
    const bool input = pump_events();
    input_.update_driver(mouse_read);
    const bool due = video_.present_if_due();
    // An idle program polls without end; a short wait here leaves the machine idle.
    if (input || input_.busy())
        idle_polls_ = 0;
    else if (idle_polls_ < long_idle_polls)
        ++idle_polls_;
    // There is no wait after input or a presented frame, so a busy program is not slowed.
    if (!input && !due) wait_for_event(idle_polls_ >= long_idle_polls ? long_idle_wait_ms : idle_wait_ms);
}

void SdlBackend::pause(std::uint32_t ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        pump_events();
        input_.update_driver(false);
        video_.present_if_due();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // Waits in slices of at most 5 ms, so events are pumped and frames presented throughout
        // the pause.
        wait_for_event(static_cast<int>(std::min<std::int64_t>(left.count(), pause_slice_ms)));
    }
}

void SdlBackend::wait_retrace() {
    static const auto epoch = std::chrono::steady_clock::now();
    const auto since = std::chrono::steady_clock::now() - epoch;
    // Retraces lie on a fixed grid from the first call. At 20 ms in, 20 / 14.285 gives 1 whole
    // period, so the wait ends at 2 periods, about 28.6 ms.
    const auto retrace = epoch + (since / retrace_period + 1) * retrace_period;
    for (;;) {
        pump_events();
        input_.update_driver(false);
        video_.present_if_due();
        const auto now = std::chrono::steady_clock::now();
        if (now >= retrace) break;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(retrace - now, std::chrono::milliseconds(5)));
    }
}

void SdlBackend::tone(bool on, unsigned hertz) { sound_.tone(on, hertz); }

void SdlBackend::pointer_moved(int x, int y) { input_.pointer_moved(x, y); }

void SdlBackend::title_changed(const char* title) { SDL_SetWindowTitle(video_.window(), title); }

void SdlBackend::wait_for_event(int ms) {
    // The null event pointer only waits; whatever arrived stays queued for the next pump.
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

bool SdlBackend::pump_events() {
    bool input = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            // Every close reaches the editor, which leaves what it is doing at once;
            // the first also asks it to quit as F10 would.
            if (!close_requested()) push_extended_key(scan::f10);
            request_close();
            input = true;
            break;
        case SDL_WINDOWEVENT:
            // Only these window events reach the video, and none of them counts as input.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESTORED)
                video_.window_changed();
            break;
        default: input |= input_.take(event); break;
        }
    }
    // F12 only sets a flag, so several presses in one batch of events move the scaling one step,
    // after every event is taken.
    if (input_.take_scaling_request()) set_scaling(next_scaling(video_.scaling()));
    return input;
}

}  // namespace platform

#pragma once
// The window a person uses: the display presented at its refresh, integer
// scaled and letterboxed; the mouse, keyboard and tone of the host.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/text_screen.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform {

class SdlBackend : public Backend {
public:
    // Opens the window; throws std::runtime_error when there is no display.
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void poll() override;
    void pause(std::uint32_t ms) override;
    void wait_retrace() override;
    void tone(bool on, unsigned hertz) override;
    void pointer_moved(int x, int y) override;

private:
    using Clock = std::chrono::steady_clock;

    // What a presented frame was made of; a frame equal to the last is not presented again.
    struct FrameInputs {
        VideoMode mode = VideoMode::text;
        std::vector<std::uint8_t> page;
        Dac dac{};
        std::vector<TextCell> cells;
        bool cursor_visible = false;
        int cursor_column = 0, cursor_row = 0;
        bool blink_on = false;
        bool pointer_visible = false;
        int pointer_x = 0, pointer_y = 0;
        bool operator==(const FrameInputs&) const;
    };

    // Takes every waiting event; true when any of them was input.
    bool pump_events();
    void handle(const SDL_Event& event);
    void handle_key(const SDL_Event& event);
    void set_host_pointer(int window_x, int window_y);
    // Moves the host pointer over (x, y) of the picture (320 x 200 pixels).
    void warp_host_pointer(int x, int y);
    void toggle_fullscreen();
    // Presents when a frame is due and something on screen changed.
    void present_if_due();
    void present();
    void collect(FrameInputs& inputs) const;
    void draw_pointer();
    // Where the picture goes in the renderer's output, and the window-to-output ratio.
    void picture_place(int picture_width, int picture_height, int& x, int& y, int& w, int& h) const;
    struct PointerGeometry {
        int win_w = 1, win_h = 1, out_w = 1, out_h = 1;
        int px = 0, py = 0, pw = 1, ph = 1;
    };
    PointerGeometry pointer_geometry() const;
    // Sleeps up to `ms`, waking early for an event.
    void wait_for_event(int ms);
    bool blink_phase_on() const;
    static void audio_callback(void* self, std::uint8_t* stream, int length);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* graphics_texture_ = nullptr;  // 320 x 200
    SDL_Texture* text_texture_ = nullptr;      // 640 x 400
    std::vector<std::uint8_t> rgb_;
    Picture picture_;
    FrameInputs last_frame_;
    FrameInputs next_inputs_;  // reused, so a due frame allocates nothing
    bool frame_stale_ = true;  // the window was resized or exposed: present regardless
    Clock::time_point epoch_;
    Clock::time_point next_frame_;
    bool fullscreen_ = false;
    int close_requests_ = 0;
    int idle_polls_ = 0;  // polls in a row without input

    // The host pointer in 320 x 200 pixels and its buttons (bit 0 left, 1 right, 2 middle).
    int host_x_ = screen_width / 2, host_y_ = screen_height / 2;
    std::uint16_t host_buttons_ = 0;
    // A release held back to the next poll (button bit, window position).
    std::uint16_t deferred_release_ = 0;
    int deferred_x_ = 0, deferred_y_ = 0;
    // The motion event our own warp will cause, skipped once.
    bool warp_pending_ = false;
    int warp_window_x_ = 0, warp_window_y_ = 0;

    // Sound: opened at the first tone; 0 while not open.
    std::uint32_t audio_device_ = 0;
    bool audio_unavailable_ = false;
    int audio_rate_ = 44100;
    std::atomic<unsigned> tone_hertz_{0};
    double tone_phase_ = 0.0;  // touched by the audio thread only
};

}  // namespace platform

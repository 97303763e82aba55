#pragma once
// The window and its picture: the display converted and scaled into the
// window's surface, only where it changed and at most once per refresh.
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/sdl/scaling.h"
#include "platform/text_screen.h"

struct SDL_Window;
struct SDL_Surface;

namespace platform {

class SdlVideo {
public:
    // Opens the window at the largest whole multiple of 320 x 200 that fits the
    // usable desktop; throws std::runtime_error when there is no display.
    explicit SdlVideo(Scaling scaling);
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    SDL_Window* window() const { return window_; }
    // Presents what changed since the last frame when a refresh is due; true when one was due.
    bool present_if_due();
    // Presents what changed since the last frame now; true when anything was presented.
    bool present_changes();
    // The window was resized, exposed or restored: the next frame is drawn whole.
    void window_changed() { stale_ = true; }
    void toggle_fullscreen();
    Scaling scaling() const { return scaling_; }
    void set_scaling(Scaling scaling);

    // A window position as a pixel of the 320 x 200 picture, clamped to it.
    void window_to_picture(int window_x, int window_y, int& x, int& y) const;
    // The middle of a picture pixel as a window position.
    void picture_to_window(int x, int y, int& window_x, int& window_y) const;
    // Frames presented so far, and the window rows the last one updated.
    int frames() const { return frames_; }
    int rows_updated() const { return rows_updated_; }

private:
    using Clock = std::chrono::steady_clock;

    void take_surface();
    void map_colours();
    void find_graphics_changes();
    void find_text_changes(bool blink_on);
    void find_pointer_changes();
    void render_graphics_row(int row);
    void render_text_row(int row, bool blink_on);
    void draw_pointer();
    void mark_rows(int first, int count);
    void scale_to_window(bool whole);
    PictureRect rect() const;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the window's own, or canvas_ when that is not 32-bit
    SDL_Surface* canvas_ = nullptr;
    Scaling scaling_;
    bool fullscreen_ = false;
    bool stale_ = true;
    int frames_ = 0;
    int rows_updated_ = 0;
    Clock::time_point epoch_;
    Clock::time_point next_frame_;
    Clock::duration frame_period_;

    // The picture as last presented.
    bool have_frame_ = false;
    VideoMode mode_ = VideoMode::text;
    std::vector<std::uint8_t> page_;
    Dac dac_{};
    std::vector<TextCell> cells_;
    bool blink_on_ = true;
    bool cursor_visible_ = false;
    int cursor_column_ = 0, cursor_row_ = 0;
    bool pointer_visible_ = false;
    int pointer_x_ = 0, pointer_y_ = 0;

    // The picture in the surface's pixel format, before scaling (320 x 200 or 640 x 400).
    int source_w_ = 320, source_h_ = 200;
    std::vector<std::uint32_t> source_;
    std::vector<char> dirty_;  // per source row
    std::uint32_t colours_[256]{};
    std::uint32_t text_colours_[16]{};
    std::uint32_t black_ = 0, white_ = 0;  // the pointer's outline and face

    // The scaling for the current window, source size and mode.
    PictureRect placed_;
    ScaleAxis axis_x_, axis_y_;
    std::vector<std::uint32_t> row_a_, row_b_;
};

}  // namespace platform

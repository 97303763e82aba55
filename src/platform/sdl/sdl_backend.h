#pragma once
// The window a person uses: the display presented when it changes, scaled as
// the user chose; the mouse, keyboard and tone of the host.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/sdl/scaling.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_video.h"

namespace platform {

class SdlBackend : public Backend {
public:
    // Opens the window with the scaling given, else the remembered one, else
    // pixel-perfect; throws std::runtime_error when there is no display.
    // `settings_file` is where F12's choice is remembered (empty: nowhere).
    explicit SdlBackend(std::optional<Scaling> scaling = std::nullopt,
                        std::string settings_file = window_settings_file());
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // A mouse read: every button change waiting is seen, one per read.
    void poll() override;
    // A look at the keyboard: the pointer moves, button changes wait for a mouse read.
    void poll_keyboard() override;
    void pause(std::uint32_t ms) override;
    void wait_retrace() override;
    void tone(bool on, unsigned hertz) override;
    void pointer_moved(int x, int y) override;
    void title_changed(const char* title) override;

    Scaling scaling() const { return video_.scaling(); }
    // Shows the picture with that scaling from the next frame on, and remembers it.
    void set_scaling(Scaling scaling);
    const SdlVideo& video() const { return video_; }

    // The user's settings file (see window_settings.h).
    static std::string window_settings_file();

private:
    // Takes every waiting event; true when any of them was the user's input.
    bool pump_events();
    void step(bool mouse_read);
    // Sleeps up to `ms`, waking early for an event.
    void wait_for_event(int ms);

    std::string settings_file_;
    SdlVideo video_;
    SdlInput input_{video_};
    SdlSound sound_;
    int idle_polls_ = 0;  // polls in a row without input
};

}  // namespace platform

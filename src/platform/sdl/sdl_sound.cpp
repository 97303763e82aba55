/*
 * Plays the speaker tone as a square wave through SDL audio. tone() opens the device lazily at the
 * first tone that is on, then stores the frequency and pauses or resumes the device.
 * audio_callback runs on SDL's audio thread, reads that frequency and advances the phase to fill
 * each buffer.
 */
#include "platform/sdl/sdl_sound.h"

#include <SDL.h>

namespace platform {

SdlSound::~SdlSound() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void SdlSound::tone(bool on, unsigned hertz) {
    if (!on) {
        hertz_ = 0;
        if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
        return;
    }
    // A failed open sets unavailable_, so later tones stay silent without trying to open the
    // device again.
    if (device_ == 0 && !unavailable_) {
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = &SdlSound::audio_callback;
        want.userdata = this;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
            device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            unavailable_ = true;
            return;
        }
        // The callback steps the phase by hertz / rate_, so the rate actually obtained keeps the
        // pitch right.
        rate_ = have.freq > 0 ? have.freq : 44100;
    }
    if (device_ == 0) return;
    hertz_ = hertz;
    SDL_PauseAudioDevice(device_, 0);
}

// A square wave at the requested frequency while the tone is on, silence otherwise.
void SdlSound::audio_callback(void* self, std::uint8_t* stream, int length) {
    auto& sound = *static_cast<SdlSound*>(self);
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    const int count = length / 2;
    const unsigned hertz = sound.hertz_;
    // At 440 Hz and 44100 Hz the step is about 0.00998, so each cycle spans roughly 100 samples,
    // half at +6000 and half at -6000.
    const double step = hertz ? static_cast<double>(hertz) / sound.rate_ : 0.0;
    for (int i = 0; i < count; ++i) {
        if (!hertz) {
            samples[i] = 0;
            continue;
        }
        samples[i] = sound.phase_ < 0.5 ? 6000 : -6000;
        sound.phase_ += step;
        if (sound.phase_ >= 1.0) sound.phase_ -= 1.0;
    }
}

}  // namespace platform

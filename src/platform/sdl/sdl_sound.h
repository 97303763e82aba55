#pragma once
// The PC speaker's square-wave tone on the host's sound device.
#include <atomic>
#include <cstdint>

namespace platform {

class SdlSound {
public:
    SdlSound() = default;
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // The device is opened at the first tone; without one the tone is silent.
    void tone(bool on, unsigned hertz);

private:
    static void audio_callback(void* self, std::uint8_t* stream, int length);

    std::uint32_t device_ = 0;  // 0 while not open
    bool unavailable_ = false;
    int rate_ = 44100;
    std::atomic<unsigned> hertz_{0};
    double phase_ = 0.0;  // touched by the audio thread only
};

}  // namespace platform

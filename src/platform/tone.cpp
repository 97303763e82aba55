/*
 * Passes tone starts and stops on to the backend and counts every tone_on call, including repeated
 * ones.
 */
#include "platform/tone.h"

#include "platform/backend.h"
#include "platform/service_reset.h"

namespace platform {
namespace {

int tones = 0;

}  // namespace

void detail::reset_tone() { tones = 0; }

void tone_on(unsigned hertz) {
    ++tones;
    backend().tone(true, hertz);
}

void tone_off() { backend().tone(false, 0); }

int tones_sounded() { return tones; }

}  // namespace platform

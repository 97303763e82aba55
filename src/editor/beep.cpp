/*
 * Sounds a 330 Hz tone, holds it 100 ms, then silences it.
 */
#include "editor/beep.h"

#include "platform/timer.h"
#include "platform/tone.h"

void beep() {
    platform::tone_on(330);
    platform::pause_ms(100);
    platform::tone_off();
}

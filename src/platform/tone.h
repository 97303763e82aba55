#pragma once
// The PC speaker tone.
namespace platform {

void tone_on(unsigned hertz);
void tone_off();
// Tones started so far in this run.
int tones_sounded();

}  // namespace platform

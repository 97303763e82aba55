#pragma once
// The editor's one sound: a 330 Hz tone for 100 ms, for a refused action.

void beep();

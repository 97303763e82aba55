#pragma once
// A refusal said in a small window in the middle of the work area ("SAVE
// FAILED", "NOT ENOUGH MEMORY"), with a beep, until a click or a key.
#include <string_view>

// Takes no memory from the heap, so it can report that the heap is full.
void show_message_window(std::string_view text);

#pragma once
// Internal to the platform: each service puts its own state back to the
// start of a run; reset_platform calls them all.
#include "platform/display.h"

namespace platform::detail {

void reset_display();
void reset_text_screen();
void reset_mouse_driver(bool installed);
void reset_keyboard();
void reset_tone();
void reset_memory(std::uint32_t heap_bytes);
void reset_xms(bool installed, std::uint32_t total_kb, std::uint32_t largest_kb);
void reset_files();
void reset_process(const char* argument, const std::vector<std::string>& later);
void reset_close_request();
void reset_timer(bool fast);

// The display switches to text mode 3 (used by set_text_screen).
void enter_text_mode();

}  // namespace platform::detail

#pragma once
// VGA display emulation: mode 13h display memory, the DAC, the video mode.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr int screen_width = 320;
constexpr int screen_height = 200;
constexpr int page_size = screen_width * screen_height;  // 64000

enum class VideoMode : std::uint8_t { text = 3, graphics = 0x13 };

// The 64000 bytes of display memory (segment A000h); owned by the platform.
std::uint8_t* screen_page();

VideoMode video_mode();
// Mode 13h: display memory cleared, the BIOS default palette loaded.
void set_graphics_screen();
// True once the display has been switched to graphics at least once.
bool graphics_ever_shown();

// The 256 DAC entries, 6-bit components, as displayed.
using Dac = std::array<std::uint8_t, 768>;
const Dac& dac();
// BIOS function 1012h: entries first..first+count-1 from rgb (3 bytes each).
void load_dac_block(int first, int count, const std::uint8_t* rgb);

// The picture as shown: 320 x 200 in graphics mode, 640 x 400 in text mode,
// as 8-bit RGB triples. Returns the width and height written.
struct Picture {
    int width = 0;
    int height = 0;
    std::uint8_t* rgb = nullptr;  // caller's buffer of at least 640*400*3 bytes
};
void render_display(Picture& out, bool blink_phase_on);
// One of the 16 colours of the text mode as 8-bit RGB (index taken modulo 16).
std::array<std::uint8_t, 3> text_mode_rgb(int index);

// Resets every piece of platform state (display, text screen, driver, keys,
// memory budget, XMS); used at the start of a run and between tests.
struct PlatformSettings {
    std::uint32_t heap_bytes = 573440;  // free conventional memory at start
    bool mouse_driver = true;
    bool xms_driver = true;
    std::uint32_t xms_total_kb = 3072;
    std::uint32_t xms_largest_kb = 3072;
    const char* argument = "";                 // first command-line argument
    std::vector<std::string> later_arguments;  // the command-line arguments after the first
    bool fast = false;                         // the deliberate waits are skipped
};
void reset_platform(const PlatformSettings& settings);

}  // namespace platform

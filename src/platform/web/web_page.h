#pragma once
// The page around the editor, as the backend talks to it: the canvas, the
// input the page's listeners collected, the tone, the end of the run. The page's
// own script (site/tessellor_page.js) holds the other side.
#include <cstdint>

namespace platform::web {

// What the page's listeners saw, in order; positions in 320 x 200 pixels.
enum class EventKind : int { none = 0, pointer_moved = 1, button = 2, key = 3 };
struct PageEvent {
    EventKind kind = EventKind::none;
    int x = 0, y = 0;            // pointer_moved, button
    std::uint16_t bit = 0;       // button: 1 left, 2 right, 4 middle
    bool down = false;           // button
    std::uint8_t character = 0;  // key: the DOS character, 0 for an extended key
    std::uint8_t scan_code = 0;  // key: the extended key's scan code
};

// Takes the oldest event waiting; kind none when there is none.
PageEvent next_event();
// Puts RGBA pixels of width x height into the canvas.
void show_picture(const std::uint8_t* rgba, int width, int height);
// Starts (on) or stops the square-wave tone.
void set_tone(bool on, unsigned hertz);
// The editor ended with that exit code: the page says so.
void show_ended(int code);
// Milliseconds of the page's clock (performance.now()).
double now_ms();
// Lets the browser run for about `ms` milliseconds (0: just a turn) while the editor waits.
void yield_to_browser(int ms);
// Lets the browser run for up to `ms` milliseconds; the user's next input ends the wait early.
void wait_for_input(int ms);

}  // namespace platform::web

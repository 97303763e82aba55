#include "platform/web/web_page.h"

#include <emscripten.h>

namespace platform::web {
namespace {

// One event as five numbers: kind, then x, y, button bit and down (pointer), or
// character and scan code (key).
EM_JS(int, page_next_event, (int* out), {
    const event = Module.tessPage.events.shift();
    if (!event) return 0;
    for (let i = 1; i < event.length; ++i) HEAP32[(out >> 2) + i - 1] = event[i];
    return event[0];
});

EM_JS(void, page_show_picture, (const std::uint8_t* rgba, int width, int height),
      { Module.tessPage.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });

EM_JS(void, page_set_tone, (int on, int hertz), { Module.tessPage.tone(on != 0, hertz); });

EM_JS(void, page_show_ended, (int code), { Module.tessPage.ended(code); });

// Sleeps up to `ms`; the page's next input event wakes it early (the page's
// wait() gives the promise).
EM_ASYNC_JS(void, page_wait, (int ms), { await Module.tessPage.wait(ms); });

}  // namespace

PageEvent next_event() {
    int fields[4] = {};
    PageEvent event;
    switch (page_next_event(fields)) {
    case static_cast<int>(EventKind::pointer_moved):
        event.kind = EventKind::pointer_moved;
        event.x = fields[0];
        event.y = fields[1];
        break;
    case static_cast<int>(EventKind::button):
        event.kind = EventKind::button;
        event.x = fields[0];
        event.y = fields[1];
        event.bit = static_cast<std::uint16_t>(fields[2]);
        event.down = fields[3] != 0;
        break;
    case static_cast<int>(EventKind::key):
        event.kind = EventKind::key;
        event.character = static_cast<std::uint8_t>(fields[0]);
        event.scan_code = static_cast<std::uint8_t>(fields[1]);
        break;
    default: break;
    }
    return event;
}

void show_picture(const std::uint8_t* rgba, int width, int height) { page_show_picture(rgba, width, height); }

void set_tone(bool on, unsigned hertz) { page_set_tone(on ? 1 : 0, static_cast<int>(hertz)); }

void show_ended(int code) { page_show_ended(code); }

double now_ms() { return emscripten_get_now(); }

void yield_to_browser(int ms) { emscripten_sleep(static_cast<unsigned>(ms > 0 ? ms : 0)); }

void wait_for_input(int ms) { page_wait(ms); }

}  // namespace platform::web

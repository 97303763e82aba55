// The store of whole-screen copies and the extended-memory report of start-up.
#include "xms/screen_buffers.h"

#include <array>
#include <cstring>
#include <string>

#include "platform/display.h"
#include "platform/text_screen.h"
#include "platform/timer.h"
#include "xms/xms.h"

namespace {

// One extended-memory block that holds a copy of the visible page; its handle is meant to be used
// only while obtained is true.
struct ScreenBuffer {
    XmsHandle handle = 0;
    bool obtained = false;  // an allocation that failed leaves its block unusable
};

// Buffer k, numbered from 1, lives at index k - 1.
std::array<ScreenBuffer, screen_buffer_count> buffers;

constexpr std::uint32_t screen_copy_bytes = platform::page_size;
constexpr std::uint32_t visible_page_address = real_mode_address(platform::video_segment, 0);

// Turns a 1-based buffer number into its entry; an out-of-range number or a block never obtained
// gives null, so the save and restore calls below then do nothing.
ScreenBuffer* obtained_buffer(int k) {
    if (k < 1 || k > screen_buffer_count || !buffers[k - 1].obtained) {
        return nullptr;
    }
    return &buffers[k - 1];
}

}  // namespace

bool setup_screen_buffers() {
    bool present = false;
    platform::clear_text();
    if (!xms_driver_found()) {
        platform::write_text_line("No XMS memory found.");
    } else {
        platform::write_text_line("XMS Detected.......");
        std::uint16_t largest_kb = 0;
        std::uint16_t total_kb = 0;
        // A failed query leaves both sizes at 0, which fails the minimum check below, so extended
        // memory is reported as not used.
        if (xms_query_free(largest_kb, total_kb) == 0) {
            platform::write_text_line(std::to_string(total_kb) + "K free XMS memory, with " +
                                      std::to_string(largest_kb) + "K largest");
        }
        if (total_kb >= xms_minimum_kb && largest_kb >= xms_minimum_kb) {
            platform::write_text_line("Screen buffers allocated in XMS");
            // Each block is allocated on its own; present stays true even when some allocations
            // fail, and those buffers later act as no-ops.
            for (ScreenBuffer& buffer : buffers) {
                buffer.obtained = xms_allocate(screen_buffer_kb, buffer.handle) == 0;
            }
            present = true;
        } else {
            platform::write_text_line("XMS not used due to size limitations");
            present = false;
        }
    }
    platform::deliberate_pause_ms(400);
    platform::write_text_line("Initializing system.... Version " TESS_VERSION);
    platform::deliberate_pause_ms(1000);
    return present;
}

void release_screen_buffers() {
    for (ScreenBuffer& buffer : buffers) {
        if (buffer.obtained) {
            xms_free(buffer.handle);
            // Clearing the flag means a second release frees no handle again.
            buffer.obtained = false;
        }
    }
}

void save_screen_to_xms(int k) {
    if (ScreenBuffer* buffer = obtained_buffer(k)) {
        // Copies the whole page from offset 0 of the video segment into offset 0 of the block; the
        // restore below moves the same bytes back.
        xms_move(screen_copy_bytes, conventional_memory, visible_page_address, buffer->handle, 0);
    }
}

void restore_screen_from_xms(int k) {
    if (ScreenBuffer* buffer = obtained_buffer(k)) {
        xms_move(screen_copy_bytes, buffer->handle, 0, conventional_memory, visible_page_address);
    }
}

void save_screen_to_page(std::uint8_t* backdrop) {
    // A null backdrop skips the copy.
    if (backdrop != nullptr) {
        std::memcpy(backdrop, platform::screen_page(), platform::page_size);
    }
}

void restore_screen_from_page(const std::uint8_t* backdrop) {
    if (backdrop != nullptr) {
        std::memcpy(platform::screen_page(), backdrop, platform::page_size);
    }
}

#include "platform/web/web_frame.h"

#include <algorithm>
#include <cstring>

#include "platform/display.h"
#include "platform/mouse_driver.h"
#include "platform/text_screen.h"

namespace platform::web {
namespace {

constexpr int cell_w = 8, cell_h = 16;
// The VGA blinks text 16 frames of 70 Hz on, 16 off.
constexpr double blink_half_period_ms = 16 * 1000.0 / 70;

// The pointer arrow in 320 x 200 pixels: X outline, o face, . clear. Hot spot
// top-left. The same arrow as the window's.
constexpr const char* arrow[] = {
    "X.......", "XX......", "XoX.....", "XooX....", "XoooX...", "XooooX..",
    "XoooooX.", "XooooooX", "XooXXXXX", "XoX.....", "XX......",
};
constexpr int arrow_w = 8;
constexpr int arrow_h = sizeof arrow / sizeof arrow[0];

bool blink_phase_on(double now_ms) { return static_cast<long long>(now_ms / blink_half_period_ms) % 2 == 0; }

// `rgb` is room for the display's RGB picture, kept by the caller so that a
// frame allocates nothing.
void render_rgba(std::vector<std::uint8_t>& rgb, std::vector<std::uint8_t>& rgba, int& width, int& height,
                 bool blink_on) {
    rgb.resize(640 * 400 * 3);
    Picture picture;
    picture.rgb = rgb.data();
    render_display(picture, blink_on);
    width = picture.width;
    height = picture.height;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    rgba.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        rgba[i * 4] = rgb[i * 3];
        rgba[i * 4 + 1] = rgb[i * 3 + 1];
        rgba[i * 4 + 2] = rgb[i * 3 + 2];
        rgba[i * 4 + 3] = 255;
    }
}

void put_int(std::vector<std::uint8_t>& out, int value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

void render_screenshot(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    std::vector<std::uint8_t> rgb;
    render_rgba(rgb, rgba, width, height, true);
}

// Everything the picture depends on, as bytes: the mode, the page and the
// colours or the text cells, the cursor and (with blinking cells) the blink
// phase, and the pointer.
void WebFrame::take_state(double now_ms, std::vector<std::uint8_t>& state) const {
    state.clear();
    const VideoMode mode = video_mode();
    state.push_back(static_cast<std::uint8_t>(mode));
    if (mode == VideoMode::graphics) {
        state.insert(state.end(), screen_page(), screen_page() + page_size);
        state.insert(state.end(), dac().begin(), dac().end());
    } else {
        bool blinking = false;
        for (int row = 1; row <= text_rows; ++row)
            for (int column = 1; column <= text_columns; ++column) {
                const TextCell cell = text_cell(column, row);
                state.push_back(cell.character);
                state.push_back(cell.attribute);
                blinking |= (cell.attribute & 0x80) != 0;
            }
        state.push_back(text_cursor_visible() ? 1 : 0);
        put_int(state, text_cursor_column());
        put_int(state, text_cursor_row());
        state.push_back(blinking && !blink_phase_on(now_ms) ? 1 : 0);
    }
    state.push_back(driver_pointer_visible() ? 1 : 0);
    put_int(state, driver_pointer_x());
    put_int(state, driver_pointer_y());
}

bool WebFrame::update(double now_ms) {
    take_state(now_ms, scratch_);
    if (scratch_ == state_ && !rgba_.empty()) return false;
    state_.swap(scratch_);
    render_rgba(rgb_, rgba_, width_, height_, blink_phase_on(now_ms));
    if (driver_pointer_visible()) draw_pointer();
    return true;
}

// The arrow over the picture in graphics mode; in text mode the cell under
// the pointer with its colours swapped, as the window shows it.
void WebFrame::draw_pointer() {
    const int px = driver_pointer_x(), py = driver_pointer_y();
    auto set = [&](int x, int y, const std::uint8_t* rgb) {
        std::uint8_t* p = rgba_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
        std::memcpy(p, rgb, 3);
    };
    if (video_mode() == VideoMode::graphics) {
        const std::uint8_t black[3] = {0, 0, 0}, white[3] = {255, 255, 255};
        for (int row = 0; row < arrow_h; ++row)
            for (int column = 0; column < arrow_w; ++column) {
                const char dot = arrow[row][column];
                const int x = px + column, y = py + row;
                if (dot == '.' || x < 0 || y < 0 || x >= width_ || y >= height_) continue;
                set(x, y, dot == 'X' ? black : white);
            }
        return;
    }
    const int column = std::clamp(px / 4, 0, text_columns - 1);
    const int row = std::clamp(py / 8, 0, text_rows - 1);
    const TextCell cell = text_cell(column + 1, row + 1);
    const auto fg = text_mode_rgb(cell.attribute & 0x0F);
    const auto bg = text_mode_rgb((cell.attribute >> 4) & 0x07);
    for (int line = 0; line < cell_h; ++line)
        for (int x = 0; x < cell_w; ++x) {
            const int sx = column * cell_w + x, sy = row * cell_h + line;
            const std::uint8_t* p = rgba_.data() + (static_cast<std::size_t>(sy) * width_ + sx) * 4;
            const bool is_fg = std::memcmp(p, fg.data(), 3) == 0;
            set(sx, sy, is_fg ? bg.data() : fg.data());
        }
}

}  // namespace platform::web

/*
 * Draws the display into the window at most once per refresh, and only where it changed.
 * present_changes compares the display's page, DAC, text cells, cursor and driver pointer with
 * copies kept in members, and marks the changed source rows dirty. It then renders those rows into
 * source_ in the surface's pixel format and lays the pointer over them. Finally it scales only the
 * window rows that read a dirty source row and hands those rectangles to the window. A stale
 * window, the first frame or a change of mode makes the whole picture dirty and clears the
 * surface.
 */
#include "platform/sdl/sdl_video.h"

#include <SDL.h>
#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/font_8x16.h"
#include "platform/mouse_driver.h"

namespace platform {
namespace {

constexpr int text_w = 640, text_h = 400;
constexpr int cell_w = 8, cell_h = 16;
constexpr int cursor_first_line = 14;
// The VGA blinks text 16 frames of 70 Hz on, 16 off.
constexpr auto blink_half_period = std::chrono::microseconds(16 * 1000000 / 70);
// Room left for the window frame and title bar when choosing the opening size.
constexpr int frame_allowance_x = 16;
constexpr int frame_allowance_y = 48;

// The pointer arrow in 320 x 200 pixels: X outline, o face, . clear. Hot spot top-left.
constexpr const char* arrow[] = {
    "X.......", "XX......", "XoX.....", "XooX....", "XoooX...", "XooooX..",
    "XoooooX.", "XooooooX", "XooXXXXX", "XoX.....", "XX......",
};
constexpr int arrow_w = 8;
constexpr int arrow_h = sizeof arrow / sizeof arrow[0];

// Characters read as the user's locale says, or as UTF-8 when it says otherwise.
void use_utf8_characters() {
    // Keeps the environment's locale when it loads and its codeset is UTF-8. Otherwise it tries
    // C.UTF-8, and falls back to plain C when that is missing.
    const char* chosen = std::setlocale(LC_CTYPE, "");
    if (chosen != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C");
}

std::runtime_error sdl_failure(const char* what) {
    return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// 6-bit DAC component to 8 bits, so 63 becomes 255 and 0 stays 0.
std::uint8_t widen(std::uint8_t v) {
    // The top two bits are copied into the low two: 63 gives 255, and 32 gives 128 | 2 = 130.
    v &= 0x3F;
    return std::uint8_t(v << 2 | v >> 4);
}

}  // namespace

SdlVideo::SdlVideo(Scaling scaling)
    : scaling_(scaling),
      page_(page_size),
      cells_(text_columns * text_rows),
      source_(text_w * text_h),
      dirty_(text_h, 1) {
    // The window's own surface, sent to the display rectangle by rectangle, costs
    // far less than a texture redrawn whole through OpenGL (software OpenGL above all).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The window's title is UTF-8 ("Tessellor — NAME"); the desktop takes it only
    // when the characters are read as UTF-8, whatever the user's locale.
    use_utf8_characters();
    // The constructor throws before the destructor can exist, so every failure path below shuts
    // SDL down itself.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw sdl_failure("cannot start SDL");
    // Without a display SDL falls back to drawing nowhere; only a driver the user
    // asked for by name may do that, never an editor nobody can see.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    // Only a fallback SDL picked on its own is refused; a driver named in SDL_VIDEODRIVER passes.
    if ((asked == nullptr || asked[0] == 0) && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_Quit();
        throw std::runtime_error(
            "no display (DISPLAY and WAYLAND_DISPLAY lead to none); "
            "SDL_VIDEODRIVER chooses a video driver by name");
    }
    // These bounds are kept only when neither display query succeeds.
    SDL_Rect usable{0, 0, 1280, 800};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    // A usable area of 1920 x 1040 gives min(1904 / 320, 992 / 200) = min(5, 4) = 4, so the window
    // is 1280 x 800. The step is at least 1 on tiny displays.
    const int step = std::max(1, std::min((usable.w - frame_allowance_x) / screen_width,
                                          (usable.h - frame_allowance_y) / screen_height));
    window_ = SDL_CreateWindow("Tessellor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               screen_width * step, screen_height * step, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        // The error text is captured before SDL_Quit, so it describes the failed call.
        const auto failure = sdl_failure("cannot open the window");
        SDL_Quit();
        throw failure;
    }
    SDL_SetWindowMinimumSize(window_, screen_width, screen_height);
    take_surface();
    if (!surface_) {
        // A host without a surface of its own gets one drawn through its renderer.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1", SDL_HINT_OVERRIDE);
        take_surface();
    }
    if (!surface_) {
        const auto failure = sdl_failure("cannot draw into the window");
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw failure;
    }
    SDL_DisplayMode display{};
    const int hertz =
        SDL_GetCurrentDisplayMode(0, &display) == 0 && display.refresh_rate > 0 ? display.refresh_rate : 60;
    // At 60 Hz the period is 16666 microseconds; a display reporting no rate counts as 60 Hz.
    frame_period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::microseconds(1000000 / hertz));
    epoch_ = Clock::now();
    // With the deadline at the epoch, the first present_if_due is due at once.
    next_frame_ = epoch_;
}

SdlVideo::~SdlVideo() {
    if (canvas_) SDL_FreeSurface(canvas_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

// The window's surface, or a 32-bit canvas blitted onto it when the window's is not 32-bit.
void SdlVideo::take_surface() {
    SDL_Surface* window_surface = SDL_GetWindowSurface(window_);
    // The canvas is rebuilt on every call so it matches the window surface's current size after a
    // resize.
    if (canvas_) {
        SDL_FreeSurface(canvas_);
        canvas_ = nullptr;
    }
    surface_ = window_surface;
    if (window_surface && window_surface->format->BytesPerPixel != 4) {
        canvas_ = SDL_CreateRGBSurfaceWithFormat(0, window_surface->w, window_surface->h, 32,
                                                 SDL_PIXELFORMAT_XRGB8888);
        surface_ = canvas_;
    }
    // Pixel values depend on the surface's format, so every colour is mapped again for each new
    // surface.
    if (surface_) map_colours();
}

void SdlVideo::map_colours() {
    // The colours come from dac_, the registers as last presented, not from the live DAC.
    for (int i = 0; i < 256; ++i)
        colours_[i] =
            SDL_MapRGB(surface_->format, widen(dac_[i * 3]), widen(dac_[i * 3 + 1]), widen(dac_[i * 3 + 2]));
    for (int i = 0; i < 16; ++i) {
        const auto c = text_mode_rgb(i);
        text_colours_[i] = SDL_MapRGB(surface_->format, c[0], c[1], c[2]);
    }
    black_ = SDL_MapRGB(surface_->format, 0, 0, 0);
    white_ = SDL_MapRGB(surface_->format, 255, 255, 255);
}

PictureRect SdlVideo::rect() const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    return picture_rect(scaling_, w, h);
}

void SdlVideo::set_scaling(Scaling scaling) {
    scaling_ = scaling;
    // The next present redraws the whole picture in the new placement.
    stale_ = true;
}

void SdlVideo::toggle_fullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    stale_ = true;
}

void SdlVideo::window_to_picture(int window_x, int window_y, int& x, int& y) const {
    const PictureRect r = rect();
    const long sx = static_cast<long>(window_x - r.x) * screen_width;
    const long sy = static_cast<long>(window_y - r.y) * screen_height;
    // Points left of or above the picture become -1 and clamp to 0; points past it clamp to 319 or
    // 199. With r.x = 40 and r.w = 1280, window x 1319 gives 1279 * 320 / 1280 = 319.
    x = static_cast<int>(std::clamp<long>(sx < 0 ? -1 : sx / r.w, 0, screen_width - 1));
    y = static_cast<int>(std::clamp<long>(sy < 0 ? -1 : sy / r.h, 0, screen_height - 1));
}

void SdlVideo::picture_to_window(int x, int y, int& window_x, int& window_y) const {
    const PictureRect r = rect();
    // Half a scaled pixel is added before dividing: with r.w = 1280, x = 10 gives (12800 + 640) /
    // 320 = 42, inside window pixels 40 to 43.
    window_x = r.x + static_cast<int>((static_cast<long>(x) * r.w + r.w / 2) / screen_width);
    window_y = r.y + static_cast<int>((static_cast<long>(y) * r.h + r.h / 2) / screen_height);
}

void SdlVideo::mark_rows(int first, int count) {
    // Rows are clamped to the current source height, so text-mode spans past row 199 are dropped
    // in graphics mode.
    const int from = std::max(0, first), to = std::min(source_h_, first + count);
    for (int row = from; row < to; ++row) dirty_[row] = 1;
}

bool SdlVideo::present_if_due() {
    const auto now = Clock::now();
    if (now < next_frame_) return false;
    // A late call sets the next deadline no earlier than now, so lateness never builds a backlog
    // of back-to-back frames.
    next_frame_ = std::max(next_frame_ + frame_period_, now);
    // The result says a frame was due, even when present_changes found nothing to draw.
    present_changes();
    return true;
}

bool SdlVideo::present_changes() {
    const auto now = Clock::now();
    const VideoMode mode = video_mode();
    // The phase counts half periods since the epoch: at 300 ms, 300000 / 228571 = 1, which is odd,
    // so blinking text is hidden.
    const bool blink_on = ((now - epoch_) / blink_half_period) % 2 == 0;
    const bool whole = stale_ || !have_frame_ || mode != mode_;
    // The surface is taken again before it is checked, since a resize may have replaced it.
    if (stale_) take_surface();
    if (!surface_) return false;
    if (whole) {
        mode_ = mode;
        source_w_ = mode == VideoMode::graphics ? screen_width : text_w;
        source_h_ = mode == VideoMode::graphics ? screen_height : text_h;
        placed_ = rect();
        axis_x_ = sharp_axis(source_w_, placed_.w);
        axis_y_ = sharp_axis(source_h_, placed_.h);
        row_a_.resize(placed_.w);
        row_b_.resize(placed_.w);
        // Marking every row makes the row finders copy every row and scale_to_window redraw all of
        // them.
        std::fill(dirty_.begin(), dirty_.end(), 1);
        have_frame_ = true;
        stale_ = false;
    }
    if (mode == VideoMode::graphics)
        find_graphics_changes();
    else
        find_text_changes(blink_on);
    find_pointer_changes();
    // When no row is dirty the surface is left untouched and nothing is presented.
    if (!whole && std::find(dirty_.begin(), dirty_.begin() + source_h_, 1) == dirty_.begin() + source_h_)
        return false;

    for (int row = 0; row < source_h_; ++row) {
        if (!dirty_[row]) continue;
        if (mode == VideoMode::graphics)
            render_graphics_row(row);
        else
            render_text_row(row, blink_on);
    }
    // The pointer goes over the rendered rows before scaling, so it reaches the window with them.
    if (pointer_visible_) draw_pointer();
    scale_to_window(whole);
    // The rows are cleared only after scaling, because scale_to_window reads dirty_ to choose its
    // rows.
    std::fill(dirty_.begin(), dirty_.end(), 0);
    ++frames_;
    return true;
}

// Rows whose pixels changed, and rows that show a colour register that changed.
void SdlVideo::find_graphics_changes() {
    const std::uint8_t* page = screen_page();
    const Dac& now = dac();
    bool changed_colour[256]{};
    bool any_colour = false;
    // The registers are compared one by one only when the tables differ; dac_ and the mapped
    // colours are updated before any row renders.
    if (now != dac_) {
        for (int i = 0; i < 256; ++i) {
            changed_colour[i] = std::memcmp(&now[i * 3], &dac_[i * 3], 3) != 0;
            any_colour |= changed_colour[i];
        }
        dac_ = now;
        map_colours();
    }
    for (int row = 0; row < screen_height; ++row) {
        const std::uint8_t* line = page + row * screen_width;
        std::uint8_t* kept = page_.data() + row * screen_width;
        // A row already dirty is still copied, so page_ stays equal to what is presented.
        if (dirty_[row] || std::memcmp(line, kept, screen_width) != 0) {
            dirty_[row] = 1;
            std::memcpy(kept, line, screen_width);
            continue;
        }
        // A row with unchanged pixels is redrawn only when it uses a register whose colour
        // changed.
        if (any_colour)
            for (int x = 0; x < screen_width; ++x)
                if (changed_colour[line[x]]) {
                    dirty_[row] = 1;
                    break;
                }
    }
}

// Text rows whose cells changed, rows with blinking cells when the phase turned, and the cursor's rows.
void SdlVideo::find_text_changes(bool blink_on) {
    const bool blink_turned = blink_on != blink_on_;
    blink_on_ = blink_on;
    // text_cell counts columns and rows from 1, while cells_ is indexed from 0.
    for (int row = 1; row <= text_rows; ++row) {
        bool changed = false, blinking = false;
        for (int column = 1; column <= text_columns; ++column) {
            const TextCell cell = text_cell(column, row);
            TextCell& kept = cells_[(row - 1) * text_columns + column - 1];
            if (cell.character != kept.character || cell.attribute != kept.attribute) {
                kept = cell;
                changed = true;
            }
            blinking |= (cell.attribute & 0x80) != 0;
        }
        // Each text row covers 16 source rows: text row 3 marks source rows 32 to 47.
        if (changed || (blink_turned && blinking)) mark_rows((row - 1) * cell_h, cell_h);
    }
    const bool visible = text_cursor_visible();
    const int column = text_cursor_column(), row = text_cursor_row();
    if (visible != cursor_visible_ || column != cursor_column_ || row != cursor_row_) {
        // The cursor's old row is marked to erase it, and its new row to draw it.
        if (cursor_visible_) mark_rows((cursor_row_ - 1) * cell_h, cell_h);
        if (visible) mark_rows((row - 1) * cell_h, cell_h);
        cursor_visible_ = visible;
        cursor_column_ = column;
        cursor_row_ = row;
    }
}

// The pointer's old and new rows, and its whole span again when a row under it is redrawn.
void SdlVideo::find_pointer_changes() {
    const bool graphics = mode_ == VideoMode::graphics;
    auto span = [&](int y, int& first, int& count) {
        if (graphics) {
            first = y;
            count = arrow_h;
        } else {
            // The pointer's y is in 320 x 200 pixels, so y / 8 picks the text row: y = 100 marks
            // source rows 192 to 207.
            first = std::clamp(y / 8, 0, text_rows - 1) * cell_h;
            count = cell_h;
        }
    };
    const bool visible = driver_pointer_visible();
    const int x = driver_pointer_x(), y = driver_pointer_y();
    int first = 0, count = 0;
    if (visible != pointer_visible_ || x != pointer_x_ || y != pointer_y_) {
        // The old position is marked so the redraw erases the pointer there.
        if (pointer_visible_) {
            span(pointer_y_, first, count);
            mark_rows(first, count);
        }
        pointer_visible_ = visible;
        pointer_x_ = x;
        pointer_y_ = y;
        if (pointer_visible_) {
            span(pointer_y_, first, count);
            mark_rows(first, count);
        }
    }
    // When any row under the pointer is redrawn, its whole span is marked, so the arrow or the
    // swapped cell is drawn as one piece.
    if (!pointer_visible_) return;
    span(pointer_y_, first, count);
    const int to = std::min(source_h_, first + count);
    for (int row = std::max(0, first); row < to; ++row)
        if (dirty_[row]) {
            mark_rows(first, count);
            break;
        }
}

void SdlVideo::render_graphics_row(int row) {
    const std::uint8_t* line = page_.data() + row * screen_width;
    std::uint32_t* out = source_.data() + row * screen_width;
    for (int x = 0; x < screen_width; ++x) out[x] = colours_[line[x]];
}

void SdlVideo::render_text_row(int source_row, bool blink_on) {
    const int row = source_row / cell_h + 1, line = source_row % cell_h;
    const std::uint8_t* font = font_8x16();
    std::uint32_t* out = source_.data() + source_row * text_w;
    for (int column = 1; column <= text_columns; ++column) {
        const TextCell cell = cells_[(row - 1) * text_columns + column - 1];
        const std::uint32_t fg = text_colours_[cell.attribute & 0x0F];
        // Only bits 4 to 6 pick the background, because bit 7 means blinking.
        const std::uint32_t bg = text_colours_[(cell.attribute >> 4) & 0x07];
        const bool hidden = (cell.attribute & 0x80) && !blink_on;
        // Each glyph takes 16 bytes, one per line, with the leftmost pixel in bit 7.
        std::uint8_t bits = hidden ? 0 : font[cell.character * cell_h + line];
        // On the cursor's lines the whole cell width shows the foreground colour.
        if (cursor_visible_ && column == cursor_column_ && row == cursor_row_ && line >= cursor_first_line)
            bits = 0xFF;
        for (int x = 0; x < cell_w; ++x) *out++ = (bits & (0x80 >> x)) ? fg : bg;
    }
}

// The pointer goes over our copy of the picture, never into display memory; only its redrawn rows get it.
void SdlVideo::draw_pointer() {
    if (mode_ == VideoMode::graphics) {
        for (int row = 0; row < arrow_h; ++row) {
            const int y = pointer_y_ + row;
            // The span is marked all together, so skipped rows still hold the arrow drawn into
            // source_ in an earlier frame.
            if (y >= screen_height || !dirty_[y]) continue;
            for (int column = 0; column < arrow_w; ++column) {
                const char dot = arrow[row][column];
                const int x = pointer_x_ + column;
                // A '.' is clear, and columns past the right edge are clipped.
                if (dot == '.' || x >= screen_width) continue;
                source_[y * screen_width + x] = dot == 'X' ? black_ : white_;
            }
        }
        return;
    }
    // Text mode: the cell under the pointer with its colours swapped.
    const int column = std::clamp(pointer_x_ / 4, 0, text_columns - 1);
    const int row = std::clamp(pointer_y_ / 8, 0, text_rows - 1);
    // The cell's first source row stands for the whole cell, whose rows are marked together.
    if (!dirty_[row * cell_h]) return;
    const TextCell cell = cells_[row * text_columns + column];
    const std::uint32_t fg = text_colours_[cell.attribute & 0x0F];
    const std::uint32_t bg = text_colours_[(cell.attribute >> 4) & 0x07];
    for (int line = 0; line < cell_h; ++line) {
        std::uint32_t* p = source_.data() + (row * cell_h + line) * text_w + column * cell_w;
        // Foreground pixels become the background colour and every other pixel the foreground.
        for (int x = 0; x < cell_w; ++x) p[x] = p[x] == fg ? bg : fg;
    }
}

// Scales the redrawn source rows into the surface and hands the window the rows that changed.
void SdlVideo::scale_to_window(bool whole) {
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    auto* pixels = static_cast<std::uint8_t*>(surface_->pixels);
    const int pitch = surface_->pitch;
    // A whole frame zeroes the surface, clearing the margins around the picture.
    if (whole) std::memset(pixels, 0, static_cast<std::size_t>(pitch) * surface_->h);
    const PictureRect r = placed_;
    // The width is clipped to the surface, in case the placement reaches past its right edge.
    const int width = std::min(r.w, surface_->w - r.x);
    std::vector<SDL_Rect> updated;
    int scaled_a = -1, scaled_b = -1;  // source rows now in row_a_ and row_b_
    rows_updated_ = 0;
    for (int y = 0; y < r.h && r.y + y < surface_->h; ++y) {
        const int first = axis_y_.first[y];
        const int weight = axis_y_.weight[y];
        // Each window row blends source row first with first + 1 by weight, and weight 0 reads row
        // first alone. A row is redrawn only when a source row it reads is dirty.
        if (!dirty_[first] && !(weight && dirty_[first + 1])) continue;
        if (scaled_a != first) {
            // Moving down one source row turns the cached row_b_ into row_a_, so each source row
            // is usually scaled only once.
            if (scaled_b == first) {
                std::swap(row_a_, row_b_);
                std::swap(scaled_a, scaled_b);
            } else {
                scale_row(source_.data() + first * source_w_, axis_x_, row_a_.data());
                scaled_a = first;
            }
        }
        if (weight && scaled_b != first + 1) {
            scale_row(source_.data() + (first + 1) * source_w_, axis_x_, row_b_.data());
            scaled_b = first + 1;
        }
        auto* out =
            reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(r.y + y) * pitch) + r.x;
        blend_rows(row_a_.data(), row_b_.data(), width, weight, out);
        ++rows_updated_;
        // Adjacent window rows join one rectangle: rows 100, 101 and 102 become one rectangle of
        // height 3.
        if (!updated.empty() && updated.back().y + updated.back().h == r.y + y)
            ++updated.back().h;
        else
            updated.push_back(SDL_Rect{r.x, r.y + y, width, 1});
    }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    // A whole frame hands over the entire surface, margins included.
    if (whole) updated.assign(1, SDL_Rect{0, 0, surface_->w, surface_->h});
    if (canvas_) {
        SDL_Surface* window_surface = SDL_GetWindowSurface(window_);
        // The 32-bit canvas is copied onto the window's own surface only in the updated
        // rectangles.
        for (SDL_Rect part : updated) SDL_BlitSurface(canvas_, &part, window_surface, &part);
    }
    if (!updated.empty())
        SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
}

}  // namespace platform

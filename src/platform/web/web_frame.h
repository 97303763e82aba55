#pragma once
// The picture the page's canvas shows: the display as the runner's screenshot
// has it, with the mouse pointer drawn over it as the window draws it. It is
// rebuilt only when something it shows has changed.
#include <cstdint>
#include <vector>

namespace platform::web {

class WebFrame {
public:
    // Looks at the display, the text screen and the pointer at that moment of
    // the page's clock; true when the picture changed (and pixels() holds it).
    bool update(double now_ms);
    const std::uint8_t* pixels() const { return rgba_.data(); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void take_state(double now_ms, std::vector<std::uint8_t>& state) const;
    void draw_pointer();

    std::vector<std::uint8_t> state_;    // everything the last picture was made from
    std::vector<std::uint8_t> scratch_;  // the same, now (kept to spare an allocation per look)
    std::vector<std::uint8_t> rgb_;      // the display as RGB, before the pointer
    std::vector<std::uint8_t> rgba_;
    int width_ = 0, height_ = 0;
};

// The display without the pointer, RGBA, exactly as the runner's screenshot
// writes it (320 x 200 in graphics mode, 640 x 400 in text mode).
void render_screenshot(std::vector<std::uint8_t>& rgba, int& width, int& height);

}  // namespace platform::web

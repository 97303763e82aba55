// The window backend on SDL's dummy video driver, fed with synthetic events:
// no display, no sleeping.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/close_request.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/text_screen.h"

namespace {

using platform::Scaling;

// Each test gets a new SdlBackend made the platform's backend, a reset platform and mouse function
// 0 already issued. `scale` is how many window pixels one of the 320 picture columns takes, and
// the helpers below use it to aim synthetic events at picture pixels.
class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the backend is constructed, so the dummy drivers are already chosen when it
        // is created.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        window = std::make_unique<platform::SdlBackend>(Scaling::pixel, "");
        platform::set_backend(window.get());
        // Reset with default settings, then mouse function 0 before any read, as a program does
        // before its first reads with function 3.
        platform::reset_platform({});
        platform::MouseRegisters regs;
        regs.ax = 0;
        platform::mouse_interrupt(regs);
        int w = 0, h = 0;
        SDL_GetWindowSize(window->video().window(), &w, &h);
        // Integer division: a 960-wide window gives 3, and a width under 320 would give 0.
        scale = w / 320;
    }
    // The backend is detached before it is destroyed, so the platform never holds a pointer to a
    // freed backend.
    void TearDown() override {
        platform::set_backend(nullptr);
        window.reset();
    }

    // A button event at picture pixel (x, y), queued as the host would.
    void button(bool down, Uint8 which, int x = 100, int y = 50) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(window->video().window());
        event.button.button = which;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        // Aims at the middle of the scale-by-scale block of picture pixel x. With scale 3 and x =
        // 100 that is 301, the centre of 300..302, so mapping back by division gives 100 again.
        event.button.x = x * scale + scale / 2;
        event.button.y = y * scale + scale / 2;
        SDL_PushEvent(&event);
    }
    // Only a key-down event is pushed; no key-up follows it.
    void key(SDL_Keycode sym, Uint16 mod) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(window->video().window());
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }
    // Mouse function 3 answers with the buttons in bx (1 left, 2 right, 3 both in the cases below)
    // and the position in cx and dx.
    platform::MouseRegisters mouse_read() {
        platform::MouseRegisters regs;
        regs.ax = 3;
        platform::mouse_interrupt(regs);
        return regs;
    }
    // The buttons of the next `reads` mouse reads, with `looks` keyboard looks before each.
    std::vector<int> buttons_read(int reads, int looks) {
        std::vector<int> seen;
        for (int i = 0; i < reads; ++i) {
            for (int j = 0; j < looks; ++j) EXPECT_FALSE(platform::key_pressed());
            seen.push_back(mouse_read().bx);
        }
        return seen;
    }

    std::unique_ptr<platform::SdlBackend> window;
    int scale = 1;
};

// A whole batch of button events is queued before anything is read. Each press must still show in
// exactly one read, followed by its release. For "LlLl" the reads are 1, 0, 1, 0, then 0 once the
// batch is used up. A held press ("L" alone) keeps reading 1. The count of keyboard looks between
// reads must not change this.
TEST_F(SdlBackendTest, ClicksInOneBatchAreEachSeenPressedThenReleasedWhateverKeyboardLooksCome) {
    struct Case {
        const char* batch;  // l/L: left up/down, r/R: right up/down
        int looks;          // keyboard looks before each mouse read
        std::vector<int> reads;
    };
    // "LRlr" and "LRrl" both read 3 first, because both buttons are down together before either is
    // released.
    const Case cases[] = {
        {"Ll", 0, {1, 0, 0}}, {"Ll", 1, {1, 0, 0}},   {"Ll", 7, {1, 0, 0}},   {"LlLl", 3, {1, 0, 1, 0, 0}},
        {"Rr", 2, {2, 0, 0}}, {"LRlr", 1, {3, 0, 0}}, {"LRrl", 1, {3, 0, 0}}, {"L", 5, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.batch) + " with " + std::to_string(c.looks) + " looks");
        for (const char* p = c.batch; *p; ++p) {
            const bool down = *p == 'L' || *p == 'R';
            button(down, (*p == 'L' || *p == 'l') ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT);
        }
        EXPECT_EQ(buttons_read(static_cast<int>(c.reads.size()), c.looks), c.reads);
        // Leave every button up for the next case.
        button(false, SDL_BUTTON_LEFT);
        button(false, SDL_BUTTON_RIGHT);
        buttons_read(3, 0);
    }
}

// The press and release are both queued at (30, 40) and a move to (200, 150) follows them. The
// press read must report where the click was, not where the pointer ended. The release read
// reports the pointer after the move: 200 doubles to 400 across, 150 stays as it is down.
TEST_F(SdlBackendTest, AClickIsReadWhereItHappenedAndTheReleaseWhereThePointerWentAfter) {
    button(true, SDL_BUTTON_LEFT, 30, 40);
    button(false, SDL_BUTTON_LEFT, 30, 40);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(window->video().window());
    motion.motion.x = 200 * scale;
    motion.motion.y = 150 * scale;
    SDL_PushEvent(&motion);
    // One keyboard look before the reads, as in the batch test; it must see no key.
    EXPECT_FALSE(platform::key_pressed());
    const auto press = mouse_read();
    EXPECT_EQ(press.bx, 1);
    EXPECT_EQ(press.cx, 60);  // the driver counts 640 across
    EXPECT_EQ(press.dx, 40);
    const auto release = mouse_read();
    EXPECT_EQ(release.bx, 0);
    EXPECT_EQ(release.cx, 400);
    EXPECT_EQ(release.dx, 150);
}

// Control with a letter gives the letter's place in the alphabet (a 1, y 25, z 26), with either
// Control key, and Shift added changes nothing. Escape and Return keep their own codes.
TEST_F(SdlBackendTest, ControlWithALetterIsItsControlCharacter) {
    const struct {
        SDL_Keycode sym;
        Uint16 mod;
        int character;
    } cases[] = {
        {SDLK_a, KMOD_LCTRL, 1},      {SDLK_y, KMOD_LCTRL, 25},
        {SDLK_z, KMOD_RCTRL, 26},     {SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, 26},
        {SDLK_ESCAPE, KMOD_NONE, 27}, {SDLK_RETURN, KMOD_NONE, 13},
    };
    for (const auto& c : cases) {
        key(c.sym, c.mod);
        ASSERT_TRUE(platform::key_pressed());
        EXPECT_EQ(platform::read_key(), c.character) << SDL_GetKeyName(c.sym);
    }
    // A function key is read as two keys: a 0, then its scan code.
    key(SDLK_F10, KMOD_NONE);
    EXPECT_EQ(platform::read_key(), 0);
    EXPECT_EQ(platform::read_key(), platform::scan::f10);
}

// A window close is queued. Polling the keyboard records it and puts F10 in the key queue, read as
// 0 then the scan code like a pressed F10. A second close only raises the count; poll() must not
// end the run or throw.
TEST_F(SdlBackendTest, EveryCloseIsRequestedOfTheEditorAndTheFirstQueuesF10) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    platform::backend().poll_keyboard();
    EXPECT_TRUE(platform::close_requested());
    EXPECT_EQ(platform::close_count(), 1);
    EXPECT_EQ(platform::read_key(), 0);
    EXPECT_EQ(platform::read_key(), platform::scan::f10);
    // The second close is the editor's to act on: the window does not end the run itself.
    SDL_PushEvent(&quit);
    EXPECT_NO_THROW(platform::backend().poll());
    EXPECT_EQ(platform::close_count(), 2);
}

// A picture is only presented when it changed, and only the window rows of what changed.
TEST_F(SdlBackendTest, FramesCarryOnlyTheRowsThatChanged) {
    // video() gives a const reference, but presenting needs a mutable one.
    auto& video = const_cast<platform::SdlVideo&>(window->video());
    platform::set_graphics_screen();
    // Switching to graphics is itself a change, so the first present draws and the second, with
    // nothing new, does not.
    EXPECT_TRUE(video.present_changes());
    EXPECT_FALSE(video.present_changes());

    // Row 120, column 7 of the 320-wide page. One picture row covers `scale` window rows, so that
    // is the number of rows updated.
    platform::screen_page()[120 * 320 + 7] = 9;
    EXPECT_TRUE(video.present_changes());
    EXPECT_EQ(video.rows_updated(), scale);
    EXPECT_FALSE(video.present_changes());

    // A colour register that only row 120 shows.
    const std::uint8_t rgb[3] = {63, 0, 0};
    // Register 9 is used by the single pixel set above, so only its rows are redrawn. Register 200
    // is on no pixel, so changing it presents nothing.
    platform::load_dac_block(9, 1, rgb);
    EXPECT_TRUE(video.present_changes());
    EXPECT_EQ(video.rows_updated(), scale);
    platform::load_dac_block(200, 1, rgb);
    EXPECT_FALSE(video.present_changes());

    // The pointer: its rows where it was and where it is.
    platform::MouseRegisters regs;
    // Mouse function 1 shows the pointer, which is a change. A present with nothing new must not
    // add to frames().
    regs.ax = 1;
    platform::mouse_interrupt(regs);
    EXPECT_TRUE(video.present_changes());
    const int frames = video.frames();
    EXPECT_FALSE(video.present_changes());
    EXPECT_EQ(video.frames(), frames);
}

// The colour of the window surface at (x, y), 0xRRGGBB.
std::uint32_t window_pixel(SDL_Window* window, int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + x * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return r << 16 | g << 8 | b;
}

// For each scaling, the picture rectangle's two inner corners must be lit and the pixels just left
// and right of it must be black. This must hold both for an all-white graphics page and for a text
// screen of white blanks, so text covers the same area as graphics.
TEST_F(SdlBackendTest, TheTextScreenFillsTheSameAreaAsTheGraphicsScreenInEveryScaling) {
    auto& video = const_cast<platform::SdlVideo&>(window->video());
    SDL_Window* sdl_window = video.window();
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl_window, &w, &h);
    for (Scaling scaling : {Scaling::pixel, Scaling::fit, Scaling::aspect}) {
        SCOPED_TRACE(platform::scaling_name(scaling));
        window->set_scaling(scaling);
        const platform::PictureRect r = platform::picture_rect(scaling, w, h);
        // Graphics: every pixel white; text: every cell a white blank.
        platform::set_graphics_screen();
        const std::uint8_t white[3] = {63, 63, 63};
        platform::load_dac_block(15, 1, white);
        // Every byte of the page becomes register 15, which was just loaded with full white.
        std::memset(platform::screen_page(), 15, platform::page_size);
        video.present_changes();
        std::vector<std::uint32_t> graphics;
        // The two inner corners come first; the two outside samples are kept only when they fall
        // inside the window. For example, when r.x is 0 the left sample at -1 is dropped.
        for (auto [x, y] : {std::pair{r.x, r.y},
                            {r.x + r.w - 1, r.y + r.h - 1},
                            {r.x - 1, r.y},
                            {r.x + r.w, r.y + r.h - 1}})
            if (x >= 0 && y >= 0 && x < w && y < h) graphics.push_back(window_pixel(sdl_window, x, y));
        platform::set_text_screen();
        // A cleared cell shows its background, here colour 7, so the text area must not read as
        // black.
        platform::set_text_colours(15, false, 7);
        platform::clear_text();
        video.present_changes();
        std::vector<std::uint32_t> text;
        for (auto [x, y] : {std::pair{r.x, r.y},
                            {r.x + r.w - 1, r.y + r.h - 1},
                            {r.x - 1, r.y},
                            {r.x + r.w, r.y + r.h - 1}})
            if (x >= 0 && y >= 0 && x < w && y < h) text.push_back(window_pixel(sdl_window, x, y));
        // Only the two inner corners are sure to be sampled. The text samples pass the same bounds
        // test, so index i names the same point in both lists.
        ASSERT_GE(graphics.size(), 2u);
        EXPECT_NE(graphics[0], 0u);
        EXPECT_NE(graphics[1], 0u);
        EXPECT_NE(text[0], 0u);
        EXPECT_NE(text[1], 0u);
        for (std::size_t i = 2; i < graphics.size(); ++i) {
            EXPECT_EQ(graphics[i], 0u) << "outside the picture";
            EXPECT_EQ(text[i], 0u) << "outside the text screen";
        }
    }
}

}  // namespace

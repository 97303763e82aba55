// The kit's row operations beside memcpy/memset of the same bytes, and the
// flood fill of a whole page. Run: build with -DTESS_BENCH=ON, then
// ./tessellor-bench --benchmark_filter=Kit
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/block.h"
#include "kit/page.h"
#include "kit/shapes.h"
#include "kit/text.h"
#include "platform/display.h"

namespace {

// Two off-screen pages over a fresh platform, made once.
struct Bench {
    OwnedPage a;
    OwnedPage b;
    Bench() {
        // No backend is installed: the platform's idle one lets no time pass.
        platform::reset_platform(platform::PlatformSettings{});
        init_kit();
        alloc_page(a);
        alloc_page(b);
        for (int i = 0; i < page_bytes; ++i) a[i] = static_cast<std::uint8_t>(i * 13);
        set_page(b);
    }
};

Bench& bench() {
    static Bench instance;
    return instance;
}

void reset_kit_state() {
    set_page(bench().b);
    set_clip(0, 0, 319, 199);
}

constexpr int work_bytes = 320 * 160;

void KitPutBlock16(benchmark::State& state) {
    reset_kit_state();
    Block tile = new_block(16, 16);
    for (int i = 0; i < 256; ++i) block_pixels(tile)[i] = static_cast<std::uint8_t>(i % 3);
    const auto mode = static_cast<std::uint8_t>(state.range(0));
    for (auto _ : state) {
        put_block(100, 50, tile, mode);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 256);
    free_block(tile);
}
BENCHMARK(KitPutBlock16)->Arg(0)->Arg(1);

// The same 16 rows of 16 bytes at the page stride.
void KitMemcpy16x16(benchmark::State& state) {
    Page from = bench().a, to = bench().b;
    for (auto _ : state) {
        for (int r = 0; r < 16; ++r) std::memcpy(to + (50 + r) * 320 + 100, from + r * 16, 16);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 256);
}
BENCHMARK(KitMemcpy16x16);

// Arg 0: the work area (0, 8)-(319, 167); arg 1: the whole page.
void clip_for(int which) {
    if (which == 0)
        set_clip(0, 8, 319, 167);
    else
        set_clip(0, 0, 319, 199);
}
// Arg 0: the work area's bytes; 1: the page's; anything else: that many bytes.
std::int64_t bytes_for(int which) { return which == 0 ? work_bytes : which == 1 ? page_bytes : which; }

void KitFillClipArea(benchmark::State& state) {
    reset_kit_state();
    clip_for(static_cast<int>(state.range(0)));
    std::uint8_t colour = 0;
    for (auto _ : state) {
        fill_clip_area(++colour);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes_for(static_cast<int>(state.range(0))));
}
BENCHMARK(KitFillClipArea)->Arg(0)->Arg(1);

void KitMemset(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(bytes_for(static_cast<int>(state.range(0))));
    std::uint8_t colour = 0;
    for (auto _ : state) {
        std::memset(bench().b, ++colour, bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(KitMemset)->Arg(0)->Arg(1)->Arg(2560);

void KitCopyRegion(benchmark::State& state) {
    reset_kit_state();
    const int which = static_cast<int>(state.range(0));
    clip_for(which);
    for (auto _ : state) {
        if (which == 0)
            copy_region(0, 8, 319, 167, bench().a, 0, 8, bench().b);
        else
            copy_region(0, 0, 319, 199, bench().a, 0, 0, bench().b);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes_for(which));
}
BENCHMARK(KitCopyRegion)->Arg(0)->Arg(1);

void KitMemcpy(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(bytes_for(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        std::memcpy(bench().b, bench().a, bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(KitMemcpy)->Arg(0)->Arg(1);

// Arg 0: an empty page; arg 1: a serpentine maze of one-pixel corridors over
// the left half and open rooms on the right. Fills alternate between two
// colours so every iteration repaints the same area.
void KitFloodFill(benchmark::State& state) {
    reset_kit_state();
    Page p = bench().b;
    std::memset(p, 2, page_bytes);
    if (state.range(0) == 1) {
        for (int x = 1; x < 160; x += 2) {
            const int gap = (x / 2) % 2 == 0 ? 199 : 0;
            for (int y = 0; y < 200; ++y)
                if (y != gap) p[y * 320 + x] = 1;
        }
        for (int y = 10; y < 200; y += 20)
            for (int x = 160; x < 319; ++x) p[y * 320 + x] = 1;
    }
    std::uint8_t colour = 2;
    for (auto _ : state) {
        colour = colour == 2 ? 3 : 2;
        set_colour(colour);
        flood_fill(0, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * page_bytes);
}
BENCHMARK(KitFloodFill)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void KitDrawText40(benchmark::State& state) {
    reset_kit_state();
    const std::string line = "The quick brown fox jumps over the lazy";
    const std::string text = line + "!";
    set_text_mode(2);
    for (auto _ : state) {
        draw_text(0, 100, text);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 320 * 8);
}
BENCHMARK(KitDrawText40);

// The baseline of the text above: the same 40 cells of the same font drawn
// opaque in the plainest way, one pixel at a time, with no clip to respect.
void KitDrawText40Baseline(benchmark::State& state) {
    reset_kit_state();
    const std::string text = "The quick brown fox jumps over the lazy!";
    const std::uint8_t* font = font_8x8();
    Page page = bench().b;
    const std::uint8_t colour = 15, background = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < text.size(); ++k) {
            const std::uint8_t* glyph = font + static_cast<std::uint8_t>(text[k]) * 8;
            for (int row = 0; row < 8; ++row)
                for (int bit = 0; bit < 8; ++bit)
                    page[(100 + row) * 320 + static_cast<int>(k) * 8 + bit] =
                        (glyph[row] & (0x80 >> bit)) ? colour : background;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 320 * 8);
}
BENCHMARK(KitDrawText40Baseline);

}  // namespace

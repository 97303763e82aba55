// Recording one step of the undo history over a 320 x 200 map: a PLOT stroke
// (begin, the cells painted, commit), the worst case of every cell changed,
// and an undo with its redo. Run: ./tessellor-bench --benchmark_filter=Undo
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "editor/editor_state.h"
#include "editor/undo_history.h"

namespace {

// A full-size map with a pattern in it, in memory of its own.
struct UndoBenchMap {
    std::vector<std::uint8_t> cells = std::vector<std::uint8_t>(map_cell_bytes);
    EditorState state;
    UndoBenchMap() {
        for (int i = 0; i < map_cell_bytes; ++i) cells[i] = static_cast<std::uint8_t>(1 + i % 149);
        state.map.cells = cells.data();
        state.map.width = map_max_width;
        state.map.height = map_max_height;
    }
};

// A stroke of `state.range(0)` cells dragged diagonally across the map, recorded as one step.
void UndoRecordStroke(benchmark::State& bench_state) {
    UndoBenchMap map;
    UndoHistory history;
    const int cells = static_cast<int>(bench_state.range(0));
    std::uint8_t tile = 1;
    for (auto _ : bench_state) {
        begin_step(history, map.state);
        for (int n = 0; n < cells; ++n) map.state.map.cell(1 + n % 320, 1 + (n * 200 / cells) % 200) = tile;
        benchmark::DoNotOptimize(commit_step(history, map.state));
        tile = static_cast<std::uint8_t>(tile % 200 + 1);
    }
    bench_state.counters["steps_kept"] = static_cast<double>(history.done.size());
}
BENCHMARK(UndoRecordStroke)->Arg(1)->Arg(320)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Every cell of the map changed in one step, as a flood fill over all of it.
void UndoRecordWholeMap(benchmark::State& bench_state) {
    UndoBenchMap map;
    UndoHistory history;
    std::uint8_t tile = 1;
    for (auto _ : bench_state) {
        begin_step(history, map.state);
        std::memset(map.state.map.cells, tile, map_cell_bytes);
        benchmark::DoNotOptimize(commit_step(history, map.state));
        tile = static_cast<std::uint8_t>(tile % 200 + 1);
    }
}
BENCHMARK(UndoRecordWholeMap)->Unit(benchmark::kMicrosecond);

// Undo and redo of a step that changed every cell.
void UndoAndRedoWholeMap(benchmark::State& bench_state) {
    UndoBenchMap map;
    UndoHistory history;
    begin_step(history, map.state);
    std::memset(map.state.map.cells, 7, map_cell_bytes);
    commit_step(history, map.state);
    for (auto _ : bench_state) {
        benchmark::DoNotOptimize(undo_step(history, map.state));
        benchmark::DoNotOptimize(redo_step(history, map.state));
    }
}
BENCHMARK(UndoAndRedoWholeMap)->Unit(benchmark::kMicrosecond);

}  // namespace

#!/usr/bin/env bash
# Builds the fuzz targets with clang (address and undefined-behaviour
# sanitizers, libFuzzer) and runs each for SECONDS (default 60), starting from
# its committed seeds in tests/fuzz/corpus/<target>/; names after SECONDS run
# only those targets (scripts/fuzz.sh 600 map_file tmx_file). What a run finds is kept
# in BUILD/corpus/<target>/; an input that fails lands in BUILD/crashes/<target>/
# and the script fails. BUILD is build-fuzz, or $TESS_FUZZ_BUILD. Every
# compiler warning is an error unless TESS_WERROR=OFF.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
build="${TESS_FUZZ_BUILD:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -DTESS_FUZZ=ON -DTESS_TESTS=OFF -DTESS_BENCH=OFF \
  -DTESS_WERROR="${TESS_WERROR:-ON}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_all >/dev/null
status=0
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for seeds in tests/fuzz/corpus/*/; do names+=("$(basename "$seeds")"); done
fi
for name in "${names[@]}"; do
  seeds="tests/fuzz/corpus/$name"
  corpus="$build/corpus/$name"
  crashes="$build/crashes/$name"
  log="$build/fuzz_$name.log"
  mkdir -p "$corpus" "$crashes"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 "$build/fuzz_$name" \
       -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$crashes/" "$corpus" "$seeds" >"$log" 2>&1; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    echo "fuzz_$name: ${seconds}s, ${runs:-?} executions, corpus $(find "$corpus" -type f | wc -l) files"
  else
    status=1
    echo "fuzz_$name FAILED (input in $crashes/):" >&2
    tail -40 "$log" >&2
  fi
done
exit "$status"

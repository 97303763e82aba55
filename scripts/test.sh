#!/usr/bin/env bash
# Installs what is missing, builds twice (plain, and with the address and
# undefined-behaviour sanitizers) and the web page, every warning an error, and runs
# every test in both builds; with clang present, then runs every fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
# The manual pages as mandoc reads them: no warning.
mandoc -T lint -W warning man/*.1
jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESS_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
# The web page for the browser tests (label web) of both builds.
scripts/web.sh
ctest --test-dir build --output-on-failure -j"$jobs"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTESS_SANITIZE=ON -DTESS_BENCH=OFF -DTESS_WERROR=ON >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"
if command -v clang++ >/dev/null 2>&1; then
  TESS_WERROR=ON scripts/fuzz.sh "${TESS_FUZZ_SECONDS:-5}"
fi

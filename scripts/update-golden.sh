#!/usr/bin/env bash
# Rewrites the golden screenshots (tests/golden/screens/*/expected.png) from
# what the runner scripts show now. Run it after an intended change of a
# screen, look at every picture that changed (git diff --stat, an image
# viewer), and commit the ones that are right.
# Usage: scripts/update-golden.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target test_editor
TESS_UPDATE_GOLDEN=1 "$build"/test_editor --gtest_filter='Screens/GoldenScreen.*'
git status --short tests/golden/screens

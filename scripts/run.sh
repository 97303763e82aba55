#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor in the folder of the
# bundled sample data. Arguments go to the editor (the loop delay).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
cd build/data
exec ../tessellor "$@"

#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor in the folder of the
# bundled sample data, on the sample village with its tiles and objects.
# Arguments go to the editor; a delay alone keeps the sample, files or
# options of your own replace it (scripts/run.sh 15, scripts/run.sh --fast X.ZMP).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
cd build/data
sample=(--tiles TILES.SPR --objects OBJECTS.SPR DEMO.ZMP)
if [[ $# -eq 0 || ($# -eq 1 && "$1" != -* && "$1" != *.* && "$1" != */*) ]]; then
  exec ../tessellor "$@" "${sample[@]}"
fi
exec ../tessellor "$@"

#!/usr/bin/env bash
# Installs the programs Tessellor is checked against but does not need: Debian's
# Tiled (tmxrasterizer, tiled --export-map) for the TMX peer tests and the
# map2png benchmark. Tests that need it are skipped, with a message, without it.
set -euo pipefail
exec "$(dirname "$0")/install-deps.sh" tiled

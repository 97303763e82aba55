#!/usr/bin/env bash
# The editor as a web page. Installs what is missing (Debian's emscripten, and
# for the browser tests chromium, chromium-driver and python3-selenium), draws
# the data with the native build, and builds build-web/site/: the page, its
# script, the wasm module and the bundled data. The folder is static and needs
# no special server headers.
#   scripts/web.sh              build build-web/site
#   scripts/web.sh serve [PORT] serve it on 127.0.0.1 (default port 8019)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

# The native build draws the data, so it needs the project's own packages too.
scripts/install-deps.sh
packages=(emscripten chromium chromium-driver python3-selenium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq || true
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    sudo apt-get update -qq || true
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  fi
fi

if [ "${1:-}" = serve ]; then
  site="$root/build-web/site"
  [ -f "$site/index.html" ] || { echo "web.sh: no $site (run scripts/web.sh first)" >&2; exit 1; }
  port="${2:-8019}"
  echo "Tessellor is served at http://127.0.0.1:$port/ (Ctrl+C ends)"
  exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi

jobs="${JOBS:-$(nproc)}"
# The data file and the sample sets are drawn by the native build's tool.
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build -j"$jobs" --target tess_data

# Debian's emscripten finds its node modules (acorn, terser...) in Debian's own folder.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTESS_TESTS=OFF -DTESS_BENCH=OFF \
  -DTESS_WEB_DATA_DIR="$root/build/data" "${launcher[@]}" >/dev/null
cmake --build build-web -j"$jobs"
echo "The page is in build-web/site (scripts/web.sh serve)"

#!/usr/bin/env bash
# Remakes the pictures of the user's guide, docs/screens/NAME.png, from the
# current build. Each runner script NAME.txt and tessellor-tool command
# NAME.tool goes through the picture test (test_docs) in its writing mode, so
# the pictures are made and enlarged exactly as the test compares them. Then
# the pictures that other programs draw, which no test compares: tiled.png, the
# sample village in Tiled (tmxrasterizer of map2tmx's output), and web_page.png,
# the browser build's page in headless chromium, made only once the browser
# build is there (build-web/site).
# Look at every picture that changed (git status, an image viewer, the guide
# rendered) and commit the ones that are right.
# Usage: scripts/update-docs.sh [--build DIR] [NAME...]   (default: build; every picture)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) names+=("${1%.*}"); shift ;;
  esac
done
for name in "${names[@]}"; do
  if [ ! -e "docs/screens/$name.txt" ] && [ ! -e "docs/screens/$name.tool" ] \
     && [ "$name" != tiled ] && [ "$name" != web_page ]; then
    echo "update-docs.sh: no docs/screens/$name.txt or $name.tool" >&2
    exit 2
  fi
done
wanted() { [ ${#names[@]} -eq 0 ] || [[ " ${names[*]} " == *" $1 "* ]]; }

cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target test_docs
build="$(cd "$build" && pwd)"

filter='Docs/GuidePicture.*'
if [ ${#names[@]} -gt 0 ]; then filter="$(printf 'Docs/GuidePicture.*/%s:' "${names[@]}")"; fi
TESS_UPDATE_DOCS=1 "$build"/test_docs --gtest_filter="$filter" --gtest_brief=1

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if wanted tiled; then
  command -v tmxrasterizer >/dev/null 2>&1 || scripts/install-deps.sh tiled
  cp "$build"/data/DEMO.ZMP "$build"/data/TILES.SPR "$build"/data/OBJECTS.SPR "$work"/
  (cd "$work" && "$build"/tessellor-tool map2tmx DEMO.ZMP TILES.SPR village.tmx --objects OBJECTS.SPR)
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" \
    tmxrasterizer --no-smoothing "$work"/village.tmx docs/screens/tiled.png
  echo "tiled.png: the village in Tiled $(dpkg-query -W -f='${Version}' tiled 2>/dev/null || true)"
fi

if wanted web_page; then
  if [ -d build-web/site ]; then
    # The page on the sample village once its editor has drawn, in headless
    # chromium driven by Debian's own Python with selenium (scripts/web.sh installs both).
    PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 tests/web/tessellor_page.py build-web/site \
      "$PWD"/docs/screens/web_page.png "?fast"
    echo "web_page.png: the page of build-web/site"
  else
    echo "web_page.png: skipped, there is no browser build in build-web/site"
  fi
fi

git status --short docs/screens

#!/usr/bin/env bash
# Installs the programs Tessellor is checked against but does not need: Debian's
# Tiled (tmxrasterizer, tiled --export-map) for the TMX peer test and the
# map2png benchmark. Tests that need it are skipped, with a message, without it.
set -euo pipefail
packages=(tiled)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get update -qq || true
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Please run as root: apt-get install ${missing[*]}" >&2
  exit 1
fi

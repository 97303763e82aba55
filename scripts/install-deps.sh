#!/usr/bin/env bash
# Installs the Debian packages Tessellor needs to build, run and test, if missing,
# and those named as arguments.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          googletest libbenchmark-dev console-setup-linux xvfb xdotool
          libimagequant-dev libtinyxml2-dev zlib1g-dev libzstd-dev nlohmann-json3-dev libcli11-dev
          clang libclang-rt-14-dev clang-format openbox x11-apps x11-utils netpbm mandoc tiled)
packages+=("$@")  # what a caller needs besides (scripts/update-docs.sh: tiled)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get update -qq || true
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  echo "Please run as root: apt-get install ${missing[*]}" >&2
  exit 1
fi

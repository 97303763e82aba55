#!/usr/bin/env bash
# map2png beside Debian's Tiled drawing the same map (tmxrasterizer on the map
# map2tmx wrote), one after the other in one run: the sample village (64 x 40,
# 16 objects) and a 320 x 200 map with 1000 objects. Prints the mean wall time
# of each and the ratio. Tiled comes from scripts/install-deps.sh.
# Usage: bench/tiled_compare.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-5}
tool=$build/tessellor-tool
if ! command -v tmxrasterizer >/dev/null 2>&1; then
  echo "tmxrasterizer is not installed; scripts/install-deps.sh installs Debian's tiled" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/data/TILES.SPR" "$build/data/OBJECTS.SPR" "$build/data/DEMO.ZMP" "$work"
cd "$work"
mkdir -m 700 runtime
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime

# The large map as a TMX of our own: tiles 1..149 in a pattern, 1000 objects of
# images 1..31 spread over it, read in by tmx2map.
awk 'BEGIN {
  print "<map orientation=\"orthogonal\" width=\"320\" height=\"200\" tilewidth=\"16\" tileheight=\"16\">"
  print " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\"/>"
  print " <layer width=\"320\" height=\"200\"><data encoding=\"csv\">"
  for (r = 0; r < 200; r++) {
    line = ""
    for (c = 0; c < 320; c++) line = line ((c * 7 + r * 13) % 149 + 1) (r == 199 && c == 319 ? "" : ",")
    print line
  }
  print " </data></layer>"
  print " <objectgroup>"
  for (k = 1; k <= 1000; k++)
    printf "  <object id=\"%d\" x=\"%d\" y=\"%d\"><properties><property name=\"image\" value=\"%d\"/></properties></object>\n", k, (k * 211) % 5100, (k * 97) % 3180, k % 31 + 1
  print " </objectgroup>"
  print "</map>"
}' > big_source.tmx
"$tool" tmx2map big_source.tmx BIG.ZMP >/dev/null

now() { date +%s%N; }
for map in DEMO BIG; do
  "$tool" map2tmx $map.ZMP TILES.SPR $map.tmx --objects OBJECTS.SPR >/dev/null
  start=$(now)
  for _ in $(seq "$runs"); do "$tool" map2png $map.ZMP TILES.SPR ours.png --objects OBJECTS.SPR >/dev/null; done
  ours=$(( ($(now) - start) / runs / 1000000 ))
  start=$(now)
  for _ in $(seq "$runs"); do tmxrasterizer $map.tmx tiled.png 2>/dev/null; done
  tiled=$(( ($(now) - start) / runs / 1000000 ))
  size=$(head -c 24 ours.png | od -An -tu1 -j16 | awk '{ print ($1 * 16777216 + $2 * 65536 + $3 * 256 + $4) " x " ($5 * 16777216 + $6 * 65536 + $7 * 256 + $8) }')
  awk -v m=$map -v s="$size" -v o=$ours -v t=$tiled \
    'BEGIN { printf "%-5s %s pixels: map2png %d ms, tmxrasterizer %d ms, ratio 1 : %.1f\n", m, s, o, t, (o ? t / o : 0) }'
done

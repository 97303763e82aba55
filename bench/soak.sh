#!/usr/bin/env bash
# A long soak of the editor in the sanitizer build: a generated runner script
# of about POLLS polls (default a million) of moves, clicks, drags and keys
# across PICK, PLOT, MAP and object mode, with the sample tiles, objects, map
# and types loaded. Every 50,000 polls the script returns to PLOT and expects
# the free memory of the first such moment: memory stays flat. Passes when the
# editor ends on F10 with exit code 0 and every expect held.
#   bench/soak.sh [BUILD_DIR] [POLLS]     (BUILD_DIR: a -DTESS_SANITIZE=ON build, default build-asan)
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(cd "${1:-build-asan}" && pwd)"
polls="${2:-1000000}"
runner="$build/tessellor-headless"
[ -x "$runner" ] || { echo "soak: no $runner (build the target tessellor-headless first)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$build"/data/* "$work/"

# generate.py POLLS FREE: the script; FREE is the memory every checkpoint expects.
cat > "$work/generate.py" <<'PY'
import random
import sys

target, free = int(sys.argv[1]), sys.argv[2]
rng = random.Random(1989)
out = []
total = 0

def poll(n):
    global total
    out.append("polls %d" % n)
    total += n

def mouse(x, y, b=0):
    out.append("mouse %d %d %d" % (x, y, b))

def click(x, y, b=1, hold=2):
    mouse(x, y); poll(2); mouse(x, y, b); poll(hold); mouse(x, y, 0); poll(3)

def key(name):
    out.append("key " + name); poll(3)

def load(kind_y, name):
    click(70, 182)           # LOAD
    poll(4)
    click(160, kind_y)       # the kind
    key("F1"); out.append("type " + name); key("Enter"); poll(30)

def work_xy():
    return rng.randrange(0, 320), rng.randrange(8, 168)

# The title, then every sample set.
poll(3000)
load(102, "TILES.SPR")
load(126, "OBJECTS.SPR")
load(114, "DEMO.ZMP")        # ends in MAP
load(138, "DEMO.TYP")
out += ["expect state tile_file_name TILES.SPR", "expect state object_sprite_count 31",
        "expect state map_file_name DEMO.ZMP"]
mouse(140, 90); poll(2); click(140, 90)   # in MAP a click goes to PLOT; in PLOT it paints
out.append("expect state mode 2")
mode, objects = "plot", False

def checkpoint():
    global mode, objects
    if objects:
        click(120, 194); objects = False   # the OBJECTS button: object mode off
    if mode == "map":
        mouse(150, 95); poll(2); click(150, 95)
    elif mode == "pick":
        key("F6")
    mode = "plot"
    mouse(160, 80); poll(3)
    out.extend(["expect state mode 2", "expect state object_mode 0", "expect state free_memory " + free])

def step():
    global mode, objects
    r = rng.random()
    if mode == "plot" and not objects:
        if r < 0.35:                           # a stroke of painting
            x, y = work_xy(); b = rng.choice([1, 1, 2])
            mouse(x, y, b); poll(2)
            for _ in range(rng.randrange(1, 8)):
                x = min(319, max(0, x + rng.randrange(-40, 41))); y = min(167, max(8, y + rng.randrange(-30, 31)))
                mouse(x, y, b); poll(rng.randrange(1, 4))
            mouse(x, y, 0); poll(2)
        elif r < 0.6:
            mouse(*work_xy()); poll(rng.randrange(1, 20))
        elif r < 0.7:
            click(290 + rng.randrange(27), 171 + rng.randrange(27), rng.choice([1, 2, 3]))  # scroll pad
        elif r < 0.8:
            click(120, 194); objects = True
        elif r < 0.88:
            click(224, 3); mode = "pick"
        elif r < 0.96:
            click(299, 3); mode = "map"
        else:
            name = rng.choice(["F5", "F7"])
            key(name)
            mode = "pick" if name == "F5" else "map"
    elif mode == "plot" and objects:
        if r < 0.4:
            mouse(*work_xy()); poll(rng.randrange(1, 20))
        elif r < 0.6:
            click(*work_xy())                   # place the current object
        elif r < 0.9:
            key(rng.choice(["+", "-", "+", "G", "N"]))
        else:
            click(120, 194); objects = False
    elif mode == "pick":
        if r < 0.5:
            click(*work_xy(), b=rng.choice([1, 2]))    # choose a tile
        elif r < 0.85:
            mouse(*work_xy()); poll(rng.randrange(1, 20))
        elif r < 0.93:
            click(263, 3); mode = "plot"
        else:
            key("F6"); mode = "plot"
    else:                                        # MAP: the mouse stays in the overview
        if r < 0.85:
            mouse(128 + rng.randrange(64), 80 + rng.randrange(40)); poll(rng.randrange(1, 10))
        else:
            x, y = 128 + rng.randrange(45), 80 + rng.randrange(31)
            mouse(x, y); poll(2); click(x, y); mode = "plot"

next_checkpoint = total + 50000
steps = {}
while total < target:
    steps[(mode, objects)] = steps.get((mode, objects), 0) + 1
    step()
    if total >= next_checkpoint:
        checkpoint()
        next_checkpoint = total + 50000
checkpoint()
key("F10")
print("\n".join(out))
names = {("plot", False): "PLOT", ("plot", True): "object mode", ("pick", False): "PICK", ("map", False): "MAP"}
print("soak: %d polls; steps in %s" % (total, ", ".join("%s %d" % (names[k], v) for k, v in sorted(steps.items()))),
      file=sys.stderr)
PY

# The free memory at the first checkpoint: a short run that expects none and reads the answer.
python3 "$work/generate.py" 0 0 > "$work/probe.txt" 2>/dev/null
probe="$("$runner" --dir "$work" "$work/probe.txt" 2>&1 || true)"
free="$(sed -n 's/.*actual: *free_memory = \([0-9]*\).*/\1/p' <<<"$probe" | head -1)"
[ -n "$free" ] || { echo "soak: could not read the free memory:" >&2; echo "$probe" >&2; exit 1; }
python3 "$work/generate.py" "$polls" "$free" > "$work/soak.txt" 2> "$work/steps.txt"
cat "$work/steps.txt"
echo "soak: $(grep -c . "$work/soak.txt") script lines, free memory expected at every checkpoint: $free bytes"

start=$(date +%s)
set +e
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "$runner" --dir "$work" --max-polls $((polls * 2 + 100000)) "$work/soak.txt" > "$work/out.txt" 2> "$work/err.txt"
code=$?
set -e
seconds=$(( $(date +%s) - start ))
if [ "$code" != 0 ]; then
  cp "$work/soak.txt" "$build/soak_failed.txt"
  echo "soak: FAILED with exit code $code after ${seconds}s (script kept as $build/soak_failed.txt)" >&2
  tail -30 "$work/err.txt" >&2
  exit 1
fi
echo "soak: $polls polls ended cleanly in ${seconds}s, memory flat at $free bytes free"

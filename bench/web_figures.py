"""Figures of the web page, measured in one run on this machine: the transfer
size (gzip) of page, script, wasm and data; the time from navigation to the
first frame with ?fast; the CPU of the tab's renderer process (and of the
whole browser) while idle in PICK and while painting continuously in PLOT.
   /usr/bin/python3 bench/web_figures.py SITE_DIR   (SECONDS_EACH=6)
Prints one line per figure; exits 1 when one misses its goal."""
import gzip
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import tessellor_page  # noqa: E402

site = sys.argv[1] if len(sys.argv) > 1 else "build-web/site"
seconds = float(os.environ.get("SECONDS_EACH", "6"))
failed = False


def report(name, value, unit, goal):
    global failed
    ok = value < goal
    failed |= not ok
    print("%-34s %8.1f %-14s (goal under %s) %s" % (name, value, unit, goal, "ok" if ok else "MISSED"))


files = ["index.html", "tessellor.js", "tessellor.wasm", "tessellor.data"]
sizes = {name: len(gzip.compress(open(os.path.join(site, name), "rb").read(), 9)) for name in files}
for name in files:
    print("  %-16s %8d bytes, %8d gzip" % (name, os.path.getsize(os.path.join(site, name)), sizes[name]))
report("transfer (gzip)", sum(sizes.values()) / 1e6, "MB", 1.5)


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                parent = int(open("/proc/%s/stat" % entry).read().rsplit(")", 1)[1].split()[1])
            except OSError:
                continue
            children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        for child in children.get(p, []):
            found.append(child)
            todo.append(child)
    return found


def ticks(pids):
    total = 0
    for pid in pids:
        try:
            fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total


def is_renderer(pid):
    try:
        return b"--type=renderer" in open("/proc/%d/cmdline" % pid, "rb").read()
    except OSError:
        return False


server = tessellor_page.SiteServer(site)
page = tessellor_page.Page(server.url)
try:
    page.open("?fast")
    page.wait_for("return window.tessellor.firstFrameMs !== null", 30)
    report("first frame with ?fast", page.js("return window.tessellor.firstFrameMs"), "ms", 1000)
    page.wait_for_editor()
    browser = descendants(page.driver.service.process.pid)
    renderers = [pid for pid in browser if is_renderer(pid)]
    hz = os.sysconf("SC_CLK_TCK")

    def measure(name, goal):
        time.sleep(0.5)
        r0, b0, t0 = ticks(renderers), ticks(browser), time.time()
        time.sleep(seconds)
        r1, b1, t1 = ticks(renderers), ticks(browser), time.time()
        report(name + ", renderer", 100.0 * (r1 - r0) / hz / (t1 - t0), "% of a core", goal)
        print("  %-32s %8.1f %% of a core" % ("the whole browser", 100.0 * (b1 - b0) / hz / (t1 - t0)))

    page.click(224, 3)  # PICK
    page.move(160, 100)
    measure("idle in PICK", 3)
    page.click(104, 40)  # a tile
    page.click(263, 3)  # PLOT
    page.move(40, 40)
    # Painting: the left button held while the pointer circles, 100 moves a second.
    page.js("""
        const canvas = document.getElementById('screen');
        const at = (x, y) => { const r = canvas.getBoundingClientRect();
            return {clientX: r.left + (x + 0.5) * r.width / 320, clientY: r.top + (y + 0.5) * r.height / 200}; };
        canvas.dispatchEvent(new MouseEvent('mousedown', Object.assign({button: 0, bubbles: true}, at(40, 40))));
        let step = 0;
        window.painter = setInterval(() => {
            const t = step++ / 100 * 2 * Math.PI;
            canvas.dispatchEvent(new MouseEvent('mousemove', Object.assign({bubbles: true},
                at(160 + Math.round(110 * Math.cos(t)), 88 + Math.round(60 * Math.sin(t))))));
        }, 10);""")
    measure("painting in PLOT", 15)
    page.js("clearInterval(window.painter); window.dispatchEvent(new MouseEvent('mouseup', {button: 0}))")
    errors = [e["message"] for e in page.console() if e["level"] == "SEVERE"]
    if errors:
        print("console errors:", errors)
        failed = True
finally:
    page.close()
    server.close()
sys.exit(1 if failed else 0)

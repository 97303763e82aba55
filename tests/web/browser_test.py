"""The editor on its web page in a real browser (Debian's headless chromium).
   /usr/bin/python3 tests/web/browser_test.py SITE_DIR HEADLESS_EXE DATA_DIR [CASE]
The same clicks and keys go to the page and to the headless runner, and the
page's own screenshot must equal the runner's pixel for pixel."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.keys import Keys

import tessellor_page

SITE, HEADLESS, DATA = sys.argv[1:4] if len(sys.argv) >= 4 else ("", "", "")
SAMPLES = ("VORADE.DAT", "TILES.SPR", "TILES.TER", "OBJECTS.SPR", "DEMO.ZMP", "DEMO.TYP")
KEYS = {"F1": Keys.F1, "F10": Keys.F10, "Esc": Keys.ESCAPE, "Enter": Keys.ENTER, "Right": Keys.ARROW_RIGHT}

# The steps of a person, for the page and for the runner alike.
def click(x, y): return ("click", x, y)
def move(x, y): return ("move", x, y)
def drag(*points): return ("drag", points)
def key(name): return ("key", name)
def typed(text): return ("type", text)
def shot(name): return ("shot", name)

PICK, PLOT, MAP = (224, 3), (263, 3), (300, 3)
LOAD, SAVE = (70, 180), (70, 192)
MENU_TILES, MENU_MAP = (160, 102), (160, 114)


def run_headless(steps, folder, extra_files=(), read_only=()):
    """Runs the steps through the runner in a copy of the samples; the shots' (w, h, rgb) by name."""
    for name in SAMPLES:
        shutil.copy(os.path.join(DATA, name), folder)
    for source, name in extra_files:
        shutil.copy(source, os.path.join(folder, name))
    for name in read_only:
        os.chmod(os.path.join(folder, name), 0o444)
    lines = ["polls 10"]
    for step in steps:
        kind = step[0]
        if kind == "click":
            lines += ["mouse %d %d" % step[1:], "polls 2", "mouse %d %d 1" % step[1:], "polls 2",
                      "mouse %d %d 0" % step[1:], "polls 4"]
        elif kind == "move":
            lines += ["mouse %d %d" % step[1:], "polls 4"]
        elif kind == "drag":
            points = step[1]
            lines += ["mouse %d %d" % points[0], "polls 2"]
            lines += ["mouse %d %d 1\npolls 2" % p for p in points]
            lines += ["mouse %d %d 0" % points[-1], "polls 4"]
        elif kind == "key":
            lines += ["key " + step[1], "polls 20"]
        elif kind == "type":
            lines += ["type " + step[1], "polls 4"]
        elif kind == "shot":
            lines += ["screenshot " + os.path.join(folder, step[1] + ".png")]
    lines += ["key F10", "polls 40"]
    script = os.path.join(folder, "script.txt")
    open(script, "w").write("\n".join(lines) + "\n")
    env = dict(os.environ, XDG_STATE_HOME=os.path.join(folder, "state"))
    args = [HEADLESS, "--fast", "--dir", folder]
    for a in ("--tiles", "TILES.SPR", "--objects", "OBJECTS.SPR", "DEMO.ZMP"):
        args += ["--arg", a]
    result = subprocess.run(args + [script], env=env, capture_output=True, text=True, timeout=120)
    shots = {}
    for step in steps:
        if step[0] == "shot":
            path = os.path.join(folder, step[1] + ".png")
            if not os.path.exists(path):
                raise AssertionError("the runner wrote no %s: %s" % (step[1], result.stderr))
            shots[step[1]] = tessellor_page.decode_png(path)
    return shots


def run_page(page, steps):
    shots = {}
    for step in steps:
        kind = step[0]
        if kind == "click":
            page.click(*step[1:])
        elif kind == "move":
            page.move(*step[1:])
        elif kind == "drag":
            page.drag(step[1])
        elif kind == "key":
            page.keys(KEYS[step[1]])
            time.sleep(0.5)
        elif kind == "type":
            page.type(step[1])
        elif kind == "shot":
            time.sleep(0.5)
            shots[step[1]] = page.screenshot()
    return shots


def differences(a, b, skip_rows=0):
    """Where two (w, h, rgb) pictures differ, below the first skip_rows rows."""
    if a[:2] != b[:2]:
        return "sizes %dx%d and %dx%d" % (a[0], a[1], b[0], b[1])
    width, height = a[:2]
    bad = [(i // 3 % width, i // 3 // width) for i in range(skip_rows * width * 3, width * height * 3, 3)
           if a[2][i:i + 3] != b[2][i:i + 3]]
    return "%d pixels differ, first at %s" % (len(bad), bad[:5]) if bad else ""


class PageTest(unittest.TestCase):
    def setUp(self):
        self.server = tessellor_page.SiteServer(SITE)
        self.page = tessellor_page.Page(self.server.url)
        self.folder = tempfile.mkdtemp(prefix="tessellor-web-test-")

    def tearDown(self):
        self.page.close()
        self.server.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def errors(self):
        return [e["message"] for e in self.page.console() if e["level"] == "SEVERE"]

    def compare(self, steps, after_page=None, extra_files=(), skip_rows=None):
        self.page.open("?fast")
        self.page.wait_for_editor()
        page_shots = run_page(self.page, steps)
        runner_shots = run_headless(steps, self.folder, extra_files)
        for name, expected in runner_shots.items():
            rows = (skip_rows or {}).get(name, 0)
            self.assertEqual(differences(page_shots[name], expected, rows), "", name)
        self.assertEqual(self.errors(), [])

    def test_loads_without_errors_and_the_title_passes(self):
        self.page.driver.get(self.server.url)
        self.assertEqual(self.page.driver.title, "Tessellor")
        icon = self.page.js("return document.querySelector('link[rel=icon]').href")
        self.assertTrue(icon.endswith("/tessellor.png"))
        self.page.wait_for("return window.tessellor && window.tessellor.frames > 0", 30)
        title_seen = False
        deadline = time.time() + 90
        while not self.page.editor_screen_shown():
            self.assertLess(time.time(), deadline, "the title did not pass")
            width, height, rgb = self.page.screenshot()
            title_seen |= (width, height) == (320, 200) and len(set(rgb[i:i + 3] for i in range(0, len(rgb), 301))) > 4
            time.sleep(0.3)
        self.assertTrue(title_seen, "no title was shown before the editor's screen")
        self.page.wait_for_editor()
        self.assertEqual(self.errors(), [])

    def test_screenshot_equals_the_runners_after_the_same_clicks(self):
        # PICK a tile, paint a row of cells in PLOT, MAP mode, a click there back
        # to PLOT, and the file selector of LOAD's MAP (the deepest wait of all:
        # the selector's loop inside the LOAD command inside the main loop).
        painted = [(16 * c - 8, 72) for c in range(3, 9)]
        steps = [click(*PICK), click(104, 40), click(*PLOT), drag(*painted), move(160, 186), shot("plot"),
                 click(*MAP), move(151, 95), move(150, 95), shot("map"), click(150, 95), move(160, 186),
                 shot("plot_from_map"), click(*LOAD), click(*MENU_MAP), key("Right"), shot("file_selector"),
                 key("Esc"), move(100, 100), move(160, 186), shot("back")]
        # The selector's first row names the folder: the browser's differs from the runner's.
        # (A browser cannot move the system pointer: after the selector put the
        # pointer in the middle, the page's next mouse event says where the
        # person's pointer really is, so the steps move it before the last shot.)
        self.compare(steps, skip_rows={"file_selector": 16})

    def test_a_press_and_release_in_one_frame_are_both_seen(self):
        # The PICK button pressed and released within one task of the page, so
        # both reach the editor between two of its polls.
        self.page.open("?fast")
        self.page.wait_for_editor()
        self.page.move(*PICK)
        self.page.js("""
            const canvas = document.getElementById('screen');
            const r = canvas.getBoundingClientRect();
            const at = {clientX: r.left + 224.5 * r.width / 320, clientY: r.top + 3.5 * r.height / 200, bubbles: true};
            canvas.dispatchEvent(new MouseEvent('mousedown', Object.assign({button: 0}, at)));
            window.dispatchEvent(new MouseEvent('mouseup', Object.assign({button: 0}, at)));""")
        time.sleep(0.5)
        steps = [move(160, 100), shot("pick")]
        page_shots = run_page(self.page, steps)
        runner_shots = run_headless([click(*PICK)] + steps, self.folder)
        self.assertEqual(differences(page_shots["pick"], runner_shots["pick"]), "")
        self.assertEqual(self.errors(), [])

    def test_a_saved_map_is_still_listed_after_a_reload(self):
        self.page.open("?fast")
        self.page.wait_for_editor()
        run_page(self.page, [click(*SAVE), click(*MENU_MAP), key("F1"), typed("kept.zmp"), key("Enter")])
        time.sleep(1)
        self.page.open("?fast")
        self.page.wait_for_editor()
        listing = [click(*LOAD), click(*MENU_MAP), shot("listing"), key("Esc")]
        page_shots = run_page(self.page, listing)
        runner_shots = run_headless([click(*SAVE), click(*MENU_MAP), key("F1"), typed("kept.zmp"), key("Enter")] +
                                    listing, self.folder)
        self.assertEqual(differences(page_shots["listing"], runner_shots["listing"], 16), "")
        self.assertEqual(self.errors(), [])

    def test_a_save_the_storage_refuses_is_save_failed_with_the_old_file_kept(self):
        # The browser's storage refuses every write from now on (full, over the quota).
        self.page.open("?fast")
        self.page.wait_for_editor()
        before = self.page.js("return Array.from(FS.readFile('/persist/files/DEMO.ZMP'))")
        self.page.js("IDBFS.syncfs = (mount, populate, done) => setTimeout(() => done(new Error('quota')), 0)")
        steps = [click(40, 40), click(*SAVE), click(*MENU_MAP), key("F1"), typed("demo.zmp"), key("Enter"),
                 move(160, 186), shot("refused")]
        page_shots = run_page(self.page, steps)
        self.assertEqual(self.page.js("return Array.from(FS.readFile('/persist/files/DEMO.ZMP'))"), before)
        self.assertEqual(self.page.js("return FS.readdir('/persist/files').filter((n) => n.includes('$'))"), [])
        # The runner's save fails on a file nobody may write to: the same screen.
        runner_shots = run_headless(steps, self.folder, read_only=("DEMO.ZMP",))
        self.assertEqual(differences(page_shots["refused"], runner_shots["refused"]), "")
        self.assertEqual(self.errors(), [])

    def test_a_sprite_file_put_in_through_open_files_loads_through_load(self):
        self.page.open("?fast")
        self.page.wait_for_editor()
        source = os.path.join(self.folder, "upload")
        os.mkdir(source)
        mine = os.path.join(source, "MYSET.SPR")
        shutil.copy(os.path.join(DATA, "TILES.SPR"), mine)
        chooser = self.page.driver.find_element("id", "file-input")
        self.page.js("arguments[0].hidden = false", chooser)
        chooser.send_keys(mine)
        self.page.wait_for("return document.getElementById('file-input').value === ''", 10)
        time.sleep(0.5)
        steps = [click(*LOAD), click(*MENU_TILES), key("F1"), typed("myset.spr"), key("Enter"), move(40, 20),
                 shot("loaded")]
        page_shots = run_page(self.page, steps)
        runner_shots = run_headless(steps, self.folder, [(mine, "MYSET.SPR")])
        self.assertEqual(differences(page_shots["loaded"], runner_shots["loaded"]), "")
        self.assertEqual(self.errors(), [])

    def test_unsaved_work_is_kept_and_offered_after_a_reload(self):
        self.page.open("?fast")
        self.page.wait_for_editor()
        self.page.click(40, 40)  # paints a cell in PLOT
        self.assertEqual(self.page.js("return window.tessellor && Module._tess_web_unsaved()"), 1)
        # The page asks the browser's leave-site question (WebDriver itself answers
        # such questions when it navigates, so the event is asked here directly).
        asked = self.page.js("const e = new Event('beforeunload', {cancelable: true});"
                             "window.dispatchEvent(e); return e.defaultPrevented")
        self.assertTrue(asked, "no leave-site question")
        self.page.driver.refresh()
        self.page.wait_for("return window.tessellor && window.tessellor.ready", 30)
        notice = self.page.driver.find_element("id", "notice")
        self.assertTrue(notice.is_displayed())
        self.assertRegex(notice.text, r"Unsaved work from \d{4}-\d\d-\d\d \d\d:\d\d:\d\d was kept")
        self.page.driver.find_element("id", "notice-open").click()
        self.page.wait_for("return /map=/.test(location.search) && window.tessellor && window.tessellor.ready", 30)
        self.page.wait_for_editor()
        self.assertFalse(self.page.driver.find_element("id", "notice").is_displayed())
        self.assertTrue(self.page.js("return UTF8ToString(Module._tess_web_map_name())").upper().startswith("RECOVER"))
        self.assertEqual(self.errors(), [])

    def test_f10_shows_the_ended_page(self):
        self.page.open("?fast")
        self.page.wait_for_editor()
        self.page.click(160, 186)
        self.page.keys(Keys.F10)
        self.page.wait_for("return window.tessellor.ended", 20)
        self.assertEqual(self.page.js("return window.tessellor.exitCode"), 0)
        self.assertFalse(self.page.driver.find_element("id", "screen").is_displayed())
        ended = self.page.driver.find_element("id", "ended")
        self.assertIn("Tessellor has ended.", ended.text)
        ended.find_element("id", "start-again").click()
        self.page.wait_for("return window.tessellor && window.tessellor.ready && !window.tessellor.ended", 30)
        self.page.wait_for_editor()
        self.assertEqual(self.errors(), [])


if __name__ == "__main__":
    if not os.path.isfile(os.path.join(SITE, "index.html")):
        print("browser tests skipped: no site in %s (scripts/web.sh builds it)" % SITE)
        sys.exit(77)
    cases = sys.argv[4:]
    suite = unittest.TestSuite()
    loader = unittest.TestLoader()
    for name in cases or loader.getTestCaseNames(PageTest):
        suite.addTest(PageTest(name if name.startswith("test_") else "test_" + name))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)

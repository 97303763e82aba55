"""The Tessellor web page in Debian's headless chromium, driven by Selenium:
serving build-web/site, opening the page in a fresh browser profile, clicks
and keys at 320 x 200 picture positions, and the page's own screenshot.

Also a tool for pictures of the page (for the guide, say):
    /usr/bin/python3 tests/web/tessellor_page.py SITE_DIR OUT.png [QUERY]
writes what the browser window shows once the editor's screen stands still.
"""
import base64
import functools
import http.server
import os
import shutil
import socketserver
import struct
import sys
import tempfile
import threading
import time
import zlib

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains

CHROMEDRIVER = "/usr/bin/chromedriver"


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class SiteServer:
    """The site folder on 127.0.0.1 at a free port, in a thread."""

    def __init__(self, site):
        handler = functools.partial(_QuietHandler, directory=site)
        socketserver.TCPServer.allow_reuse_address = True
        self.httpd = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
        self.httpd.daemon_threads = True
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def decode_png(path):
    """(width, height, RGB bytes) of an 8-bit RGB or RGBA PNG, as the runner writes them."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, idat, width, height, channels = 8, b"", 0, 0, 3
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "only 8-bit RGB(A)"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    out = bytearray()
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        for x in range(width):
            out += line[x * channels:x * channels + 3]
    return width, height, bytes(out)


class Page:
    """One browser with a profile of its own (its own storage) on the page."""

    def __init__(self, url, width=1100, height=800):
        self.url = url
        self.profile = tempfile.mkdtemp(prefix="tessellor-web-profile-")
        options = webdriver.ChromeOptions()
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                         "--window-size=%d,%d" % (width, height), "--user-data-dir=" + self.profile,
                         "--autoplay-policy=no-user-gesture-required"):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.driver.set_script_timeout(30)
        self.logs = []

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def open(self, query=""):
        self.driver.get(self.url + query)
        self.wait_for("return window.tessellor && window.tessellor.ready", 30)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_for(self, script, seconds, *args):
        deadline = time.time() + seconds
        while time.time() < deadline:
            try:
                value = self.js(script, *args)
            except Exception:  # the page is still loading
                value = None
            if value:
                return value
            time.sleep(0.1)
        raise AssertionError("the page never reached: " + script)

    def console(self):
        """Every console entry so far (kept, since reading them takes them)."""
        self.logs += self.driver.get_log("browser")
        return self.logs

    def screenshot(self):
        """(width, height, RGB bytes) from window.tessellor.screenshot()."""
        shot = self.js("""
            const s = window.tessellor.screenshot();
            let text = '';
            for (let i = 0; i < s.rgba.length; i += 4) text += String.fromCharCode(s.rgba[i], s.rgba[i + 1], s.rgba[i + 2]);
            return [s.width, s.height, btoa(text)];""")
        return shot[0], shot[1], base64.b64decode(shot[2])

    def editor_screen_shown(self):
        """The editor's screen and not the title: the interface's light and dark
        greys (6-bit 50 and 30), which the title never shows, in both bars."""
        width, height, rgb = self.screenshot()
        if (width, height) != (320, 200):
            return False
        greys = {bytes([203] * 3), bytes([121] * 3)}
        for rows in (range(0, 8), range(168, 200)):
            seen = {rgb[(y * 320 + x) * 3:(y * 320 + x) * 3 + 3] for y in rows for x in range(0, 320, 2)}
            if not greys <= seen:
                return False
        return True

    def wait_for_editor(self, seconds=60, still=1.0):
        """Until the editor's screen shows and stands still for `still` seconds."""
        deadline = time.time() + seconds
        last = None
        since = time.time()
        while time.time() < deadline:
            if self.editor_screen_shown():
                shot = self.screenshot()
                if shot != last:
                    last, since = shot, time.time()
                elif time.time() - since >= still:
                    return
            time.sleep(0.2)
        raise AssertionError("the editor's screen did not come")

    # ---- The user: positions in 320 x 200 picture pixels.
    def _offset(self, x, y):
        rect = self.js("const r = document.getElementById('screen').getBoundingClientRect();"
                       "return [r.width, r.height];")
        # The middle of the picture pixel, from the canvas's middle.
        return (int((x + 0.5) * rect[0] / 320 - rect[0] / 2), int((y + 0.5) * rect[1] / 200 - rect[1] / 2))

    def _actions(self):
        return ActionChains(self.driver, duration=0)

    def move(self, x, y):
        canvas = self.driver.find_element("id", "screen")
        dx, dy = self._offset(x, y)
        self._actions().move_to_element_with_offset(canvas, dx, dy).perform()
        time.sleep(0.1)

    def click(self, x, y, button="left"):
        self.move(x, y)
        actions = self._actions()
        if button == "right":
            actions.context_click()
        else:
            actions.click_and_hold().pause(0.05).release()
        actions.perform()
        time.sleep(0.4)

    def drag(self, points):
        """Holds the left button along the points."""
        self.move(*points[0])
        self._actions().click_and_hold().perform()
        time.sleep(0.1)
        for point in points[1:]:
            self.move(*point)
        self._actions().release().perform()
        time.sleep(0.3)

    def keys(self, *keys):
        for key in keys:
            self._actions().send_keys(key).perform()
            time.sleep(0.15)
        time.sleep(0.3)

    def type(self, text):
        self._actions().send_keys(text).perform()
        time.sleep(0.3)

    def accept_alert(self):
        try:
            self.driver.switch_to.alert.accept()
            return True
        except NoAlertPresentException:
            return False


def picture_of_page(site, out, query="?fast", width=1100, height=800):
    """A PNG of the browser window showing the page, once the editor's screen stands still."""
    server = SiteServer(site)
    page = Page(server.url, width, height)
    try:
        page.open(query)
        page.wait_for_editor()
        page.driver.save_screenshot(out)
    finally:
        page.close()
        server.close()


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: tessellor_page.py SITE_DIR OUT.png [QUERY]")
    picture_of_page(sys.argv[1], sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else "?fast")

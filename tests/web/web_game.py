#!/usr/bin/env python3
"""The browser's build in a real browser: the page's zip unpacked, served on 127.0.0.1 and
driven in headless Chromium through chromedriver, its canvas read pixel by pixel.

    web_game.py --zip Z --binary B --assets DIR --font F --packs DIR [SCENARIO...]
    web_game.py --list

The desktop's frames of the same scenes come from the desktop build (--binary) run in a
virtual X display by the whole-game tests' Session, with the same packs (--packs, the
compiled packs the page carries). Frames are compared at the desktop's 16-bit precision.
The page rests between frames and acts on held keys at paced samples, so every key is held
for a while and every wait polls the canvas with a generous time-out.
"""

import argparse
import base64
import functools
import http.server
import os
import shutil
import socketserver
import sys
import tempfile
import threading
import time
import traceback
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import whole_game as W  # noqa: E402  (the desktop side: Xvfb, the game, its screenshots)

from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

SCREEN_W, SCREEN_H = W.SCREEN_W, W.SCREEN_H
TILE = W.TILE
CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--window-size=1024,900"]
# Held long enough for a pass of the page's loops (it rests about 16 ms a pass) to see it,
# short enough for one paced cursor step (75 ms) only.
STEP_HOLD = 0.05


class ScenarioFailed(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise ScenarioFailed(message)


# ---------------------------------------------------------------------------
# The page's files, served on 127.0.0.1 only

class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


class Server:
    """The zip unpacked into a fresh folder and served on a free port of 127.0.0.1."""

    def __init__(self, zip_path):
        self.folder = tempfile.mkdtemp(prefix="glissade-web-")
        with zipfile.ZipFile(zip_path) as archive:
            archive.extractall(self.folder)
        handler = functools.partial(QuietHandler, directory=self.folder)
        self.httpd = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
        self.httpd.daemon_threads = True
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        shutil.rmtree(self.folder, ignore_errors=True)


# ---------------------------------------------------------------------------
# The browser

class Browser:
    """Headless Chromium with a fresh profile, its console log kept."""

    def __init__(self, options):
        self.profile = tempfile.mkdtemp(prefix="glissade-chromium-")
        chrome = webdriver.ChromeOptions()
        chrome.binary_location = options.chromium
        for flag in CHROMIUM_FLAGS + ["--user-data-dir=" + self.profile]:
            chrome.add_argument(flag)
        chrome.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(options.chromedriver), options=chrome)
        self.console = []

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def open(self, url, timeout=30.0):
        """Loads the page and waits for the game's first frame: the title."""
        started = time.monotonic()
        self.driver.get(url)
        self.wait_for("the game to start", lambda: self.driver.execute_script(
            "return typeof Module !== 'undefined' && Module.calledRun === true"), timeout)
        return time.monotonic() - started

    def wait_for(self, what, test, timeout=20.0):
        deadline = time.monotonic() + timeout
        while True:
            result = test()
            if result:
                return result
            if time.monotonic() > deadline:
                raise ScenarioFailed("timed out waiting for " + what)
            time.sleep(0.05)

    def canvas(self):
        """The canvas's 320x240 pixels, read through a 2D canvas, as a Picture at 16-bit precision."""
        data = self.driver.execute_script("""
            var source = document.getElementById('screen');
            var copy = document.createElement('canvas');
            copy.width = source.width; copy.height = source.height;
            var context = copy.getContext('2d');
            context.drawImage(source, 0, 0);
            var bytes = context.getImageData(0, 0, copy.width, copy.height).data;
            var text = '';
            for (var i = 0; i < bytes.length; i += 4)
                text += String.fromCharCode(bytes[i], bytes[i + 1], bytes[i + 2]);
            return [copy.width, copy.height, btoa(text)];""")
        width, height, encoded = data
        raw = base64.b64decode(encoded)
        pixels = [W.rgb565(raw[i], raw[i + 1], raw[i + 2]) for i in range(0, len(raw), 3)]
        return W.Picture(width, height, pixels)

    def hold(self, keys, seconds):
        """Presses the keys together as real DOM key events, holds them and releases them."""
        actions = ActionChains(self.driver)
        for key in keys:
            actions.key_down(key)
        actions.pause(seconds)
        for key in reversed(keys):
            actions.key_up(key)
        actions.perform()

    def errors(self):
        """The console's errors since the last look."""
        self.console += self.driver.get_log("browser")
        return [entry["message"] for entry in self.console if entry["level"] == "SEVERE"]

    def read_file(self, path):
        """A file of the game's file system, or None."""
        data = self.driver.execute_script(
            "try { return btoa(String.fromCharCode.apply(null, FS.readFile(arguments[0]))); }"
            " catch (e) { return null; }", path)
        return None if data is None else base64.b64decode(data)

    def save_failure(self, name):
        folder = "e2e-failures"
        os.makedirs(folder, exist_ok=True)
        try:
            self.canvas().save_png(os.path.join(folder, "web-%s.png" % name))
        except Exception:  # the page may have gone; the message says what failed
            pass


def frame_difference(web, desktop):
    """The pixels at which two frames differ, as (x, y, web, desktop), at 16-bit precision."""
    return [(x, y, web.at(x, y), desktop.at(x, y)) for y in range(SCREEN_H) for x in range(SCREEN_W)
            if web.at(x, y) != desktop.at(x, y)]


def check_same_frame(what, web, desktop, name):
    differing = frame_difference(web, desktop)
    if differing:
        os.makedirs("e2e-failures", exist_ok=True)
        web.save_png(os.path.join("e2e-failures", "web-%s-page.png" % name))
        desktop.save_png(os.path.join("e2e-failures", "web-%s-desktop.png" % name))
        x, y, seen, want = differing[0]
        raise ScenarioFailed("%s: %d pixels differ from the desktop's frame, the first at (%d, %d): "
                             "RGB565 %04x instead of %04x" % (what, len(differing), x, y, seen, want))


def settled(read, what, quiet=0.6, timeout=20.0):
    """Reads frames until one has stayed the same for `quiet` seconds; returns it."""
    deadline = time.monotonic() + timeout
    last, since = read(), time.monotonic()
    while True:
        time.sleep(0.1)
        frame = read()
        if frame.pixels != last.pixels:
            last, since = frame, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return frame
        if time.monotonic() > deadline:
            raise ScenarioFailed("the screen did not settle on " + what)


# ---------------------------------------------------------------------------
# The desktop's frames of the same scenes

def desktop_frames(options):
    """The desktop build's title and first board with the page's packs: (title, board)."""
    session = W.Session(options, "web_reference", [])
    try:
        data = os.path.join(session.folder, "kubrill")
        shutil.rmtree(data)
        shutil.copytree(options.packs, data)
        session.start_game([options.binary, "--buttons", "pc"])
        title = settled(session.shot, "the desktop's title")
        session.tap(["space"], 0.15)
        board = settled(session.shot, "the desktop's first board", quiet=1.0)
        check(frame_difference(board, title), "the desktop game did not leave its title")
        return title, board
    finally:
        session.close()


# ---------------------------------------------------------------------------
# Scenarios

def start_first_level(browser):
    """From the title, "start" (the pointer's first line): the first level, once its plate has gone."""
    title = settled(browser.canvas, "the page's title")
    browser.hold([Keys.SPACE], 0.15)
    board = settled(browser.canvas, "the page's first board", quiet=1.0)
    check(frame_difference(board, title), "Space on the title did not start the game")
    return title, board


def same_frames_as_the_desktop(options):
    """The title and the first board are the desktop's frames, pixel for pixel."""
    desktop_title, desktop_board = desktop_frames(options)
    browser = Browser(options)
    try:
        seconds = browser.open(options.server.url)
        print("   the title came %.2f s after the page was asked for" % seconds, flush=True)
        title, board = start_first_level(browser)
        check_same_frame("the title", title, desktop_title, "title")
        check_same_frame("the first board", board, desktop_board, "board")
        check(browser.errors() == [], "the console shows errors: %s" % browser.errors())
    except BaseException:
        browser.save_failure("same_frames_as_the_desktop")
        raise
    finally:
        browser.close()


SCENARIOS = {f.__name__: f for f in (same_frames_as_the_desktop,)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--zip", help="the page's zip (bundle.sh web)")
    parser.add_argument("--binary", help="the desktop build's glissade, for the frames to compare with")
    parser.add_argument("--assets", help="the folder of the game's BMP images")
    parser.add_argument("--font", help="the VeraBd.ttf font file, for the desktop build")
    parser.add_argument("--packs", help="the compiled packs the page carries (a kubrill folder)")
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    parser.add_argument("--chromedriver", default="/usr/bin/chromedriver")
    parser.add_argument("--list", action="store_true", help="list the scenarios and exit")
    parser.add_argument("scenarios", nargs="*", help="scenarios to run (default: all)")
    options = parser.parse_args()
    if options.list:
        print("\n".join(SCENARIOS))
        return 0
    if not all((options.zip, options.binary, options.assets, options.font, options.packs)):
        parser.error("--zip, --binary, --assets, --font and --packs are required")
    unknown = [name for name in options.scenarios if name not in SCENARIOS]
    if unknown:
        parser.error("unknown scenario(s): %s (see --list)" % ", ".join(unknown))
    options.binary = os.path.abspath(options.binary)
    options.art = W.Art(options.assets)
    options.launcher = []
    options.server = Server(options.zip)
    try:
        return W.run_scenarios(SCENARIOS, options.scenarios, options)
    finally:
        options.server.close()


if __name__ == "__main__":
    sys.exit(main())

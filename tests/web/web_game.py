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
        self.art = options.art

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
        try:
            print("   the console said: %s" % [entry["message"] for entry in self.console +
                                               self.driver.get_log("browser")], flush=True)
        except Exception:
            pass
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


def plate_shown(art, frame):
    """Whether a level's title plate is over the board: its left margin, which no text covers."""
    plate_x, plate_y = W.L.TitlePlate[0], W.L.TitlePlate[1]
    return all(frame.at(W.L.TitlePlateScreenX + i, W.L.TitlePlateScreenY + j) == art.messages.at(plate_x + i, plate_y + j)
               for j in range(W.L.TitlePlate[3]) for i in range(W.L.TitleTextX - W.L.TitlePlateScreenX))


def board_after_plate(read, art, what):
    """The board once the starting level's title plate has come and gone, settled."""
    deadline = time.monotonic() + 30
    while not plate_shown(art, read()):
        if time.monotonic() > deadline:
            raise ScenarioFailed("no title plate showed for " + what)
        time.sleep(0.05)
    while plate_shown(art, read()):
        if time.monotonic() > deadline:
            raise ScenarioFailed("the title plate stayed on " + what)
        time.sleep(0.05)
    return settled(read, what)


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
    """The desktop build's title, first board and controls card over it, with the page's
    packs: (title, board, card)."""
    session = W.Session(options, "web_reference", [])
    try:
        data = os.path.join(session.folder, "kubrill")
        shutil.rmtree(data)
        shutil.copytree(options.packs, data)
        session.start_game([options.binary, "--buttons", "pc"])
        title = settled(session.shot, "the desktop's title")
        session.tap(["space"], 0.15)
        board = board_after_plate(session.shot, options.art, "the desktop's first board")
        check(frame_difference(board, title), "the desktop game did not leave its title")
        session.tap(["F1"], 0.15)
        card = settled(session.shot, "the desktop's controls card")
        check(frame_difference(card, board), "F1 did not open the desktop's controls card")
        return title, board, card
    finally:
        session.close()


# ---------------------------------------------------------------------------
# Scenarios

def start_first_level(browser):
    """From the title, "start" (the pointer's first line): the first level, once its plate has gone."""
    title = settled(browser.canvas, "the page's title")
    browser.hold([Keys.SPACE], 0.15)
    board = board_after_plate(browser.canvas, browser.art, "the page's first board")
    check(frame_difference(board, title), "Space on the title did not start the game")
    return title, board


def same_frames_as_the_desktop(options):
    """The title, the first board and the controls card over it (its text set smaller than
    the screens') are the desktop's frames, pixel for pixel."""
    desktop_title, desktop_board, desktop_card = desktop_frames(options)
    browser = Browser(options)
    try:
        seconds = browser.open(options.server.url)
        print("   the title came %.2f s after the page was asked for" % seconds, flush=True)
        title, board = start_first_level(browser)
        check_same_frame("the title", title, desktop_title, "title")
        check_same_frame("the first board", board, desktop_board, "board")
        browser.hold([Keys.F1], 0.15)
        card = settled(browser.canvas, "the page's controls card")
        check_same_frame("the controls card", card, desktop_card, "card")
        check(browser.errors() == [], "the console shows errors: %s" % browser.errors())
    except BaseException:
        browser.save_failure("same_frames_as_the_desktop")
        raise
    finally:
        browser.close()


def cursor_cell(art, frame):
    """The cell whose picture shows the cursor's brackets, or None (none, or more than one)."""
    brackets = [(i, j, art.cursor.at(i, j)) for j in range(TILE) for i in range(TILE)
                if art.cursor.at(i, j) != W.CURSOR_KEY]
    found = [(column, row) for row in range(15) for column in range(15)
             if all(frame.at(TILE * column + i, TILE * row + j) == want for i, j, want in brackets)]
    return found[0] if len(found) == 1 else None


ARROWS = {"L": Keys.ARROW_LEFT, "R": Keys.ARROW_RIGHT, "U": Keys.ARROW_UP, "D": Keys.ARROW_DOWN}


def steer_cursor(browser, art, target, attempts=80):
    """Moves the cursor to the cell with arrow keys, one short hold at a time, watching the canvas."""
    for _ in range(attempts):
        at = browser.wait_for("the cursor on the board", lambda: cursor_cell(art, browser.canvas()), 10)
        if at == tuple(target):
            return
        step = ("R" if at[0] < target[0] else "L") if at[0] != target[0] else ("D" if at[1] < target[1] else "U")
        browser.hold([ARROWS[step]], STEP_HOLD)
        try:
            browser.wait_for("the cursor to move from %s" % (at,),
                             lambda: cursor_cell(art, browser.canvas()) not in (None, at), 1.5)
        except ScenarioFailed:
            pass  # a busy machine let the page see the press and the release at once: tap again
    raise ScenarioFailed("the cursor did not reach %s" % (target,))


def push(browser, direction):
    """Holds Space, pushes one way and lets go: the block under the cursor slides."""
    browser.hold([Keys.SPACE, ARROWS[direction]], 0.1)


def solve_and_keep_records(options):
    """The first level solved by keys as a player would; "Save Records" in the in-game menu
    writes the record, and after a reload of the page (a new start of the game) it is still there."""
    browser = Browser(options)
    records = "/play/kubrill/lessons.scd"
    try:
        browser.open(options.server.url)
        _, first_board = start_first_level(browser)
        check(browser.read_file(records) is None, "a fresh browser already has records")
        # "First Push": the red block at (5, 6) pushed right onto its ball, in one turn.
        steer_cursor(browser, options.art, (5, 6))
        push(browser, "R")
        # The "New RECORD!" panel and then the second level's title plate hide the cursor;
        # it shows again on the second level's board.
        browser.wait_for("the panel of the solved level", lambda: cursor_cell(options.art, browser.canvas()) is None, 20)
        browser.wait_for("the second level", lambda: cursor_cell(options.art, browser.canvas()) == (5, 6), 30)
        second_board = settled(browser.canvas, "the second level")
        check(cursor_cell(options.art, second_board) == (5, 6) and frame_difference(second_board, first_board),
              "solving the first level did not bring the second")
        browser.hold([Keys.ESCAPE], 0.15)
        menu = settled(browser.canvas, "the in-game menu")
        check(frame_difference(menu, second_board), "Escape did not open the in-game menu")
        browser.hold([Keys.SPACE], 0.15)  # "Save Records", the line the pointer starts on
        browser.wait_for("the records file", lambda: browser.read_file(records) is not None, 10)
        check(browser.read_file(records)[:2] == bytes([1, 0]), "the first level's record is not 1 turn")

        browser.driver.refresh()
        browser.wait_for("the game to start again", lambda: browser.driver.execute_script(
            "return typeof Module !== 'undefined' && Module.calledRun === true"), 30)
        browser.wait_for("the records after the reload", lambda: browser.read_file(records) is not None, 10)
        check(browser.read_file(records)[:2] == bytes([1, 0]), "the record did not survive the reload")
        check(browser.errors() == [], "the console shows errors: %s" % browser.errors())
    except BaseException:
        browser.save_failure("solve_and_keep_records")
        raise
    finally:
        browser.close()


def shows_piece(frame, image, source, at):
    """Whether the frame shows the rectangle source (x, y, w, h) of an image at the point at."""
    x, y, w, h = source
    return all(frame.at(at[0] + i, at[1] + j) == image.at(x + i, y + j) for j in range(h) for i in range(w))


def press_button(browser, label, seconds=0.15):
    """Holds an on-screen button down with the mouse, as a finger would."""
    button = browser.driver.find_element("xpath", "//div[@id='buttons']/button[contains(., '%s')]" % label)
    ActionChains(browser.driver).click_and_hold(button).pause(seconds).release().perform()


def on_screen_buttons(options):
    """The buttons beside the screen drive the game without a keyboard: "Level" forward on an
    unsolved level is refused with its panel, "Undo" takes a push back, "Restart" starts the
    level again, "Controls" opens the controls card and closes it again, and "Menu" opens the
    in-game menu."""
    art = options.art
    browser = Browser(options)
    try:
        browser.open(options.server.url)
        start_first_level(browser)
        no_skip = (158, 0, 79, 60)  # "Can't skip this level!" on the sheet of panels
        press_button(browser, "Level \u25b6")
        browser.wait_for("the refusal to skip", lambda: shows_piece(browser.canvas(), art.messages, no_skip,
                                                                     (80, 90)), 10)
        browser.wait_for("the refusal to go", lambda: not shows_piece(browser.canvas(), art.messages, no_skip,
                                                                        (80, 90)), 10)
        steer_cursor(browser, art, (5, 6))
        before = settled(browser.canvas, "the cursor on the red block")
        for button in ("Undo", "Restart"):
            push(browser, "L")  # the red block slides left to the wall, away from its ball
            pushed = settled(browser.canvas, "the push")
            check(frame_difference(pushed, before), "the push before %s moved nothing" % button)
            press_button(browser, button)
            if button == "Restart":  # the level starts again, with its title plate
                after = board_after_plate(browser.canvas, art, "the board after Restart")
            else:
                after = settled(browser.canvas, "the board after Undo")
            check(not frame_difference(after, before), "%s did not bring the level back as it began" % button)
        press_button(browser, "Controls")
        browser.wait_for("the controls card", lambda: W.Screens.card_shown(browser.canvas()), 10)
        press_button(browser, "Controls")
        browser.wait_for("the controls card to close", lambda: not W.Screens.card_shown(browser.canvas()), 10)
        check(not frame_difference(settled(browser.canvas, "the board after the card"), before),
              "closing the controls card did not bring the board back")
        press_button(browser, "Menu")
        menu_edge = (art.game_menu.width - 10, 0, 10, art.game_menu.height)  # bevel only: no text, no pointer
        browser.wait_for("the in-game menu", lambda: shows_piece(browser.canvas(), art.game_menu, menu_edge,
                                                                  (41 + art.game_menu.width - 10, 74)), 10)
        check(browser.errors() == [], "the console shows errors: %s" % browser.errors())
    except BaseException:
        browser.save_failure("on_screen_buttons")
        raise
    finally:
        browser.close()


def missing_files(options):
    """A page whose server lacks one of the game's files says which, instead of a blank canvas."""
    for missing in ("glissade.data", "glissade.wasm", "glissade.js"):
        server = Server(options.zip)
        os.remove(os.path.join(server.folder, missing))
        browser = Browser(options)
        try:
            browser.driver.get(server.url)
            note = browser.wait_for("the page to say that %s is missing" % missing, lambda: browser.driver.execute_script(
                "var note = document.getElementById('note'); return !note.hidden && note.textContent;"), 20)
            check(missing in note, "without %s the page says: %s" % (missing, note))
        except BaseException:
            browser.save_failure("missing_files")
            raise
        finally:
            browser.close()
            server.close()


SCENARIOS = {f.__name__: f for f in (same_frames_as_the_desktop, solve_and_keep_records, on_screen_buttons,
                                     missing_files)}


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

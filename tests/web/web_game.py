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
import contextlib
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
# Headless, and nothing fetched from outside: the background services would knock on a closed
# network at every start.
CHROMIUM_FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--window-size=1024,900"]
# Held long enough for a pass of the page's loops (it rests about 16 ms a pass) to see it,
# short enough for one paced cursor step (75 ms) only.
STEP_HOLD = 0.05
# A finger's pace: the time between the events of one touch.
FINGER_STEP = 0.04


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

def sandbox_flags():
    """Chromium will not start its sandbox as root (a CI machine's user): only then is it left off."""
    return ["--no-sandbox"] if hasattr(os, "geteuid") and os.geteuid() == 0 else []


def add_browser_options(parser):
    """--chromium and --chromedriver, found on PATH unless named."""
    parser.add_argument("--chromium", default=shutil.which("chromium") or "/usr/bin/chromium",
                        help="the Chromium program (default: chromium on PATH)")
    parser.add_argument("--chromedriver", default=shutil.which("chromedriver") or "/usr/bin/chromedriver",
                        help="its chromedriver (default: chromedriver on PATH)")


class Browser:
    """Headless Chromium with a fresh profile, its console log kept."""

    def __init__(self, options, before_page=None):
        """before_page: a script that every page runs before its own (a fake pad, a refusing storage)."""
        self.profile = tempfile.mkdtemp(prefix="glissade-chromium-")
        chrome = webdriver.ChromeOptions()
        chrome.binary_location = options.chromium
        for flag in CHROMIUM_FLAGS + sandbox_flags() + ["--user-data-dir=" + self.profile]:
            chrome.add_argument(flag)
        chrome.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(options.chromedriver), options=chrome)
        self.console = []
        self.art = options.art
        if before_page:
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": before_page})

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

    def touch(self, kind, x, y):
        """One finger's touchstart, touchmove or touchend at the point (x, y) of the game's
        320x240 picture, dispatched on the canvas as a touch screen's browser would."""
        problem = self.driver.execute_script("""
            var kind = arguments[0], x = arguments[1], y = arguments[2];
            var canvas = document.getElementById('screen');
            var rect = canvas.getBoundingClientRect();
            var scale = rect.width / canvas.width;
            if (scale !== Number(canvas.dataset.factor) || rect.height / canvas.height !== scale)
                return 'the canvas is shown at ' + rect.width + 'x' + rect.height + ', not at its whole factor '
                       + canvas.dataset.factor;
            var clientX = rect.left + (x + 0.5) * scale, clientY = rect.top + (y + 0.5) * scale;
            var finger = new Touch({identifier: 1, target: canvas, clientX: clientX, clientY: clientY,
                                    pageX: clientX + window.scrollX, pageY: clientY + window.scrollY,
                                    screenX: clientX, screenY: clientY, radiusX: 4, radiusY: 4, force: 1});
            var down = kind === 'touchend' ? [] : [finger];
            canvas.dispatchEvent(new TouchEvent(kind, {touches: down, targetTouches: down, changedTouches: [finger],
                                                       bubbles: true, cancelable: true, composed: true}));
            return null;""", kind, x, y)
        check(problem is None, problem)

    def tap(self, x, y):
        """A finger's tap at a point of the picture: down, a moment still, up."""
        self.touch("touchstart", x, y)
        time.sleep(FINGER_STEP)
        self.touch("touchend", x, y)

    def swipe(self, x, y, dx, dy, steps=5, lift=True):
        """A finger's swipe from a point of the picture by (dx, dy), moving in steps as a
        finger does, then lifted (or left down: lift it with touch("touchend", ...))."""
        self.touch("touchstart", x, y)
        for step in range(1, steps + 1):
            time.sleep(FINGER_STEP)
            self.touch("touchmove", x + dx * step // steps, y + dy * step // steps)
        if lift:
            time.sleep(FINGER_STEP)
            self.touch("touchend", x + dx, y + dy)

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


@contextlib.contextmanager
def opened_browser(options, scenario, script=None):
    """A fresh browser for a scenario (script: run in each page before its own scripts): what
    the page showed is saved when the scenario fails, and the browser is closed in any case."""
    browser = Browser(options, script)
    try:
        yield browser
    except BaseException:
        browser.save_failure(scenario)
        raise
    finally:
        browser.close()


def same_frames_as_the_desktop(options):
    """The title, the first board and the controls card over it (its text set smaller than
    the screens') are the desktop's frames, pixel for pixel."""
    desktop_title, desktop_board, desktop_card = desktop_frames(options)
    with opened_browser(options, "same_frames_as_the_desktop") as browser:
        seconds = browser.open(options.server.url)
        print("   the title came %.2f s after the page was asked for" % seconds, flush=True)
        title, board = start_first_level(browser)
        check_same_frame("the title", title, desktop_title, "title")
        check_same_frame("the first board", board, desktop_board, "board")
        browser.hold([Keys.F1], 0.15)
        card = settled(browser.canvas, "the page's controls card")
        check_same_frame("the controls card", card, desktop_card, "card")
        check(browser.errors() == [], "the console shows errors: %s" % browser.errors())


def cursor_cell(art, frame):
    """The cell whose picture shows the cursor's brackets, or None (none, or more than one)."""
    brackets = [(i, j, art.cursor.at(i, j)) for j in range(TILE) for i in range(TILE)
                if art.cursor.at(i, j) != W.CURSOR_KEY]
    found = [(column, row) for row in range(15) for column in range(15)
             if all(frame.at(TILE * column + i, TILE * row + j) == want for i, j, want in brackets)]
    return found[0] if len(found) == 1 else None


ARROWS = {"L": Keys.ARROW_LEFT, "R": Keys.ARROW_RIGHT, "U": Keys.ARROW_UP, "D": Keys.ARROW_DOWN}


def steer_cursor(browser, art, target, attempts=80, step_by=None):
    """Moves the cursor to the cell one short press at a time, watching the canvas: arrow keys,
    or step_by(direction) for another control (a pad's d-pad)."""
    step_by = step_by or (lambda direction: browser.hold([ARROWS[direction]], STEP_HOLD))
    for _ in range(attempts):
        at = browser.wait_for("the cursor on the board", lambda: cursor_cell(art, browser.canvas()), 10)
        if at == tuple(target):
            return
        step = ("R" if at[0] < target[0] else "L") if at[0] != target[0] else ("D" if at[1] < target[1] else "U")
        step_by(step)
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
    records = "/play/kubrill/lessons.scd"
    with opened_browser(options, "solve_and_keep_records") as browser:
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
    with opened_browser(options, "on_screen_buttons") as browser:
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


def missing_files(options):
    """A page whose server lacks one of the game's files says which, instead of a blank canvas."""
    for missing in ("glissade.data", "glissade.wasm", "glissade.js"):
        server = Server(options.zip)
        os.remove(os.path.join(server.folder, missing))
        with opened_browser(options, "missing_files") as browser:
            browser.driver.get(server.url)
            note = browser.wait_for("the page to say that %s is missing" % missing, lambda: browser.driver.execute_script(
                "var note = document.getElementById('note'); return !note.hidden && note.textContent;"), 20)
            check(missing in note, "without %s the page says: %s" % (missing, note))
            server.close()


# ---------------------------------------------------------------------------
# Touch, pads, full screen and a refusing storage

# The title's menu lines are 18-pixel bands across the screen, the first ("start") from y = 162.
TITLE_FIRST_LINE = 162
MENU_LINE_HEIGHT = 18


def cell_centre(column, row):
    return TILE * column + TILE // 2, TILE * row + TILE // 2


def wait_for_next_level(browser, art, cursor, what):
    """The solved level's panel (which hides the cursor), then the next level's board with the
    cursor on the cell; gives that board, settled."""
    browser.wait_for("the panel of the solved level", lambda: cursor_cell(art, browser.canvas()) is None, 20)
    browser.wait_for(what, lambda: cursor_cell(art, browser.canvas()) == cursor, 30)
    board = settled(browser.canvas, what)
    check(cursor_cell(art, board) == cursor, "%s does not show the cursor on %s" % (what, cursor))
    return board


def in_game_menu_shown(art, frame):
    """The in-game menu's right bevel, where neither text nor pointer comes."""
    edge = (art.game_menu.width - 10, 0, 10, art.game_menu.height)
    return shows_piece(frame, art.game_menu, edge, (41 + art.game_menu.width - 10, 74))


def solve_by_touch(options):
    """A player with a touch screen and nothing else: a tap on the title's first line starts the
    game, a tap on a cell puts the cursor there (on a page scrolled down a little), and one swipe
    of the red block, which the cursor follows, pushes before the finger lifts, solves "First
    Push" and brings the second level."""
    art = options.art
    with opened_browser(options, "solve_by_touch") as browser:
        browser.open(options.server.url)
        title = settled(browser.canvas, "the page's title")
        browser.tap(SCREEN_W // 2, TITLE_FIRST_LINE + MENU_LINE_HEIGHT // 2)  # "start"
        first_board = board_after_plate(browser.canvas, art, "the first board, started by a tap")
        check(frame_difference(first_board, title), "the tap on \"start\" did not start the game")
        # The player has scrolled the page down a little, to read the controls under the screen:
        # the touches still land where the finger is.
        scrolled = browser.driver.execute_script("window.scrollTo(0, 40); return window.scrollY;")
        check(scrolled == 40, "the page did not scroll (window.scrollY %s)" % scrolled)
        browser.tap(*cell_centre(9, 3))
        browser.wait_for("the cursor on the tapped cell (9, 3)", lambda: cursor_cell(art, browser.canvas()) == (9, 3), 10)
        # "First Push": the red block at (5, 6) swiped right slides onto its ball at (11, 6),
        # at once, while the finger is still down.
        x, y = cell_centre(5, 6)
        browser.swipe(x, y, TILE, 0, lift=False)
        browser.wait_for("the push, the finger still down", lambda: cursor_cell(art, browser.canvas()) != (9, 3), 20)
        browser.touch("touchend", x + TILE, y)
        second_board = wait_for_next_level(browser, art, (11, 6), "the second level after the swipe")
        check(frame_difference(second_board, first_board), "the swipe did not bring the second level")
        check(browser.errors() == [], "the console shows errors: %s" % browser.errors())


# The Gamepad API's standard mapping.
PAD_A, PAD_B, PAD_X, PAD_Y, PAD_BACK, PAD_START = 0, 1, 2, 3, 8, 9
PAD_DPAD = {"U": 12, "D": 13, "L": 14, "R": 15}
PAD_STICK_ACROSS, PAD_STICK_DOWN = 0, 1

# A pad in the standard mapping that the test holds in its hands, as window.glissadeTestPad,
# reported by navigator.getGamepads() as Chromium reports its pads (four places, null where none
# is). The game's library reads a pad only when its timestamp changes, so every change bumps it.
FAKE_PAD = """
(function () {
  var pad = {id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: %s, mapping: 'standard',
             timestamp: 1, buttons: [], axes: [0, 0, 0, 0]};
  for (var i = 0; i < 17; i++) pad.buttons.push({pressed: false, touched: false, value: 0});
  function changed() { pad.timestamp = Math.max(pad.timestamp + 1, performance.now()); }
  Object.defineProperty(navigator, 'getGamepads', {configurable: true, value: function () {
    return [pad.connected ? pad : null, null, null, null];
  }});
  window.glissadeTestPad = {
    connect: function () {
      pad.connected = true;
      changed();
      var event = new Event('gamepadconnected');
      Object.defineProperty(event, 'gamepad', {value: pad});
      window.dispatchEvent(event);
    },
    button: function (index, down) {
      pad.buttons[index] = {pressed: down, touched: down, value: down ? 1 : 0};
      changed();
    },
    axis: function (index, value) { pad.axes[index] = value; changed(); },
  };
})();
"""


def pad_press(browser, buttons, seconds=0.15):
    """Holds the pad's buttons down together for a while, then lets them go."""
    browser.driver.execute_script("arguments[0].forEach(function (b) { glissadeTestPad.button(b, true); });", buttons)
    time.sleep(seconds)
    browser.driver.execute_script("arguments[0].forEach(function (b) { glissadeTestPad.button(b, false); });", buttons)


def pad_tilt(browser, axis, value, seconds=STEP_HOLD):
    """Pushes the left stick along an axis for a while, then lets it spring back."""
    browser.driver.execute_script("glissadeTestPad.axis(arguments[0], arguments[1]);", axis, value)
    time.sleep(seconds)
    browser.driver.execute_script("glissadeTestPad.axis(arguments[0], 0);", axis)


def step_cursor(browser, art, press, what, attempts=5):
    """One short press that should move the cursor; pressed again if the page did not see it
    (a busy machine). Gives the cell the cursor moved to."""
    at = browser.wait_for("the cursor on the board", lambda: cursor_cell(art, browser.canvas()), 10)
    for _ in range(attempts):
        press()
        try:
            browser.wait_for(what, lambda: cursor_cell(art, browser.canvas()) not in (None, at), 1.5)
        except ScenarioFailed:
            continue
        return cursor_cell(art, settled(browser.canvas, "the screen after " + what))
    raise ScenarioFailed("%s: the cursor stayed on %s" % (what, at))


def pad_standard_mapping(options):
    """A pad in the browser's standard mapping plays the whole game: Start shows the controls
    card and closes it, A starts, the d-pad and the stick move the cursor, A with a direction
    pushes, X undoes, Back restarts, Y opens the in-game menu. A pad that connects only after
    the game has started is taken up too."""
    art = options.art
    with opened_browser(options, "pad_standard_mapping", FAKE_PAD % "true") as browser:
        browser.open(options.server.url)
        title = settled(browser.canvas, "the page's title")
        pad_press(browser, [PAD_START])
        browser.wait_for("the controls card (Start)", lambda: W.Screens.card_shown(browser.canvas()), 10)
        pad_press(browser, [PAD_START])
        browser.wait_for("the controls card to close (Start)", lambda: not W.Screens.card_shown(browser.canvas()), 10)
        check(not frame_difference(settled(browser.canvas, "the title after the card"), title),
              "closing the controls card did not bring the title back")
        pad_press(browser, [PAD_A])  # "start", the line the pointer starts on
        board = board_after_plate(browser.canvas, art, "the first board, started with A")
        check(frame_difference(board, title), "A on the title did not start the game")

        column, row = cursor_cell(art, board)
        moved = step_cursor(browser, art, lambda: pad_press(browser, [PAD_DPAD["R"]], STEP_HOLD), "d-pad right")
        check(moved == (column + 1, row), "d-pad right moved the cursor from %s to %s" % ((column, row), moved))
        moved_down = step_cursor(browser, art, lambda: pad_tilt(browser, PAD_STICK_DOWN, 0.9), "the stick down")
        check(moved_down[0] == moved[0] and moved_down[1] > moved[1],
              "the stick pushed down moved the cursor from %s to %s" % (moved, moved_down))

        def dpad_step(direction):
            pad_press(browser, [PAD_DPAD[direction]], STEP_HOLD)

        # "First Push": A (the cursor stays) with right pushes the red block onto its ball.
        steer_cursor(browser, art, (5, 6), step_by=dpad_step)
        pad_press(browser, [PAD_A, PAD_DPAD["R"]], 0.1)
        wait_for_next_level(browser, art, (5, 6), "the second level after A and right")

        # "Round the Corner": its red block at (6, 5) pushed left, then taken back.
        steer_cursor(browser, art, (6, 5), step_by=dpad_step)
        before = settled(browser.canvas, "the cursor on the second level's red block")
        for button, name in ((PAD_X, "X (undo)"), (PAD_BACK, "Back (restart)")):
            pad_press(browser, [PAD_A, PAD_DPAD["L"]], 0.1)
            pushed = settled(browser.canvas, "the push before " + name)
            check(frame_difference(pushed, before), "A and left before %s pushed nothing" % name)
            pad_press(browser, [button])
            if button == PAD_BACK:  # the level starts again, with its title plate
                after = board_after_plate(browser.canvas, art, "the board after " + name)
            else:
                after = settled(browser.canvas, "the board after " + name)
            check(not frame_difference(after, before), "%s did not bring the level back as it began" % name)

        pad_press(browser, [PAD_Y])
        browser.wait_for("the in-game menu (Y)", lambda: in_game_menu_shown(art, browser.canvas()), 10)
        check(browser.errors() == [], "the console shows errors: %s" % browser.errors())

    with opened_browser(options, "pad_standard_mapping_late", FAKE_PAD % "false") as browser:
        browser.open(options.server.url)
        settled(browser.canvas, "the page's title, with no pad yet")
        browser.driver.execute_script("glissadeTestPad.connect();")
        # The game takes the pad up at one of its next looks; a press before that is not seen,
        # and the player presses again.
        for _ in range(3):
            pad_press(browser, [PAD_START])
            try:
                browser.wait_for("the controls card from a pad connected late", lambda: W.Screens.card_shown(browser.canvas()), 3)
                break
            except ScenarioFailed:
                pass
        else:
            raise ScenarioFailed("a pad connected after the game started is not heard")
        check(browser.errors() == [], "the console shows errors: %s" % browser.errors())


def full_screen_keys(options):
    """F11 and Alt+Enter put the page's stage on the whole screen and back, and the game does not
    hear them: Alt+Enter is no Return (held with an arrow it moves the cursor, it does not push),
    and Return alone pushes again afterwards."""
    art = options.art
    full = "return document.fullscreenElement === document.getElementById('stage');"
    with opened_browser(options, "full_screen_keys") as browser:
        browser.open(options.server.url)
        start_first_level(browser)
        steer_cursor(browser, art, (5, 6))
        moved = step_cursor(browser, art, lambda: browser.hold([Keys.ALT, Keys.RETURN, Keys.ARROW_RIGHT], STEP_HOLD),
                            "Alt+Enter with right")
        check(moved == (6, 6), "Alt+Enter with right took the cursor from (5, 6) to %s: the game heard Return" % (moved,))
        browser.wait_for("full screen after Alt+Enter", lambda: browser.driver.execute_script(full), 10)
        browser.hold([Keys.F11], 0.1)
        browser.wait_for("the page to leave full screen after F11", lambda: not browser.driver.execute_script(full), 10)
        browser.hold([Keys.F11], 0.1)
        browser.wait_for("full screen after F11", lambda: browser.driver.execute_script(full), 10)
        # The full-screen keys left no key stuck nor swallowed: Return pushes "First Push" home.
        steer_cursor(browser, art, (5, 6))
        browser.hold([Keys.RETURN, Keys.ARROW_RIGHT], 0.1)
        wait_for_next_level(browser, art, (11, 6), "the second level after Return and right")
        check(browser.errors() == [], "the console shows errors: %s" % browser.errors())


# The page's one message when the browser's storage refuses the records (src/game/storage_web.cpp).
STORAGE_REFUSED_NOTE = "This browser does not let the game store its records: they last only while the page is open."

# IndexedDB refusing to open, in the two ways browsers refuse it: a request whose error comes
# later (a private window), and an open that throws at once (storage turned off for the site).
REFUSING_STORAGE = {
    "an open request that fails": """
(function () {
  Object.defineProperty(IDBFactory.prototype, 'open', {configurable: true, writable: true, value: function () {
    var request = new EventTarget();
    request.result = undefined;
    request.error = null;
    request.readyState = 'pending';
    request.onsuccess = request.onerror = request.onupgradeneeded = request.onblocked = null;
    request.addEventListener('error', function (event) { if (request.onerror) request.onerror.call(request, event); });
    setTimeout(function () {
      request.readyState = 'done';
      request.error = new DOMException('A mutation operation was attempted on a database that did not allow mutations.',
                                       'InvalidStateError');
      request.dispatchEvent(new Event('error', {cancelable: true}));
    }, 0);
    return request;
  }});
})();
""",
    "an open that throws": """
(function () {
  Object.defineProperty(IDBFactory.prototype, 'open', {configurable: true, writable: true, value: function () {
    throw new DOMException('The user denied permission to access the database.', 'SecurityError');
  }});
})();
""",
}


def note_text(browser):
    return browser.driver.execute_script(
        "var note = document.getElementById('note'); return note.hidden ? null : note.textContent;")


def storage_refused(options):
    """A browser that refuses IndexedDB: the page says once that the records last only while it
    is open, and the game starts and plays; "Save Records" keeps the record for the visit and
    says nothing more."""
    art = options.art
    records = "/play/kubrill/lessons.scd"
    for refusal, script in REFUSING_STORAGE.items():
        print("   %s" % refusal, flush=True)
        with opened_browser(options, "storage_refused", script) as browser:
            browser.open(options.server.url)
            note = browser.wait_for("the page's message", lambda: note_text(browser), 10)
            check(note == STORAGE_REFUSED_NOTE, "with %s the page says: %r" % (refusal, note))
            browser.driver.execute_script("""
                window.glissadeNoteChanges = 0;
                new MutationObserver(function (changes) { window.glissadeNoteChanges += changes.length; })
                    .observe(document.getElementById('note'),
                             {childList: true, characterData: true, subtree: true, attributes: true});""")
            start_first_level(browser)
            steer_cursor(browser, art, (5, 6))
            push(browser, "R")
            second_board = wait_for_next_level(browser, art, (5, 6), "the second level")
            browser.hold([Keys.ESCAPE], 0.15)
            browser.wait_for("the in-game menu", lambda: in_game_menu_shown(art, browser.canvas()), 10)
            browser.hold([Keys.SPACE], 0.15)  # "Save Records", the line the pointer starts on
            browser.wait_for("the records file", lambda: browser.read_file(records) is not None, 10)
            browser.wait_for("the storage's answer to the save", lambda: browser.driver.execute_script(
                "return Module.glissadeStorage.busy === false;"), 10)
            check(browser.read_file(records)[:2] == bytes([1, 0]), "the first level's record is not 1 turn")
            back = settled(browser.canvas, "the board after the save")
            check(not frame_difference(back, second_board), "the game did not go back to the level after the save")
            check(browser.driver.execute_script("return window.glissadeNoteChanges;") == 0,
                  "the page's message changed after the save: %r" % note_text(browser))
            check(browser.errors() == [], "the console shows errors: %s" % browser.errors())


SCENARIOS = {f.__name__: f for f in (same_frames_as_the_desktop, solve_and_keep_records, on_screen_buttons,
                                     missing_files, solve_by_touch, pad_standard_mapping, full_screen_keys,
                                     storage_refused)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--zip", help="the page's zip (bundle.sh web)")
    parser.add_argument("--binary", help="the desktop build's glissade, for the frames to compare with")
    parser.add_argument("--assets", help="the folder of the game's BMP images")
    parser.add_argument("--font", help="the VeraBd.ttf font file, for the desktop build")
    parser.add_argument("--packs", help="the compiled packs the page carries (a kubrill folder)")
    add_browser_options(parser)
    options = W.read_scenario_options(parser, SCENARIOS, ("zip", "binary", "assets", "font", "packs"))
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

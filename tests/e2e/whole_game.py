#!/usr/bin/env python3
"""Whole-game tests: the real glissade binary in a virtual X display, driven by keys.

Each scenario starts its own Xvfb, lays out a temporary working directory with the
font and fixture packs, starts the game there, presses and releases keys with
xdotool, captures the window with ImageMagick's import and checks the screen and the
files the game writes. The screen is compared with pictures composed from the game's
own artwork (assets/*.bmp) at the display's 16-bit precision (RGB565).

The game acts on held keys at paced samples, and the machine may be busy, so the
scenarios steer by what the screen shows: a tap may be missed and is then repeated,
and every wait is a generous poll of screenshots.

Keys, the rule for every scenario. In gp2x a key acts only when it is held at a paced
sample (the first pass of the loop after more than 75 ms in play, 95 ms in the menus):
under an emulator on a busy machine one pass can outlast a short tap, and a tap that
begins and ends within one pass is never seen. Our own layouts may act at once, on the
next pass, and repeat a key held for 250 ms; the helpers serve both. A screenshot can
take half a second, so no key is held until a screenshot shows its effect: holds are
timed, and the screen is looked at after.
  - To make something happen, tap_until(session, keys, HOLD, shows): HOLD is one menu
    interval and a slow pass, so the key is down at a sample; a tap the screen does not
    show is repeated, held longer each time, until a time-out (not a count of taps).
    choose, open_game_menu and push do this.
  - Where a scenario means "one tap, one step", tap_until(..., MENU_TAP or CURSOR_TAP,
    ..., one_step=True), as step_line and step_field do: under half an interval, so the game
    cannot take two samples while the key is down; such a tap can fall between two
    samples, so it is repeated until the screen shows the step, never judged by time.
  - To bring a pointer or the cursor somewhere, steer_line and steer_cursor: short taps,
    held longer after a miss, and an overshoot corrected.
  - To show that a key does nothing, hold it for HOLD or longer with session.tap, then
    look: only then has the game surely seen it.
Never a bare session.tap with a short hold followed by a check of the screen.

    whole_game.py --binary B --assets DIR --font F [--play-script P] [--launcher=WORD...] SCENARIO...
    whole_game.py --list

A console build's game runs through its emulator: each --launcher=WORD is a word of that
command (--launcher=qemu-arm --launcher=-cpu --launcher=arm926 ...), put before the binary.
"""

import argparse
import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

import game_layout as L

SCREEN_W, SCREEN_H = L.ScreenWidth, L.ScreenHeight
TILE = L.TileSize
SKIPPED = 77  # exit status that CTest reports as a skipped test

# ---------------------------------------------------------------------------
# Pictures at 16-bit precision


def rgb565(r, g, b):
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)


BLACK = 0
CURSOR_KEY = rgb565(4, 4, 4)


class Picture:
    """An image as a flat list of RGB565 values, row by row."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    @staticmethod
    def from_ppm(data):
        # P6 header: magic, width, height, maximum value, each followed by white space.
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise ValueError("not an 8-bit binary PPM")
        width, height = int(fields[1]), int(fields[2])
        body = data[pos + 1:pos + 1 + 3 * width * height]
        if len(body) != 3 * width * height:
            raise ValueError("short PPM")
        pixels = [rgb565(r, g, b) for r, g, b in zip(body[0::3], body[1::3], body[2::3])]
        return Picture(width, height, pixels)

    def at(self, x, y):
        return self.pixels[y * self.width + x]

    def region(self, x, y, w, h):
        return tuple(tuple(self.pixels[(y + j) * self.width + x:(y + j) * self.width + x + w]) for j in range(h))

    def save_png(self, path):
        raw = bytearray()
        for p in self.pixels:
            raw += bytes((((p >> 11) & 31) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3))
        subprocess.run(["convert", "-size", "%dx%d" % (self.width, self.height), "-depth", "8", "rgb:-", path],
                       input=bytes(raw), check=True)


def load_picture(path):
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    return Picture.from_ppm(ppm)


class Art:
    """The game's nine images, read from the same files that are compiled into it."""

    def __init__(self, folder):
        def image(name):
            return load_picture(os.path.join(folder, name + ".bmp"))
        self.background = image("board_background")
        self.title = image("title")
        self.pointer = image("pointer")
        self.tiles = image("tiles")
        self.side_panel = image("side_panel")
        self.cursor = image("cursor")
        self.messages = image("messages")
        self.game_menu = image("game_menu")
        self.marks = image("marks")
        if all(p == CURSOR_KEY for p in self.cursor.pixels):
            raise RuntimeError("the cursor image has no visible pixel, so the screen cannot show where the cursor is")


# ---------------------------------------------------------------------------
# Expected screens

ANY = -1  # a pixel whose value does not matter


class Canvas:
    """An expected screen: a value per pixel (or ANY), and areas where black text may cover it."""

    def __init__(self):
        self.pixels = [ANY] * (SCREEN_W * SCREEN_H)
        self.text = bytearray(SCREEN_W * SCREEN_H)

    def paste(self, image, sx, sy, w, h, dx, dy, key=None):
        for j in range(h):
            y = dy + j
            if not 0 <= y < SCREEN_H or not 0 <= sy + j < image.height:
                continue
            for i in range(w):
                x = dx + i
                if not 0 <= x < SCREEN_W or not 0 <= sx + i < image.width:
                    continue
                value = image.at(sx + i, sy + j)
                if value != key:
                    self.pixels[y * SCREEN_W + x] = value

    def paste_whole(self, image, dx, dy, key=None):
        self.paste(image, 0, 0, image.width, image.height, dx, dy, key)

    def ignore(self, x, y, w, h):
        """Any value will do in this rectangle."""
        for j in range(max(y, 0), min(y + h, SCREEN_H)):
            for i in range(max(x, 0), min(x + w, SCREEN_W)):
                self.pixels[j * SCREEN_W + i] = ANY

    def allow_text(self, x, y, w, h):
        for j in range(max(y, 0), min(y + h, SCREEN_H)):
            for i in range(max(x, 0), min(x + w, SCREEN_W)):
                self.text[j * SCREEN_W + i] = 1

    def mismatches(self, shot, limit=1):
        """Up to `limit` pixels (x, y, expected, seen) where the shot differs."""
        found = []
        for index, (want, seen) in enumerate(zip(self.pixels, shot.pixels)):
            if want == ANY or want == seen or (seen == BLACK and self.text[index]):
                continue
            found.append((index % SCREEN_W, index // SCREEN_W, want, seen))
            if len(found) >= limit:
                break
        return found

    def matches(self, shot):
        return not self.mismatches(shot)


LEGEND = {symbol: code for code, symbol in enumerate(L.CELL_LEGEND)}


class Level:
    """A level as the game stores it: a title and 225 cell codes (rows of the legend above)."""

    def __init__(self, title, rows):
        self.title = title
        self.cells = [0] * L.CellCount
        for r, row in enumerate(rows):
            for c, symbol in enumerate(row):
                self.cells[c + L.BoardSize * r] = LEGEND[symbol]

    def record(self):
        return self.title.encode("latin-1").ljust(16, b"\0")[:16] + bytes(self.cells)

    def board(self):
        ground = [0 if is_block(code) else code for code in self.cells]
        blocks = [code if is_block(code) else 0 for code in self.cells]
        return Board(ground, blocks)


def is_block(code):
    return L.RedBlock <= code <= L.YellowBlock


class Board:
    """What the board shows: the ground layer and the blocks standing on it."""

    def __init__(self, ground, blocks):
        self.ground, self.blocks = ground, blocks

    def moved(self, source, target):
        blocks = list(self.blocks)
        index_from, index_to = source[0] + L.BoardSize * source[1], target[0] + L.BoardSize * target[1]
        blocks[index_to], blocks[index_from] = blocks[index_from], 0
        return Board(self.ground, blocks)

    def home(self, cell):
        """True when the block in cell (column, row) stands on the ball of its own colour."""
        index = cell[0] + L.BoardSize * cell[1]
        ground, block = self.ground[index], self.blocks[index]
        return L.RedTarget <= ground <= L.YellowTarget and is_block(block) and block == ground - (L.RedTarget - L.RedBlock)


# Screen places, in pixels, as the game's layout header gives them.
TITLE_MARKER = (L.TitleMarkerX, L.TitleMarkerY)
TITLE_PACK_FIELD = tuple(L.TitlePackField)
MENU_PANEL = (L.GameMenuScreenX, L.GameMenuScreenY)
MENU_MARKER_IN_PANEL = (L.GameMenuMarkerX, L.GameMenuMarkerY)
MENU_MARKER = (L.GameMenuScreenX + L.GameMenuMarkerX, L.GameMenuScreenY + L.GameMenuMarkerY)
MENU_PACK_FIELD = (L.GameMenuPackScreenX, L.GameMenuPackScreenY, L.GameMenuPackField.w, L.GameMenuPackField.h)
LINE_PITCH = L.MenuLinePitch
PANEL_AT = (L.PanelScreenX, L.PanelScreenY)
PANELS = {"completed": L.CompletedPanel, "record": L.RecordPanel, "noskip": L.NoSkipPanel}
READOUTS = {"level": (L.LevelReadoutX, L.LevelReadoutY), "turns": (L.LevelReadoutX, L.TurnsReadoutY),
            "record": (L.LevelReadoutX, L.RecordReadoutY)}
# The par read-out beside the record, plain or marked "optimal", and the par tab of the title plate.
PAR_STRIPS = {"par": L.ParStrip, "optimal": L.OptimalParStrip}
PAR_READOUT = (L.LevelReadoutX, L.ParReadoutY)
PLATE_PAR = (L.PlateParTextX, L.PlateParTextY)
TEXT_HEIGHT = 18  # room for a line of the 12-point font, with some to spare
# The band of the title where the layouts of ours say how to open the controls card, in a
# light colour over the title's dark sky: the whole width, a line of text high.
TITLE_HINT_BAND = (0, L.TitleHintY, SCREEN_W, TEXT_HEIGHT)
CARD = L.ControlsCardPanel


class Screens:
    """Composes the screens the game shows, from its own artwork."""

    def __init__(self, art):
        self.art = art
        # Set by the scenarios in the layouts of ours, whose title says how to open the controls card.
        self.title_hint = False

    def title(self, pointer_line):
        canvas = Canvas()
        canvas.paste_whole(self.art.title, 0, 0)
        canvas.paste_whole(self.art.pointer, TITLE_MARKER[0], TITLE_MARKER[1] + LINE_PITCH * pointer_line)
        canvas.allow_text(*TITLE_PACK_FIELD)
        if self.title_hint:
            canvas.ignore(*TITLE_HINT_BAND)
        return canvas

    def title_hint_shown(self, shot):
        """Something is written in the title's hint band, which the title's own picture leaves empty."""
        return shot.region(*TITLE_HINT_BAND) != self.art.title.region(*TITLE_HINT_BAND)

    @staticmethod
    def card_shown(shot):
        """The controls card: its panel's frame, one colour all round, and text inside it."""
        def colours(x, y, w, h):
            return {pixel for row in shot.region(x, y, w, h) for pixel in row}
        frame = (colours(CARD.x, CARD.y, CARD.w, 1) | colours(CARD.x, CARD.y, 1, CARD.h)
                 | colours(CARD.x, CARD.y + CARD.h - 1, CARD.w, 1))
        inside = colours(CARD.x + L.ControlsCardMargin, CARD.y + L.ControlsCardMargin, CARD.w // 2, CARD.h // 2)
        return len(frame) == 1 and len(inside) > 2

    def cell_picture(self, board, column, row):
        """The image and the corner in it that the cell shows, or None for the board background:
        a block at home has its own tile on the marks sheet."""
        index = column + L.BoardSize * row
        code = board.blocks[index] or board.ground[index]
        if board.home((column, row)):
            return self.art.marks, L.HomeBlockTiles.x + TILE * (code - L.RedBlock), L.HomeBlockTiles.y
        return (self.art.tiles, TILE * code, 0) if code else None

    def play(self, board, cursor, overlay=None, menu_line=None, par=None):
        """The play screen; par is None for a level without a known par, "par" for one whose
        record has not reached it, "optimal" for one whose record equals it."""
        art = self.art
        canvas = Canvas()
        canvas.paste_whole(art.background, 0, 0)
        for index in range(L.CellCount):
            column, row = index % L.BoardSize, index // L.BoardSize
            picture = self.cell_picture(board, column, row)
            if picture:
                canvas.paste(picture[0], picture[1], picture[2], TILE, TILE, TILE * column, TILE * row)
        canvas.paste_whole(art.side_panel, L.SidePanelX, 0)
        if par:
            canvas.paste(art.marks, *PAR_STRIPS[par], L.ParStripScreenX, L.ParStripScreenY)
            canvas.allow_text(*PAR_READOUT, SCREEN_W - PAR_READOUT[0], TEXT_HEIGHT)
        canvas.paste_whole(art.cursor, TILE * cursor[0], TILE * cursor[1], key=CURSOR_KEY)
        for x, y in READOUTS.values():
            canvas.allow_text(x, y, SCREEN_W - x, TEXT_HEIGHT)
        if overlay == "plate":
            canvas.paste(art.messages, *L.TitlePlate, L.TitlePlateScreenX, L.TitlePlateScreenY)
            canvas.allow_text(L.TitleTextX, L.TitleTextY, SCREEN_W - L.TitleTextX, TEXT_HEIGHT)
            if par:
                canvas.paste(art.marks, *L.PlateParTab, L.PlateParTabScreenX, L.PlateParTabScreenY)
                canvas.allow_text(*PLATE_PAR, L.PlateParTab.w - (PLATE_PAR[0] - L.PlateParTabScreenX), TEXT_HEIGHT)
        elif overlay in PANELS:
            canvas.paste(art.messages, *PANELS[overlay], PANEL_AT[0], PANEL_AT[1])
            if overlay == "completed":
                canvas.allow_text(L.CompletedCountX, L.CompletedCountY, 45, TEXT_HEIGHT)
        elif overlay == "menu":
            canvas.paste_whole(art.game_menu, *MENU_PANEL)
            canvas.paste_whole(art.pointer, MENU_MARKER[0], MENU_MARKER[1] + LINE_PITCH * menu_line)
            canvas.allow_text(*MENU_PACK_FIELD)
        return canvas

    def title_pointer_line(self, shot):
        return self._pointer_line(shot, TITLE_MARKER, self.art.title, TITLE_MARKER)

    def menu_pointer_line(self, shot):
        return self._pointer_line(shot, MENU_MARKER, self.art.game_menu, MENU_MARKER_IN_PANEL)

    def _pointer_line(self, shot, place, panel, marker_in_panel):
        """The line whose marker shows the pointer while the other three show their own marker."""
        pointer = self.art.pointer.region(0, 0, TILE, TILE)
        line = None
        for k in range(L.MenuLineCount):
            seen = shot.region(place[0], place[1] + LINE_PITCH * k, TILE, TILE)
            if seen == pointer:
                if line is not None:
                    return None
                line = k
            elif seen != panel.region(marker_in_panel[0], marker_in_panel[1] + LINE_PITCH * k, TILE, TILE):
                return None
        return line

    def cursor_cell(self, shot, board):
        """The cell that shows the cursor over its own picture, or None."""
        found = None
        for row in range(L.BoardSize):
            for column in range(L.BoardSize):
                if self._cell_shows_cursor(shot, board, column, row):
                    if found:
                        return None
                    found = (column, row)
        return found

    def _cell_shows_cursor(self, shot, board, column, row):
        art = self.art
        under, ux, uy = self.cell_picture(board, column, row) or (art.background, TILE * column, TILE * row)
        for j in range(TILE):
            for i in range(TILE):
                want = art.cursor.at(i, j)
                if want == CURSOR_KEY:
                    want = under.at(ux + i, uy + j)
                if shot.at(TILE * column + i, TILE * row + j) != want:
                    return False
        return True


def field(shot, rect):
    return shot.region(*rect)


def glyphs(shot, canvas, rect):
    """The pixels of black text in rect, as offsets from its corner: those black on the
    screen and not in the picture under the text. Equal sets mean equal text, wherever drawn."""
    x0, y0, w, h = rect
    return frozenset((i, j) for j in range(h) for i in range(w)
                     if shot.at(x0 + i, y0 + j) == BLACK and canvas.pixels[(y0 + j) * SCREEN_W + x0 + i] != BLACK)


# ---------------------------------------------------------------------------
# One run of the game in its own X display


def _die_with_parent():
    # A harness killed by a test timeout must not leave a game or an X server behind.
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


class ScenarioFailed(AssertionError):
    pass


class GameEnded(ScenarioFailed):
    pass


class Session:
    """An Xvfb, a temporary working directory with packs, and the game running in it."""

    def __init__(self, options, name, packs, records=None, screen="640x480x24", scale=1, pars=None):
        self.options, self.name = options, name
        self.scale = scale  # the window's enlargement; shots are shrunk back to 320x240
        self.art = options.art
        self.screens = Screens(self.art)
        self.folder = tempfile.mkdtemp(prefix="glissade-e2e-")
        self.xvfb = self.game = None
        self.window = None
        self.display = None
        try:
            self._write_packs(packs, records or {}, pars or {})
            self._start_xvfb(screen)
        except BaseException:
            self.close()
            raise

    # --- set-up and clean-up

    def _write_packs(self, packs, records, pars):
        data = os.path.join(self.folder, "kubrill")
        os.makedirs(data)
        shutil.copy(self.options.font, os.path.join(self.folder, "VeraBd.ttf"))
        with open(os.path.join(data, "packs.list"), "w") as listing:
            listing.write("".join(name + "\n" for name, _ in packs))
        for name, levels in packs:
            with open(os.path.join(data, name + ".lpk"), "wb") as pack:
                pack.write(b"".join(level.record() for level in levels))
        for name, table in records.items():
            with open(os.path.join(data, name + ".scd"), "wb") as scores:
                scores.write(b"".join(entry.to_bytes(2, "little") for entry in table))
        for name, table in pars.items():
            # "GPAR", version 1, the level count, then each level's par (0: unknown), little-endian.
            with open(os.path.join(data, name + ".par"), "wb") as par_file:
                par_file.write(b"GPAR\x01" + len(table).to_bytes(2, "little")
                               + b"".join(par.to_bytes(2, "little") for par in table))

    def _start_xvfb(self, screen):
        reader, writer = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writer), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"],
            pass_fds=(writer,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
        os.close(writer)
        number = b""
        with os.fdopen(reader, "rb") as pipe:
            while not number.endswith(b"\n"):
                piece = pipe.read(1)
                if not piece:
                    raise ScenarioFailed("Xvfb did not report a display number")
                number += piece
        self.display = ":" + number.decode().strip()

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env["SDL_AUDIODRIVER"] = "dummy"
        env.pop("SDL_VIDEODRIVER", None)
        return env

    def start_game(self, command=None, cwd=None):
        self.stdout_path = os.path.join(self.folder, "stdout.txt")
        self.stderr_path = os.path.join(self.folder, "stderr.txt")
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.game = subprocess.Popen(command or self.options.launcher + [self.options.binary],
                                         cwd=cwd or self.folder, env=self.env(),
                                         stdout=out, stderr=err, preexec_fn=_die_with_parent)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.game.poll() is not None:
                raise ScenarioFailed("the game ended at start-up with status %d: %s" % (self.game.returncode,
                                                                                        self.stderr()))
            found = self.xdotool("search", "--name", "^Glissade$", check=False).split()
            if found:
                self.window = found[0]
                # No window manager runs: the keyboard focus follows the mouse pointer.
                self.xdotool("mousemove", "--window", self.window, "40", "40")
                return
            time.sleep(0.1)
        raise ScenarioFailed("no window named Glissade appeared")

    def close(self):
        if self.game and self.game.poll() is None:
            self.game.kill()  # the game ignores SIGTERM by design
            self.game.wait()
        if self.xvfb and self.xvfb.poll() is None:
            self.xvfb.terminate()  # so that it removes its lock file and socket
            try:
                self.xvfb.wait(10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    # --- X tools

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.env(), capture_output=True, text=True, timeout=30)
        if check and result.returncode != 0:
            raise ScenarioFailed("xdotool %s failed: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def ask_window_to_close(self):
        """Sends the window what a window manager's close button sends: a WM_DELETE_WINDOW message."""
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

        connection = x11.XOpenDisplay(self.display.encode())
        check(connection, "cannot open the X display %s" % self.display)
        try:
            event = Event()
            event.client.type = 33  # ClientMessage
            event.client.window = int(self.window)
            event.client.message_type = x11.XInternAtom(connection, b"WM_PROTOCOLS", 0)
            event.client.format = 32
            event.client.data[0] = x11.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
            check(x11.XSendEvent(connection, int(self.window), 0, 0, ctypes.byref(event)) != 0,
                  "XSendEvent failed")
            x11.XFlush(connection)
        finally:
            x11.XCloseDisplay(connection)

    def geometry(self):
        """The window's width and height."""
        out = self.xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def shot(self):
        for _ in range(20):
            try:
                # import waits for a mouse click when its window has gone: the game may just have ended.
                result = subprocess.run(["import", "-silent", "-window", self.window, "-depth", "8", "ppm:-"],
                                        env=self.env(), capture_output=True, timeout=5)
                if result.returncode == 0:
                    return self._shrunk(Picture.from_ppm(result.stdout))
            except subprocess.TimeoutExpired:
                pass
            if self.game.poll() is not None:
                raise GameEnded("the game ended (status %d) while a screenshot was due" % self.game.returncode)
            time.sleep(0.1)
        raise ScenarioFailed("import could not capture the window")

    def _shrunk(self, shot):
        # Enlarged without smoothing, each pixel of the game fills a scale x scale block:
        # the middle pixel of the block stands for it.
        if self.scale == 1:
            return shot
        middle = self.scale // 2
        pixels = [shot.at(self.scale * x + middle, self.scale * y + middle)
                  for y in range(SCREEN_H) for x in range(SCREEN_W)]
        return Picture(SCREEN_W, SCREEN_H, pixels)

    # --- keys

    # xdotool waits 12 ms after each key it sends unless told otherwise, which would make
    # every hold longer than asked for, and a short tap long enough for two paced samples.
    KEY_DOWN = ("keydown", "--delay", "0")
    KEY_UP = ("keyup", "--delay", "0")

    def tap(self, keys, hold):
        """Presses the keys together, in their order, holds them `hold` seconds and releases them
        last first, in one xdotool run so that the hold is timed by one process."""
        self.xdotool(*self.KEY_DOWN, *keys, "sleep", "%.3f" % hold, *self.KEY_UP, *reversed(keys))

    def press(self, *keys):
        self.xdotool(*self.KEY_DOWN, *keys)

    def release(self, *keys):
        self.xdotool(*self.KEY_UP, *keys)

    # --- the mouse

    def _window_point(self, point):
        """Where the game's point (x, y) of its picture lies in the captured window: the middle
        of the block of pixels that shows it."""
        x, y = point
        middle = self.scale // 2
        return str(self.scale * x + middle), str(self.scale * y + middle)

    def click(self, point):
        """A click of the left button at the game's point of its picture."""
        self.xdotool("mousemove", "--window", self.window, *self._window_point(point),
                     "mousedown", "1", "mouseup", "1")

    def drag(self, start, end):
        """The left button pressed at the game's point start, moved to end in two steps, let go."""
        middle = ((start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
        self.xdotool("mousemove", "--window", self.window, *self._window_point(start), "mousedown", "1",
                     "mousemove", "--window", self.window, *self._window_point(middle),
                     "mousemove", "--window", self.window, *self._window_point(end), "mouseup", "1")

    def look_at_whole_screen(self, scale):
        """Screenshots and the mouse from now on take the whole screen, where the game's picture
        fills it enlarged by scale; look_at_window goes back to the game's window."""
        self.own_window = self.window
        self.window, self.scale = "root", scale

    def look_at_window(self):
        self.window, self.scale = self.own_window, 1

    # --- waiting for the screen

    # Seconds between two looks at the screen while waiting; none here, where a look is cheap.
    look_pause = 0.0

    def wait_for(self, what, test, timeout=10.0):
        """Screenshots until test(shot) is true; returns that shot."""
        deadline = time.monotonic() + timeout
        shot = None
        while True:
            shot = self.shot()
            if test(shot):
                return shot
            if time.monotonic() > deadline:
                self.fail("timed out waiting for " + what, shot)
            if self.look_pause:
                time.sleep(self.look_pause)

    def wait_for_screen(self, what, canvas, timeout=10.0):
        try:
            return self.wait_for(what, canvas.matches, timeout)
        except ScenarioFailed as failure:
            differing = canvas.mismatches(self.shot(), limit=SCREEN_W * SCREEN_H)
            if differing:
                x, y, want, seen = differing[0]
                raise ScenarioFailed("%s; %d pixels differ, the first at (%d, %d): RGB565 %04x instead of %04x"
                                     % (failure, len(differing), x, y, seen, want)) from None
            raise

    def fail(self, message, shot=None):
        if shot is not None:
            folder = os.path.abspath("e2e-failures")
            os.makedirs(folder, exist_ok=True)
            path = os.path.join(folder, "%s-%d.png" % (self.name, int(time.time() * 1000)))
            shot.save_png(path)
            message += " (screenshot: %s)" % path
        raise ScenarioFailed(message)

    def stdout(self):
        with open(self.stdout_path, "rb") as f:
            return f.read()

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace").strip()

    def wait_exit(self, timeout=15.0):
        try:
            return self.game.wait(timeout)
        except subprocess.TimeoutExpired:
            raise ScenarioFailed("the game did not end")

    def data_files(self):
        folder = os.path.join(self.folder, "kubrill")
        result = {}
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as f:
                result[name] = f.read()
        return result


def check(condition, message):
    if not condition:
        raise ScenarioFailed(message)


# ---------------------------------------------------------------------------
# Steering: act, then look at the screen; repeat what the game did not take.
#
# How long a key is held. In gp2x a key acts only when it is held at a paced sample (the
# first pass of the loop after more than 75 ms in play, 95 ms in the menus); the layouts of
# our own may act at once, on the next pass, and repeat a key held for 250 ms. A screenshot
# can take half a second on a busy machine, longer than any of those times, so no hold waits
# on one: holds are timed by xdotool, and the screen is looked at after the key is up.

PLAY_INTERVAL = 0.076  # seconds between two paced samples in play, at the least
MENU_INTERVAL = 0.096  # in the menus
# One pass of the game's loop at its slowest that the helpers allow for: an emulated
# console build on a busy machine, the game waiting its turn for a processor.
SLOW_PASS = 0.1
# Held this long, a key is down at a paced sample of either loop even when a pass is slow,
# and for less than the 250 ms after which our layouts repeat a held key.
HOLD = round(MENU_INTERVAL + SLOW_PASS, 2)
# A tap the screen did not show is held half as long again each time, up to this: still
# under the 500 ms after which a held Space cuts a title plate or panel short.
LONGEST_HOLD = 0.3
GROWTH = 1.5
# One-step taps: well under half an interval, so that the game cannot take two samples
# while the key is held, even when a busy machine delays the key's release by as much again;
# such a tap may fall between two samples.
MENU_TAP = 0.04
CURSOR_TAP = 0.03
# After a one-step tap the screen is watched this long before the tap is repeated: a game
# kept waiting for a processor may draw the step late, and a second tap would be a second step.
ONE_STEP_SETTLE = 1.0
# How long a helper goes on tapping before it reports that the game does not react.
TAP_TIMEOUT = 40.0


def tap_until(session, keys, hold, changed, attempts=1, settle=0.5, may_end=False, one_step=False,
              longest=LONGEST_HOLD, timeout=TAP_TIMEOUT):
    """Taps the keys until changed(shot) is true, and returns that shot (or None when the
    game ended and may_end allows it).

    Each tap holds the keys `hold` seconds; a tap the screen does not show is repeated, held
    GROWTH times as long each time up to `longest`, so that a slow game still gets a key held
    over one of its samples. With one_step the hold never grows: the tap stays shorter than
    half a paced interval, so that it moves a pointer or cursor at most one line or cell
    (the scenario's meaning is then "one tap, one step"), and such a tap is repeated until
    the screen shows the step. The taps go on for `timeout` seconds and at least `attempts`
    taps, whatever the number of misses.

    After each tap the screen is watched for `settle` seconds (ONE_STEP_SETTLE at least with
    one_step), so that a tap the game took but has not drawn yet is not repeated: the last
    look before the next tap is a screenshot begun after that moment, however slow
    screenshots are on a busy machine (a repeated Space would cut the next title plate
    short)."""
    if one_step:
        settle = max(settle, ONE_STEP_SETTLE)
    deadline = time.monotonic() + timeout
    taps = 0
    while taps < attempts or time.monotonic() < deadline:
        session.tap(keys, hold if one_step else min(hold * GROWTH ** taps, max(hold, longest)))
        taps += 1
        watch_until = time.monotonic() + settle
        while True:
            looked = time.monotonic()
            try:
                if session.game.poll() is not None:
                    raise GameEnded("the game ended with status %d" % session.game.returncode)
                shot = session.shot()
            except GameEnded:
                if may_end:
                    return None
                raise
            if changed(shot):
                return shot
            if looked > watch_until:
                break
    session.fail("%s changed nothing on the screen (%d taps in %.0f s)" % ("+".join(keys), taps, timeout),
                 session.shot())


def step_line(session, read_line, key):
    """One tap of key moves the pointer one line: taps until the pointer leaves its line;
    returns (old line, new line)."""
    start = read_line(session.shot())
    check(start is not None, "no menu pointer on the screen")
    shot = tap_until(session, [key], MENU_TAP, lambda shot: read_line(shot) not in (None, start), one_step=True)
    return start, read_line(shot)


def steer_line(session, read_line, target, timeout=TAP_TIMEOUT):
    """Brings the menu pointer to the target line, the short way round; a tap that moves it
    too far is corrected."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        line = read_line(session.shot())
        if line == target:
            return
        if line is not None:
            key = "Down" if (target - line) % 4 <= 2 else "Up"
            tap_until(session, [key], MENU_TAP, lambda shot, line=line: read_line(shot) != line, longest=HOLD,
                      timeout=max(deadline - time.monotonic(), 1.0))
    session.fail("could not bring the pointer to line %d" % target, session.shot())


def step_field(session, rect, key):
    """One tap of key leafs one pack: taps until the pack-name field changes; returns the new field."""
    start = field(session.shot(), rect)
    return field(tap_until(session, [key], MENU_TAP, lambda shot: field(shot, rect) != start, one_step=True), rect)


def choose(session, still_there, key="space"):
    """Taps Space (or the layout's key for X) until the screen no longer shows the menu (or
    the game has ended)."""
    tap_until(session, [key], HOLD, lambda shot: not still_there(shot), settle=0.8, may_end=True)


def steer_cursor(session, board, target, timeout=TAP_TIMEOUT):
    """Brings the cursor to the target cell, diagonally where it can; a tap that moves it
    too far is corrected."""
    screens = session.screens
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        cell = screens.cursor_cell(session.shot(), board)
        if cell == target:
            return
        if cell is None:
            continue
        keys = []
        if cell[0] != target[0]:
            keys.append("Right" if cell[0] < target[0] else "Left")
        if cell[1] != target[1]:
            keys.append("Down" if cell[1] < target[1] else "Up")
        tap_until(session, keys, CURSOR_TAP, lambda shot, cell=cell: screens.cursor_cell(shot, board) != cell,
                  settle=0.3, longest=HOLD, timeout=max(deadline - time.monotonic(), 1.0))
    session.fail("could not bring the cursor to %s" % (target,), session.shot())


def push(session, push_key, direction, *outcomes):
    """Presses the push key, then the direction (the push key alone moves nothing), holds
    both a moment and lets go, until the screen shows one of the outcomes. Every pass of the
    play loop repeats a held push, but a stopped block does not move again; the push key is
    up long before a solving push's panel could be cut short by it."""
    tap_until(session, [push_key, direction], HOLD, lambda shot: any(c.matches(shot) for c in outcomes),
              settle=1.5)


def solving_push(s, push_key, direction, solved, cursor, par=None):
    """The push that solves the level with a new record: "New RECORD!" over the solved board,
    which may show alone for a moment before it. Gives the screenshot of the panel."""
    record_panel = s.screens.play(solved, cursor, "record", par=par)
    push(s, push_key, direction, record_panel, s.screens.play(solved, cursor, par=par))
    return s.wait_for_screen("\"New RECORD!\" over the solved level", record_panel, 5)


def skip_wait(session, canvas, timeout=8.0, key="space"):
    """Holds Space (or the layout's key for X), which cuts a title plate or panel short after
    500 ms and moves nothing on its own in play, until the screen shows canvas."""
    session.press(key)
    try:
        session.wait_for_screen("the screen after a skipped wait", canvas, timeout)
    finally:
        session.release(key)


def show_and_close_card(session, key, closing_key, after):
    """Taps key (Start, or F1) until the controls card shows, then closing_key until the screen
    shows `after`: in the layouts of ours, the press that closes the card does nothing else."""
    tap_until(session, [key], MENU_TAP, Screens.card_shown, attempts=10, settle=0.8)
    tap_until(session, [closing_key], MENU_TAP, after.matches, attempts=10, settle=0.8)


def open_game_menu(session, board, cursor, par=None):
    """Taps Escape until the menu shows over the play screen, the pointer on "Save Records"
    (par as for Screens.play)."""
    menu = session.screens.play(board, cursor, "menu", 0, par=par)
    tap_until(session, ["Escape"], HOLD, menu.matches, settle=0.8)


def in_game_menu(session):
    return lambda shot: session.screens.menu_pointer_line(shot) is not None


def choose_game_menu_line(session, line):
    steer_line(session, session.screens.menu_pointer_line, line)
    choose(session, in_game_menu(session))


# ---------------------------------------------------------------------------
# Fixture packs

# Blue block at (1, 1): down stops it at (1, 3) above the stone, then right takes it
# over the floor onto the blue ball at (3, 3), against the stone at (4, 3). Two turns.
TWO_TURNS = Level("Two turns", [
    "...............",
    ".B.............",
    "...............",
    "...b#..........",
    ".#.............",
])
# Red block two cells left of a red ball by a stone: one push right. One turn.
ONE_TURN = Level("One hop", [
    "...............",
    "..R.r#.........",
])
GREEN_DROP = Level("Green drop", [
    ".......#.......",
    "...............",
    "......G........",
    "...............",
    "...............",
    "......g........",
    "......#........",
])
YELLOW_RUN = Level("Yellow run", [
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "#....y....Y....",
])
FIXED_WALL = Level("Fixed wall", [
    "XXXXX..........",
    "X...X..........",
    "X.Y.X....y.....",
    "XXXXX..........",
])


# ---------------------------------------------------------------------------
# Scenarios


def title_menu(options):
    """The title's lines, wrapping, pack leafing and its limits, and "last complete"."""
    s = Session(options, "title_menu", [("alpha", [TWO_TURNS]), ("beta", [GREEN_DROP, YELLOW_RUN]),
                                         ("gamma", [FIXED_WALL])], records={"beta": [7, 0]})
    try:
        s.start_game()
        screens = s.screens
        check(s.xdotool("getwindowname", s.window).strip() == "Glissade", "the window caption is not Glissade")
        check(s.geometry() == (SCREEN_W, SCREEN_H), "the window is not 320x240")
        first = s.wait_for_screen("the title screen with the pointer on \"start\"", screens.title(0))
        check(glyphs(first, screens.title(0), TITLE_PACK_FIELD), "no pack name on the pack line")
        first_pack = field(first, TITLE_PACK_FIELD)

        # Up on "start" goes to "reboot", Down on "reboot" to "start".
        check(step_line(s, screens.title_pointer_line, "Up") == (0, 3), "Up on \"start\" did not go to \"reboot\"")
        check(step_line(s, screens.title_pointer_line, "Down") == (3, 0), "Down on \"reboot\" did not go to \"start\"")
        # Down wins over Space: the pointer moves and nothing is chosen.
        # Held at one paced sample at least and at three at most: not round the four lines.
        shot = tap_until(s, ["Down", "space"], HOLD, lambda shot: screens.title_pointer_line(shot) != 0,
                         longest=HOLD)
        line = screens.title_pointer_line(shot)
        check(line in (1, 2, 3), "with Down and Space held the pointer went to line %s" % line)
        steer_line(s, screens.title_pointer_line, 0)
        # Right on "start" leafs nothing.
        s.tap(["Right"], 0.4)
        check(field(s.shot(), TITLE_PACK_FIELD) == first_pack, "Right on \"start\" changed the pack name")

        check(step_line(s, screens.title_pointer_line, "Down") == (0, 1), "Down did not step to line 1")
        check(step_line(s, screens.title_pointer_line, "Down") == (1, 2), "Down did not step to line 2")
        s.wait_for_screen("the pointer on \"level pack :\"", screens.title(2))
        s.tap(["Left"], 0.4)
        check(field(s.shot(), TITLE_PACK_FIELD) == first_pack, "Left on the first pack changed the name")
        second_pack = step_field(s, TITLE_PACK_FIELD, "Right")
        third_pack = step_field(s, TITLE_PACK_FIELD, "Right")
        check(len({first_pack, second_pack, third_pack}) == 3, "the three pack names do not differ")
        s.tap(["Right"], 0.5)
        check(field(s.shot(), TITLE_PACK_FIELD) == third_pack, "Right on the last pack changed the name")
        check(step_field(s, TITLE_PACK_FIELD, "Left") == second_pack, "Left did not go back to the second pack")
        shot = s.wait_for_screen("the title with the pointer on the pack line", screens.title(2), 2)
        second_name = glyphs(shot, screens.title(2), TITLE_PACK_FIELD)

        # "last complete" on beta, whose first level has a record: its second level starts.
        check(step_line(s, screens.title_pointer_line, "Up") == (2, 1), "Up did not step to \"last complete\"")
        choose(s, lambda shot: screens.title_pointer_line(shot) is not None)
        board = YELLOW_RUN.board()
        s.wait_for_screen("the title plate of beta's second level", screens.play(board, (0, 0), "plate"))
        s.wait_for_screen("beta's second level", screens.play(board, (0, 0)), 6)

        # The in-game menu names the open pack as the title did; Reboot there ends the game
        # with status 0, as there is no console menu program here.
        before = s.data_files()
        open_game_menu(s, board, (0, 0))
        check(glyphs(s.shot(), screens.play(board, (0, 0), "menu", 0), MENU_PACK_FIELD) == second_name,
              "the in-game menu does not show the pack chosen on the title")
        choose_game_menu_line(s, 3)
        check(s.wait_exit() == 0, "Reboot did not end the game with status 0")
        check(s.data_files() == before, "the data files changed although nothing was saved")
        check(s.stdout() == b"", "the game printed %r" % s.stdout())
    finally:
        s.close()


def solve_and_save(options):
    """Solving by keys in both push modes: "New RECORD!", the completed panel on an equal
    count, the cursor following the block, the wrap to the first level, and "Save Records"."""
    s = Session(options, "solve_and_save", [("alpha", [TWO_TURNS, ONE_TURN]), ("beta", [GREEN_DROP])])
    try:
        s.start_game()
        screens = s.screens
        s.wait_for_screen("the title screen", screens.title(0))
        choose(s, lambda shot: screens.title_pointer_line(shot) is not None)
        level1, level2 = TWO_TURNS.board(), ONE_TURN.board()
        s.wait_for_screen("the title plate of the first level", screens.play(level1, (0, 0), "plate"))
        skip_wait(s, screens.play(level1, (0, 0)))

        def solve_level1(panel):
            steer_cursor(s, level1, (1, 1))
            # Return pushes with the cursor following the block.
            down = level1.moved((1, 1), (1, 3))
            push(s, "Return", "Down", screens.play(down, (1, 3)))
            right = down.moved((1, 3), (3, 3))
            with_panel = screens.play(right, (3, 3), panel)
            push(s, "Return", "Right", with_panel, screens.play(right, (3, 3)))
            return s.wait_for_screen("the %s panel" % panel, with_panel, 5)

        solve_level1("record")
        # The cursor keeps its cell when the next level starts.
        skip_wait(s, screens.play(level2, (3, 3)))

        # Space pushes with the cursor staying where it was.
        steer_cursor(s, level2, (2, 1))
        solved2 = level2.moved((2, 1), (4, 1))
        solving_push(s, "space", "Right", solved2, (2, 1))
        # After the last level comes the first.
        skip_wait(s, screens.play(level1, (2, 1)))

        # The same count again: the completed panel with the count.
        shot = solve_level1("completed")
        # The count in the panel reads as the turns and record read-outs beside it: 2.
        completed = screens.play(level1.moved((1, 1), (3, 3)), (3, 3), "completed")
        count = glyphs(shot, completed, (115, 115, 40, 16))
        check(count, "no turn count in the completed panel")
        check(count == glyphs(shot, completed, (288, 118, 32, 16)), "the panel's count is not the turn count")
        check(count == glyphs(shot, completed, (288, 137, 32, 16)), "the panel's count is not the record")
        skip_wait(s, screens.play(level2, (3, 3)))

        # The solves wrote the records already; without the file, "Save Records" must write it anew.
        records = os.path.join(s.folder, "kubrill", "alpha.scd")
        check(os.path.exists(records), "the new records were not written at once")
        os.remove(records)
        open_game_menu(s, level2, (3, 3))
        choose_game_menu_line(s, 0)
        s.wait_for_screen("the game after \"Save Records\"", screens.play(level2, (3, 3)), 3)
        check(os.path.exists(records), "\"Save Records\" wrote no records file")
        with open(records, "rb") as f:
            saved = f.read()
        check(saved == bytes([2, 0, 1, 0]), "the records file holds %r" % saved)
        check(s.stdout() == b"./kubrill/alpha.scd\n\r", "the game printed %r" % s.stdout())

        open_game_menu(s, level2, (3, 3))
        choose_game_menu_line(s, 3)
        check(s.wait_exit() == 0, "Reboot did not end the game with status 0")
    finally:
        s.close()


def restart_and_switch(options):
    """"Restart level", leafing without switching, the pack line on the open pack, and switching pack."""
    s = Session(options, "restart_and_switch", [("alpha", [TWO_TURNS, ONE_TURN]), ("beta", [GREEN_DROP])],
                records={"beta": [4]})
    try:
        s.start_game()
        screens = s.screens
        s.wait_for_screen("the title screen", screens.title(0))
        choose(s, lambda shot: screens.title_pointer_line(shot) is not None)
        level1 = TWO_TURNS.board()
        s.wait_for_screen("the title plate of the first level", screens.play(level1, (0, 0), "plate"))
        skip_wait(s, screens.play(level1, (0, 0)))
        turns_zero = field(s.shot(), (288, 118, 26, 13))

        steer_cursor(s, level1, (1, 1))
        down = level1.moved((1, 1), (1, 3))
        push(s, "Return", "Down", screens.play(down, (1, 3)))
        check(field(s.shot(), (288, 118, 26, 13)) != turns_zero, "the turn count did not change with a push")

        # The menu opens over the play screen with the open pack's name.
        open_game_menu(s, down, (1, 3))
        alpha_name = field(s.shot(), MENU_PACK_FIELD)
        check(glyphs(s.shot(), screens.play(down, (1, 3), "menu", 0), MENU_PACK_FIELD),
              "no pack name in the in-game menu")
        choose_game_menu_line(s, 1)
        s.wait_for_screen("the restarted level's title plate", screens.play(level1, (1, 3), "plate"))
        skip_wait(s, screens.play(level1, (1, 3)))
        check(field(s.shot(), (288, 118, 26, 13)) == turns_zero, "the turn count is not 0 after a restart")

        # Leafing to beta and then restarting keeps alpha open; the next opening shows alpha again.
        open_game_menu(s, level1, (1, 3))
        steer_line(s, screens.menu_pointer_line, 2)
        beta_name = step_field(s, MENU_PACK_FIELD, "Right")
        check(beta_name != alpha_name, "Right on the pack line did not leaf")
        s.tap(["Right"], 0.4)
        check(field(s.shot(), MENU_PACK_FIELD) == beta_name, "Right on the last pack changed the name")
        choose_game_menu_line(s, 1)
        skip_wait(s, screens.play(level1, (1, 3)))
        open_game_menu(s, level1, (1, 3))
        check(field(s.shot(), MENU_PACK_FIELD) == alpha_name, "the menu did not forget the pack leafed to")

        # The pack line on the open pack: back to the game, nothing changed.
        steer_line(s, screens.menu_pointer_line, 2)
        choose(s, in_game_menu(s))
        s.wait_for_screen("the unchanged level", screens.play(level1, (1, 3)), 3)

        # Switching to beta opens its first level although it has a record.
        open_game_menu(s, level1, (1, 3))
        steer_line(s, screens.menu_pointer_line, 2)
        check(step_field(s, MENU_PACK_FIELD, "Right") == beta_name, "Right did not show beta")
        choose(s, in_game_menu(s))
        beta1 = GREEN_DROP.board()
        s.wait_for_screen("beta's first level", screens.play(beta1, (1, 3), "plate"))
        skip_wait(s, screens.play(beta1, (1, 3)))

        open_game_menu(s, beta1, (1, 3))
        choose_game_menu_line(s, 3)
        check(s.wait_exit() == 0, "Reboot did not end the game with status 0")
        check(not os.path.exists(os.path.join(s.folder, "kubrill", "alpha.scd")), "switching pack saved records")
        check(s.stdout() == b"", "the game printed %r" % s.stdout())
    finally:
        s.close()


def quit_requests_and_reboot(options):
    """Quit requests are ignored: the window's close message, and SIGTERM and SIGINT, which
    the graphics library turns into quit requests. "reboot" on the title ends the game with
    status 0 and touches no data file."""
    s = Session(options, "quit_requests_and_reboot", [("alpha", [ONE_TURN])])
    try:
        s.start_game()
        screens = s.screens
        s.wait_for_screen("the title screen", screens.title(0))
        before = s.data_files()
        s.ask_window_to_close()
        time.sleep(0.5)
        check(s.game.poll() is None, "the game ended when its window was asked to close")
        for signal_number in (signal.SIGTERM, signal.SIGINT):
            s.game.send_signal(signal_number)
            time.sleep(0.5)
            check(s.game.poll() is None, "the game ended on signal %d" % signal_number)
        check(step_line(s, screens.title_pointer_line, "Up") == (0, 3), "the title no longer takes keys")
        choose(s, lambda shot: screens.title_pointer_line(shot) is not None)
        check(s.wait_exit() == 0, "\"reboot\" did not end the game with status 0")
        check(s.data_files() == before, "\"reboot\" changed the data files")
    finally:
        s.close()


def enlarged_window(options):
    """The play command runs the game over sdl12-compat in a window three times as large,
    pixel for pixel, and it plays: from the title through a solved level to "Reboot"."""
    if not options.play_script:
        print("no play command given")
        return SKIPPED
    if options.launcher:
        # play.sh puts the desktop's own sdl12-compat under the program, a library of the
        # build machine that an emulated console program cannot load.
        print("the enlarged window runs the game over the build machine's sdl12-compat: native builds only")
        return SKIPPED
    if subprocess.run(["dpkg", "-s", "libsdl1.2-compat"], capture_output=True).returncode != 0:
        print("libsdl1.2-compat is not installed")
        return SKIPPED
    s = Session(options, "enlarged_window", [("alpha", [ONE_TURN])], screen="1280x1024x24", scale=3)
    try:
        s.start_game([options.play_script, "--binary", options.binary], cwd=s.folder)
        screens = s.screens
        screens.title_hint = True  # play.sh starts the pc layout
        check(s.geometry() == (3 * SCREEN_W, 3 * SCREEN_H), "the window measures %dx%d" % s.geometry())
        s.wait_for_screen("the enlarged title screen", screens.title(0))
        choose(s, lambda shot: screens.title_pointer_line(shot) is not None)
        level = ONE_TURN.board()
        skip_wait(s, screens.play(level, (0, 0)))
        steer_cursor(s, level, (2, 1))
        solved = level.moved((2, 1), (4, 1))
        solving_push(s, "space", "Right", solved, (2, 1))
        # The only level again, after the last comes the first.
        skip_wait(s, screens.play(level, (2, 1)))
        open_game_menu(s, level, (2, 1))
        choose_game_menu_line(s, 3)
        check(s.wait_exit() == 0, "Reboot did not end the game with status 0")
    finally:
        s.close()


def back_skip_and_leave(s, level1, level2, cursor, x="space"):
    """On the second level, with the first solved, in a layout of console keys: L (Tab) goes
    back to the first level, R (Backspace) skips it now that it has a record, and L with R
    held together leave the game as "Reboot" does, writing nothing. x is the layout's key
    for X, which cuts the title plates short."""
    screens = s.screens
    tap_until(s, ["Tab"], HOLD, screens.play(level1, cursor, "plate").matches)
    skip_wait(s, screens.play(level1, cursor), key=x)
    tap_until(s, ["BackSpace"], HOLD, screens.play(level2, cursor, "plate").matches)
    skip_wait(s, screens.play(level2, cursor), key=x)
    before = s.data_files()
    s.press("Tab", "BackSpace")
    try:
        check(s.wait_exit() == 0, "L with R did not end the game with status 0")
    finally:
        s.release("Tab", "BackSpace")
    check(s.data_files() == before, "leaving wrote a data file")
    check(s.stdout() == b"", "the game printed %r" % s.stdout())


def dingux_buttons(options):
    """The dingux layout, the OpenDingux family's buttons as the keys it sends: Select (Escape)
    restarts, Y (Left Shift) opens the menu, B (Left Alt) pushes with the cursor following,
    R (Backspace) refuses to skip an unsolved level and skips a solved one, L (Tab) goes back
    a level, and L with R leaves the game."""
    s = Session(options, "dingux_buttons", [("alpha", [TWO_TURNS, ONE_TURN])])
    try:
        s.start_game(options.launcher + [options.binary, "--buttons", "dingux"])
        screens = s.screens
        screens.title_hint = True
        s.wait_for_screen("the title screen", screens.title(0))
        # X (Space) chooses, as on every layout.
        choose(s, lambda shot: screens.title_pointer_line(shot) is not None)
        level1, level2 = TWO_TURNS.board(), ONE_TURN.board()
        skip_wait(s, screens.play(level1, (0, 0)))

        # A (Left Ctrl) pushes nothing; Start (Return) shows the controls card, and the next
        # button closes it and does nothing else; B (Left Alt) pushes and the cursor follows.
        steer_cursor(s, level1, (1, 1))
        s.tap(["Control_L", "Down"], HOLD)  # held at a paced sample, whatever it does
        time.sleep(0.5)
        shot = s.shot()
        cell = screens.cursor_cell(shot, level1)
        check(cell is not None and screens.play(level1, cell).matches(shot),
              "A with Down did more than move the cursor")
        show_and_close_card(s, "Return", "Down", screens.play(level1, cell))
        steer_cursor(s, level1, (1, 1))
        down = level1.moved((1, 1), (1, 3))
        push(s, "Alt_L", "Down", screens.play(down, (1, 3)))

        # R on a level without a record: the no-skip panel, then the same board.
        tap_until(s, ["BackSpace"], HOLD, screens.play(down, (1, 3), "noskip").matches)
        s.wait_for_screen("the board after the no-skip panel", screens.play(down, (1, 3)), 5)

        # Select restarts: the level's title plate over the board as it began.
        tap_until(s, ["Escape"], HOLD, screens.play(level1, (1, 3), "plate").matches)
        skip_wait(s, screens.play(level1, (1, 3)))

        # Y opens the in-game menu; its pack line on the open pack leads back to the game.
        tap_until(s, ["Shift_L"], HOLD, screens.play(level1, (1, 3), "menu", 0).matches, settle=0.8)
        steer_line(s, screens.menu_pointer_line, 2)
        choose(s, in_game_menu(s))
        s.wait_for_screen("the level after the menu", screens.play(level1, (1, 3)), 3)

        # Solved with B twice: "New RECORD!", then the second level.
        steer_cursor(s, level1, (1, 1))
        push(s, "Alt_L", "Down", screens.play(down, (1, 3)))
        solved = down.moved((1, 3), (3, 3))
        solving_push(s, "Alt_L", "Right", solved, (3, 3))
        skip_wait(s, screens.play(level2, (3, 3)))

        back_skip_and_leave(s, level1, level2, (3, 3))
    finally:
        s.close()


def miyoo_buttons(options):
    """The miyoo layout, MiyooCFW's buttons as the keys it sends, crossed against dingux's:
    X (Left Shift) chooses, cuts waits short and pushes; A (Left Alt) takes a push back;
    A, L2 (Page Up) and R2 (Page Down) push nothing; Start (Return) shows the controls card; B (Left Ctrl) pushes with the cursor
    following; R1 (Backspace) refuses to skip an unsolved level and skips a solved one;
    Select (Escape) restarts; Y (Space) opens the menu; L1 (Tab) goes back a level; and L1
    with R1 leaves the game."""
    x = "Shift_L"
    s = Session(options, "miyoo_buttons", [("alpha", [TWO_TURNS, ONE_TURN])])
    try:
        s.start_game(options.launcher + [options.binary, "--buttons", "miyoo"])
        screens = s.screens
        screens.title_hint = True
        s.wait_for_screen("the title screen", screens.title(0))
        choose(s, lambda shot: screens.title_pointer_line(shot) is not None, key=x)
        level1, level2 = TWO_TURNS.board(), ONE_TURN.board()
        skip_wait(s, screens.play(level1, (0, 0)), key=x)

        # Y (Space) opens the in-game menu; its pack line on the open pack leads back to the game.
        steer_cursor(s, level1, (1, 1))
        tap_until(s, ["space"], HOLD, screens.play(level1, (1, 1), "menu", 0).matches, settle=0.8)
        steer_line(s, screens.menu_pointer_line, 2)
        choose(s, in_game_menu(s), key=x)
        s.wait_for_screen("the level after the menu", screens.play(level1, (1, 1)), 3)

        # A (with nothing to take back), L2 and R2 with Down only move the cursor.
        for idle in ("Alt_L", "Prior", "Next"):
            steer_cursor(s, level1, (1, 1))
            s.tap([idle, "Down"], HOLD)  # held at a paced sample: the cursor may move
            time.sleep(0.5)
            shot = s.shot()
            cell = screens.cursor_cell(shot, level1)
            check(cell is not None and screens.play(level1, cell).matches(shot),
                  "%s with Down did more than move the cursor" % idle)
        # Start shows the controls card; the next button closes it and does nothing else.
        show_and_close_card(s, "Return", "Left", screens.play(level1, cell))

        # X pushes and the cursor stays; A (Left Alt) takes the push back, and X pushes again.
        steer_cursor(s, level1, (1, 1))
        down = level1.moved((1, 1), (1, 3))
        push(s, x, "Down", screens.play(down, (1, 1)))
        tap_until(s, ["Alt_L"], HOLD, screens.play(level1, (1, 1)).matches)
        push(s, x, "Down", screens.play(down, (1, 1)))

        # R1 on a level without a record: the no-skip panel, then the same board.
        tap_until(s, ["BackSpace"], HOLD, screens.play(down, (1, 1), "noskip").matches)
        s.wait_for_screen("the board after the no-skip panel", screens.play(down, (1, 1)), 5)

        # Select restarts: the level's title plate over the board as it began.
        tap_until(s, ["Escape"], HOLD, screens.play(level1, (1, 1), "plate").matches)
        skip_wait(s, screens.play(level1, (1, 1)), key=x)

        # Solved with B (Left Ctrl) twice: the cursor follows, "New RECORD!", the second level.
        push(s, "Control_L", "Down", screens.play(down, (1, 3)))
        solved = down.moved((1, 3), (3, 3))
        solving_push(s, "Control_L", "Right", solved, (3, 3))
        skip_wait(s, screens.play(level2, (3, 3)), key=x)

        back_skip_and_leave(s, level1, level2, (3, 3), x)
    finally:
        s.close()


def turns_readout(shot):
    """The pixels of the side panel's turn count."""
    x, y = READOUTS["turns"]
    return shot.region(x, y, SCREEN_W - x, TEXT_HEIGHT)


def start_first_level(s, level):
    """From the title, "start" and the first level's title plate skipped: the level in play."""
    screens = s.screens
    s.wait_for_screen("the title screen", screens.title(0))
    choose(s, lambda shot: screens.title_pointer_line(shot) is not None)
    skip_wait(s, screens.play(level, (0, 0)))


def pc_keys(options):
    """The pc layout's keys beyond the gp2x table: U undoes a push (the board, the turn count and
    the cursor come back), R restarts and Backspace undoes the restart, Page Down refuses to skip
    an unsolved level, Page Up goes back a level, and Page Up with Page Down leaves the game."""
    s = Session(options, "pc_keys", [("alpha", [TWO_TURNS, ONE_TURN])])
    try:
        s.start_game(options.launcher + [options.binary, "--buttons", "pc"])
        screens = s.screens
        screens.title_hint = True
        level1, level2 = TWO_TURNS.board(), ONE_TURN.board()
        start_first_level(s, level1)
        steer_cursor(s, level1, (1, 1))
        no_turns = turns_readout(s.shot())

        # A push with the cursor following, then U: the board, the count and the cursor as before.
        down = level1.moved((1, 1), (1, 3))
        push(s, "Return", "Down", screens.play(down, (1, 3)))
        one_turn = turns_readout(s.shot())
        check(one_turn != no_turns, "the turn count did not change with the push")
        tap_until(s, ["u"], HOLD,
                  lambda shot: screens.play(level1, (1, 1)).matches(shot) and turns_readout(shot) == no_turns)

        # R restarts; Backspace brings back the position from before the restart.
        push(s, "space", "Down", screens.play(down, (1, 1)))
        tap_until(s, ["r"], HOLD, screens.play(level1, (1, 1), "plate").matches)
        skip_wait(s, screens.play(level1, (1, 1)))
        check(turns_readout(s.shot()) == no_turns, "the restart did not reset the turn count")
        # One step back only: a second would take back the push too.
        tap_until(s, ["BackSpace"], CURSOR_TAP,
                  lambda shot: screens.play(down, (1, 1)).matches(shot) and turns_readout(shot) == one_turn,
                  one_step=True)

        # Page Down on a level without a record: "Can't skip this level!".
        tap_until(s, ["Next"], HOLD, screens.play(down, (1, 1), "noskip").matches)
        s.wait_for_screen("the board after the no-skip panel", screens.play(down, (1, 1)), 5)

        # Solved, the second level; Page Up goes back to the first.
        steer_cursor(s, down, (1, 3))
        solved = down.moved((1, 3), (3, 3))
        solving_push(s, "space", "Right", solved, (1, 3))
        skip_wait(s, screens.play(level2, (1, 3)))
        tap_until(s, ["Prior"], HOLD, screens.play(level1, (1, 3), "plate").matches)
        skip_wait(s, screens.play(level1, (1, 3)))

        # Page Up with Page Down held together leaves the game, as L with R does.
        s.press("Prior", "Next")
        try:
            check(s.wait_exit() == 0, "Page Up with Page Down did not end the game with status 0")
        finally:
            s.release("Prior", "Next")
        check(s.stdout() == b"", "the game printed %r" % s.stdout())
    finally:
        s.close()


def pack_switch_undo(options):
    """In pc, a push, then the in-game menu's pack line to a pack without a complete level: the
    board empties, and U or Backspace held there bring nothing of the previous pack back."""
    s = Session(options, "pack_switch_undo", [("alpha", [TWO_TURNS]), ("hollow", [])])
    try:
        s.start_game(options.launcher + [options.binary, "--buttons", "pc"])
        screens = s.screens
        screens.title_hint = True  # the pc title says how to open the controls card
        level1 = TWO_TURNS.board()
        start_first_level(s, level1)
        steer_cursor(s, level1, (1, 1))
        no_turns = turns_readout(s.shot())
        down = level1.moved((1, 1), (1, 3))
        push(s, "Return", "Down", screens.play(down, (1, 3)))

        open_game_menu(s, down, (1, 3))
        steer_line(s, screens.menu_pointer_line, 2)
        step_field(s, MENU_PACK_FIELD, "Right")
        choose(s, in_game_menu(s))
        empty = Board([0] * L.CellCount, [0] * L.CellCount)
        shot = s.wait_for("the empty board of the pack without levels",
                          lambda shot: screens.play(empty, (1, 3)).matches(shot) and turns_readout(shot) == no_turns)
        for key in ("u", "BackSpace"):
            s.tap([key], 0.3)  # several paced samples of undo
            time.sleep(0.3)
            shot = s.shot()
            if not screens.play(empty, (1, 3)).matches(shot) or turns_readout(shot) != no_turns:
                s.fail("%s on the empty board brought something back" % key, shot)

        s.press("Prior", "Next")
        try:
            check(s.wait_exit() == 0, "Page Up with Page Down did not end the game with status 0")
        finally:
            s.release("Prior", "Next")
    finally:
        s.close()


def records_kept_without_saving(options):
    """In pc, a level solved with a new record and the game left by Page Up with Page Down,
    without "Save Records": the records file holds the record at once, nothing is printed,
    and at the next start "last complete" goes on from the level after it."""
    s = Session(options, "records_kept_without_saving", [("alpha", [TWO_TURNS, ONE_TURN])])
    try:
        command = options.launcher + [options.binary, "--buttons", "pc"]
        s.start_game(command)
        screens = s.screens
        screens.title_hint = True  # the pc title says how to open the controls card
        level1, level2 = TWO_TURNS.board(), ONE_TURN.board()
        start_first_level(s, level1)
        steer_cursor(s, level1, (1, 1))
        down = level1.moved((1, 1), (1, 3))
        push(s, "Return", "Down", screens.play(down, (1, 3)))
        solved = down.moved((1, 3), (3, 3))
        solving_push(s, "Return", "Right", solved, (3, 3))
        skip_wait(s, screens.play(level2, (3, 3)))

        s.press("Prior", "Next")
        try:
            check(s.wait_exit() == 0, "Page Up with Page Down did not end the game with status 0")
        finally:
            s.release("Prior", "Next")
        check(s.stdout() == b"", "the game printed %r" % s.stdout())
        saved = s.data_files().get("alpha.scd")
        check(saved == bytes([2, 0, 0, 0]), "the records file holds %r" % saved)

        s.start_game(command)
        s.wait_for_screen("the title screen", screens.title(0))
        check(step_line(s, screens.title_pointer_line, "Down") == (0, 1), "Down did not step to \"last complete\"")
        choose(s, lambda shot: screens.title_pointer_line(shot) is not None)
        s.wait_for_screen("the title plate of the level after the solved one", screens.play(level2, (0, 0), "plate"))
    finally:
        s.close()


def par_and_home_marks(options):
    """In pc, a pack with a par file: the title plate carries the par on its tab, the side panel
    shows it under the record, marked "optimal" once the record equals it and not while the
    record is higher; a level whose par is unknown shows none. A block pushed onto its ball wears
    the home mark."""
    s = Session(options, "par_and_home_marks", [("alpha", [TWO_TURNS, ONE_TURN, GREEN_DROP])],
                records={"alpha": [0, 3, 0]}, pars={"alpha": [2, 1, 0]})
    try:
        s.start_game(options.launcher + [options.binary, "--buttons", "pc"])
        screens = s.screens
        screens.title_hint = True  # the pc title says how to open the controls card
        level1, level2, level3 = TWO_TURNS.board(), ONE_TURN.board(), GREEN_DROP.board()
        s.wait_for_screen("the title screen", screens.title(0))
        choose(s, lambda shot: screens.title_pointer_line(shot) is not None)
        plate = screens.play(level1, (0, 0), "plate", par="par")
        shot = s.wait_for_screen("the first level's title plate with its par tab", plate)
        tab_par = glyphs(shot, plate, (*PLATE_PAR, 26, TEXT_HEIGHT))
        check(tab_par, "no par on the title plate's tab")
        in_play = screens.play(level1, (0, 0), par="par")
        skip_wait(s, in_play)
        check(glyphs(s.shot(), in_play, (*PAR_READOUT, 32, TEXT_HEIGHT)) == tab_par,
              "the side panel's par is not the title plate's")

        # Solved in two turns, the par: the blue block on its ball wears the home mark.
        steer_cursor(s, level1, (1, 1))
        down = level1.moved((1, 1), (1, 3))
        push(s, "Return", "Down", screens.play(down, (1, 3), par="par"))
        solved = down.moved((1, 3), (3, 3))
        shot = solving_push(s, "Return", "Right", solved, (3, 3), par="optimal")
        home_cell = shot.region(3 * TILE, 3 * TILE, TILE, TILE)
        check(home_cell != s.art.tiles.region(TILE * L.BlueBlock, 0, TILE, TILE),
              "the blue block on its ball looks like any other blue block")

        # The second level's record, 3, is above its par, 1: no mark.
        skip_wait(s, screens.play(level2, (3, 3), par="par"))
        record = glyphs(s.shot(), screens.play(level2, (3, 3), par="par"), (*READOUTS["record"], 32, TEXT_HEIGHT))
        check(record and record != glyphs(s.shot(), screens.play(level2, (3, 3), par="par"),
                                          (*PAR_READOUT, 32, TEXT_HEIGHT)), "the par and the record read alike")

        # Back on the first level its record equals its par: "optimal", the same number in both.
        tap_until(s, ["Prior"], MENU_TAP, screens.play(level1, (3, 3), "plate", par="optimal").matches,
                  attempts=10)
        optimal = screens.play(level1, (3, 3), par="optimal")
        skip_wait(s, optimal)
        shot = s.shot()
        check(glyphs(shot, optimal, (*PAR_READOUT, 32, TEXT_HEIGHT)) ==
              glyphs(shot, optimal, (*READOUTS["record"], 32, TEXT_HEIGHT)) == tab_par,
              "the optimal record and its par do not both read 2")

        # Two skips on to the third level, whose par is unknown: no tab, no par, no mark.
        tap_until(s, ["Next"], MENU_TAP, screens.play(level2, (3, 3), "plate", par="par").matches, attempts=10)
        skip_wait(s, screens.play(level2, (3, 3), par="par"))
        tap_until(s, ["Next"], MENU_TAP, screens.play(level3, (3, 3), "plate").matches, attempts=10)
        skip_wait(s, screens.play(level3, (3, 3)))

        s.press("Prior", "Next")
        try:
            check(s.wait_exit() == 0, "Page Up with Page Down did not end the game with status 0")
        finally:
            s.release("Prior", "Next")
    finally:
        s.close()


def cell_centre(column, row):
    return (TILE * column + TILE // 2, TILE * row + TILE // 2)


def gp2x_has_no_undo(options):
    """The gp2x layout is the console's table: U and Backspace, undo in pc, do nothing; nor do
    R, Page Up and Page Down, nor a click or a drag of the mouse, nor F11."""
    s = Session(options, "gp2x_has_no_undo", [("alpha", [TWO_TURNS, ONE_TURN])])
    try:
        s.start_game()
        screens = s.screens
        level1 = TWO_TURNS.board()
        start_first_level(s, level1)
        steer_cursor(s, level1, (1, 1))
        down = level1.moved((1, 1), (1, 3))
        push(s, "Return", "Down", screens.play(down, (1, 3)))
        pushed = screens.play(down, (1, 3))
        turns = turns_readout(s.shot())
        mouse = {"a click": lambda: s.click(cell_centre(4, 4)),
                 "a drag": lambda: s.drag(cell_centre(1, 3), cell_centre(1, 0))}
        keys = {key: (lambda key=key: s.tap([key], 0.3))  # several paced samples
                for key in ("u", "BackSpace", "r", "Prior", "Next", "F11")}
        for what, act in {**keys, **mouse}.items():
            act()
            time.sleep(0.3)
            shot = s.shot()
            if not pushed.matches(shot) or turns_readout(shot) != turns:
                s.fail("%s changed the screen in gp2x" % what, shot)
        check(s.geometry() == (SCREEN_W, SCREEN_H), "F11 changed the window in gp2x")
        open_game_menu(s, down, (1, 3))
        choose_game_menu_line(s, 3)
        check(s.wait_exit() == 0, "Reboot did not end the game with status 0")
    finally:
        s.close()


def pc_taps_menu_card_and_close(options):
    """What the pc layout adds to the console's game: the title says "F1: controls"; F1 (and H)
    shows the controls card on the title and in play, and the key that closes it does nothing
    else; a 200 ms tap, longer than two paced samples, moves the pointer one line and the cursor
    one cell; Escape opens the in-game menu and closes it again with the board as it was; the
    window's close button leaves the game with status 0, as "Reboot" does."""
    s = Session(options, "pc_taps_menu_card_and_close", [("alpha", [TWO_TURNS, ONE_TURN])])
    tap = 0.2  # under the 250 ms after which a held key repeats
    try:
        s.start_game(options.launcher + [options.binary, "--buttons", "pc"])
        screens = s.screens
        screens.title_hint = True
        shot = s.wait_for_screen("the title screen", screens.title(0))
        check(screens.title_hint_shown(shot), "the title does not say how to open the controls card")

        show_and_close_card(s, "F1", "Up", screens.title(0))
        tap_until(s, ["Down"], tap, lambda shot: screens.title_pointer_line(shot) not in (None, 0))
        time.sleep(0.3)
        check(screens.title_pointer_line(s.shot()) == 1, "a 200 ms tap of Down moved the pointer more than one line")
        steer_line(s, screens.title_pointer_line, 0)
        choose(s, lambda shot: screens.title_pointer_line(shot) is not None)
        level1 = TWO_TURNS.board()
        skip_wait(s, screens.play(level1, (0, 0)))

        tap_until(s, ["Right"], tap, lambda shot: screens.cursor_cell(shot, level1) not in (None, (0, 0)))
        time.sleep(0.3)
        check(screens.cursor_cell(s.shot(), level1) == (1, 0), "a 200 ms tap of Right moved the cursor more than one cell")
        show_and_close_card(s, "F1", "Left", screens.play(level1, (1, 0)))
        show_and_close_card(s, "h", "Return", screens.play(level1, (1, 0)))

        # Escape, and Escape again: the menu opens and closes, the board and the count as they were.
        steer_cursor(s, level1, (1, 1))
        down = level1.moved((1, 1), (1, 3))
        push(s, "Return", "Down", screens.play(down, (1, 3)))
        turns = turns_readout(s.shot())
        open_game_menu(s, down, (1, 3))
        tap_until(s, ["Escape"], MENU_TAP, screens.play(down, (1, 3)).matches, attempts=10, settle=0.8)
        time.sleep(0.5)
        shot = s.shot()
        check(screens.play(down, (1, 3)).matches(shot) and turns_readout(shot) == turns,
              "the board changed when Escape closed the menu, or the menu opened again")

        before = s.data_files()
        s.ask_window_to_close()
        check(s.wait_exit() == 0, "the window's close button did not end the game with status 0")
        check(s.data_files() == before, "leaving by the close button wrote a data file")
        check(s.stdout() == b"", "the game printed %r" % s.stdout())
    finally:
        s.close()


def pc_mouse_and_full_screen(options):
    """The pc layout's mouse and full screen: a click on the title's "start" line chooses it, a
    click on a cell puts the cursor there, a drag from a block pushes it that way with the cursor
    following; F11 shows the game on the whole screen, twice as large on a 640x480 one, where the
    mouse plays the same, and Alt+Return brings the window back; a click on "Reboot" in the
    in-game menu leaves."""
    s = Session(options, "pc_mouse_and_full_screen", [("alpha", [TWO_TURNS, ONE_TURN])])
    try:
        s.start_game(options.launcher + [options.binary, "--buttons", "pc"])
        screens = s.screens
        screens.title_hint = True
        level1 = TWO_TURNS.board()
        s.wait_for_screen("the title screen", screens.title(0))
        s.click((60, TITLE_MARKER[1] + LINE_PITCH // 2))
        skip_wait(s, screens.play(level1, (0, 0)))

        s.click(cell_centre(3, 2))
        s.wait_for_screen("the cursor on the clicked cell", screens.play(level1, (3, 2)))
        down = level1.moved((1, 1), (1, 3))
        s.drag(cell_centre(1, 1), cell_centre(1, 3))
        s.wait_for_screen("the block dragged down, the cursor with it", screens.play(down, (1, 3)))

        s.tap(["F11"], HOLD)
        s.look_at_whole_screen(2)
        s.wait_for_screen("the board on the whole screen", screens.play(down, (1, 3)))
        s.click(cell_centre(5, 5))
        s.wait_for_screen("the cursor on the cell clicked on the whole screen", screens.play(down, (5, 5)))
        s.tap(["Alt_L", "Return"], HOLD)
        s.look_at_window()
        s.wait_for_screen("the board in its window again", screens.play(down, (5, 5)))
        check(s.geometry() == (SCREEN_W, SCREEN_H), "the window measures %dx%d after full screen" % s.geometry())

        open_game_menu(s, down, (5, 5))
        s.click((MENU_PANEL[0] + 60, MENU_MARKER[1] + 3 * LINE_PITCH + LINE_PITCH // 2))
        check(s.wait_exit() == 0, "a click on \"Reboot\" did not end the game with status 0")
    finally:
        s.close()


SCENARIOS = {f.__name__: f for f in (title_menu, solve_and_save, restart_and_switch, quit_requests_and_reboot,
                                     enlarged_window, dingux_buttons, miyoo_buttons, pc_keys,
                                     gp2x_has_no_undo, pack_switch_undo, records_kept_without_saving,
                                     par_and_home_marks, pc_taps_menu_card_and_close, pc_mouse_and_full_screen)}


def run_scenarios(scenarios, names, options):
    """Runs the named scenarios (all when none is named), each reported as passed, skipped or
    FAILED; every scenario runs even after a failure. Gives the exit status of the run."""
    status = 0
    for name in names or list(scenarios):
        started = time.monotonic()
        print("== %s" % name, flush=True)
        try:
            if scenarios[name](options) == SKIPPED:
                print("-- %s skipped" % name, flush=True)
                status = status or SKIPPED
                continue
            print("-- %s passed in %.1f s" % (name, time.monotonic() - started), flush=True)
        except Exception as error:  # report every scenario, then fail
            traceback.print_exc()
            print("-- %s FAILED: %s" % (name, error), flush=True)
            status = 1
    return status


def read_scenario_options(parser, scenarios, required):
    """Reads a scenario runner's command line: parser's own options, the names of the scenarios
    to run and --list, which prints the scenarios' names and exits. A required option missing
    (named as its attribute) or a scenario not in scenarios is an error that names it."""
    parser.add_argument("--list", action="store_true", help="list the scenarios and exit")
    parser.add_argument("scenarios", nargs="*", help="scenarios to run (default: all)")
    options = parser.parse_args()
    if options.list:
        print("\n".join(scenarios))
        sys.exit(0)
    missing = ["--" + name.replace("_", "-") for name in required if not getattr(options, name)]
    if missing:
        named = missing[0] if len(missing) == 1 else ", ".join(missing[:-1]) + " and " + missing[-1]
        parser.error("%s %s required" % (named, "is" if len(missing) == 1 else "are"))
    unknown = [name for name in options.scenarios if name not in scenarios]
    if unknown:
        parser.error("unknown scenario(s): %s (see --list)" % ", ".join(unknown))
    return options


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", help="the glissade program")
    parser.add_argument("--assets", help="the folder of the game's BMP images")
    parser.add_argument("--font", help="the VeraBd.ttf font file")
    parser.add_argument("--play-script", help="the play command (play.sh), for the enlarged window")
    parser.add_argument("--launcher", action="append", default=[], metavar="WORD",
                        help="a word of the command that runs the binary (a console build's emulator); repeatable")
    options = read_scenario_options(parser, SCENARIOS, ("binary", "assets", "font"))
    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if not shutil.which(tool):
            print("whole_game.py: %s is not installed (packages xvfb, xdotool, imagemagick)" % tool, file=sys.stderr)
            return 2
    options.binary = os.path.abspath(options.binary)
    options.art = Art(options.assets)

    return run_scenarios(SCENARIOS, options.scenarios, options)


if __name__ == "__main__":
    sys.exit(main())

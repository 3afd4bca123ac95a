#!/usr/bin/env python3
"""The game on a booted emulated console: Debian 12's own kernel under qemu's full-system
emulator, with a framebuffer and no X, the game drawn by the graphics library's fbcon
driver. The initramfs of scripts/make-system-image.sh mounts the game as the console
would and starts its launcher as a session leader, as console launchers do; it reports
on the serial console the game's resident memory, its exit status, its output and the
records files.

    booted_console.py mipsel --opk dist/glissade-VERSION-gcw0.opk
        the malta board: the package loop-mounted read-only, the dingux layout driven by
        keys sent through QMP, the records saved in the player's folder
    booted_console.py armel --bundle dist/glissade-VERSION-armel.tar.gz --pad PROGRAM
        the virt board: the folder bundle on a writable disk, driven by a joystick made
        inside the guest with uinput by PROGRAM (commands over a virtio serial port),
        the records saved beside the packs
    booted_console.py armel ... --ipk dist/glissade-VERSION-miyoo.ipk
        then a second boot of the virt board as a MiyooCFW console: the package's data
        unpacked on the card mounted at /mnt as opkg places it, the game started by the
        exec line of its menu link, MiyooCFW's keys sent through QMP, the records saved
        in the game's folder on the card
    booted_console.py armel --bundle ... --pad PROGRAM --buttons pc
        the same, with the game started in the pc layout and PROGRAM making a pad as Linux's
        xpad driver reports an Xbox-style controller: the d-pad (hat 0) with button 0 (A)
        pushes, button 2 (X) undoes, button 3 (Y) opens the menu
    booted_console.py arm64 --port dist/glissade-VERSION-portmaster.zip
        the 64-bit virt board with a 640x480 screen: the PortMaster port unpacked in the
        card's ports folder, its launcher started with no PortMaster control.txt, the
        dingux keys sent through QMP as gptokeyb sends them for the pad, the game
        enlarged 2x to fill the screen, the records saved in the port's folder

The packs shipped in the package are replaced by a small fixture pack, so that the first
level can be solved in two pushes. The test follows what the screen shows (QMP screendump,
compared with the game's own artwork as in the whole-game tests) and waits generously;
the times, memory and idle processor time it prints are figures, not checks, except that it fails when the
game's resident memory goes over 8 MB (12 MB on arm64, whose screen is four times larger).
"""

import argparse
import io
import json
import os
import shutil
import socket
import subprocess
import sys
import tarfile
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import whole_game as wg  # noqa: E402  (the screens, the steering and the fixture levels)

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
RSS_LIMIT_KB = {"mipsel": 8 * 1024, "armel": 8 * 1024, "arm64": 12 * 1024}
# The kernel's unit of processor time in /proc/PID/stat, the same on every architecture.
USER_HZ = 100
# How long the game is left alone at each place where its idle processor time is measured.
IDLE_SECONDS = 5
# The arm64 board's screen, and how much the game enlarges its 320x240 frame to fill it.
ARM64_SCREEN = (640, 480)
ARM64_FACTOR = 2
# The fixture pack: two levels of the whole-game tests, the first solved in two pushes.
FIXTURE_PACK = "alpha"
FIXTURE_LEVELS = [wg.TWO_TURNS, wg.ONE_TURN]
EXPECTED_RECORDS = bytes([2, 0, 0, 0])  # the first level in two turns, the second unsolved
# Where the MiyooCFW package puts the game on the card (mounted at /mnt).
MIYOO_GAME = "games/glissade"

# The steering of the whole-game tests names the keys of the default keyboard table; each
# stands for a control slot, which a console reaches by its own key or button.
SLOT_OF_KEY = {"Left": "left", "Right": "right", "Up": "up", "Down": "down",
               "Escape": "menu", "space": "push", "Return": "push-follow",
               # the console's own buttons, which no key of that table drives
               "Select": "restart", "L": "previous", "R": "next", "undo": "undo"}
# The dingux layout's keys (as QMP key codes): the pad is the arrow keys, X is Space,
# B is Left Alt, Y is Left Shift.
DINGUX_KEYS = {"left": "left", "right": "right", "up": "up", "down": "down",
               "menu": "shift", "push": "spc", "push-follow": "alt"}
# MiyooCFW's keys, which the miyoo layout reads: the pad is the arrow keys, X is Left Shift,
# B is Left Ctrl, Y is Space, Select is Escape, L1 is Tab, R1 is Backspace.
MIYOO_KEYS = {"left": "left", "right": "right", "up": "up", "down": "down",
              "push": "shift", "push-follow": "ctrl", "menu": "spc",
              "restart": "esc", "previous": "tab", "next": "backspace"}
# The default layout's keys: Escape opens the menu, Space pushes, Return pushes and follows.
GP2X_KEYS = {"left": "left", "right": "right", "up": "up", "down": "down",
             "menu": "esc", "push": "spc", "push-follow": "ret"}
# The console's joystick buttons: 0 up, 2 left, 4 down, 6 right, 13 B, 14 X, 15 Y; and A (12),
# which drives nothing in gp2x (no undo on the console's table).
GP2X_BUTTONS = {"up": 0, "left": 2, "down": 4, "right": 6, "push-follow": 13, "push": 14, "menu": 15, "a": 12}


class Qmp:
    """qemu's machine protocol on a unix socket: one JSON object a line."""

    def __init__(self, path, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            try:
                self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                self.sock.connect(path)
                break
            except OSError:
                self.sock.close()
                if time.monotonic() > deadline:
                    raise wg.ScenarioFailed("qemu's QMP socket did not open")
                time.sleep(0.1)
        self.sock.settimeout(60)
        self.reader = self.sock.makefile("rb")
        self._line()  # the greeting
        self.execute("qmp_capabilities")

    def _line(self):
        line = self.reader.readline()
        if not line:
            raise wg.ScenarioFailed("qemu closed its QMP socket")
        return json.loads(line)

    def execute(self, command, **arguments):
        message = {"execute": command}
        if arguments:
            message["arguments"] = arguments
        self.sock.sendall(json.dumps(message).encode() + b"\n")
        while True:
            reply = self._line()
            if "return" in reply:
                return reply["return"]
            if "error" in reply:
                raise wg.ScenarioFailed("QMP %s: %s" % (command, reply["error"].get("desc")))
            # anything else is an event: not needed here

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


class Serial:
    """The guest's console, written by qemu to a file; the lines its init reports."""

    PREFIX = "glissade-guest: "

    def __init__(self, path):
        self.path = path

    def lines(self):
        try:
            with open(self.path, "rb") as f:
                text = f.read().decode(errors="replace")
        except FileNotFoundError:
            return []
        return [line.strip()[len(self.PREFIX):] for line in text.replace("\r", "").split("\n")
                if line.strip().startswith(self.PREFIX)]

    def values(self, word):
        return [line[len(word) + 1:] for line in self.lines() if line.startswith(word + " ")]

    def cpu(self):
        """The latest report of the game's processor time, as (seconds of processor, seconds of
        the guest's uptime), with the count of reports so far."""
        reports = self.values("cpu")
        if not reports:
            return None, 0
        ticks, uptime = reports[-1].split()[:2]
        return (int(ticks) / USER_HZ, float(uptime)), len(reports)

    def rss(self):
        """The latest resident memory report, in kB, with the count of reports so far."""
        reports = self.values("rss")
        if not reports:
            return None, 0
        return int(reports[-1].split()[0]), len(reports)


class GuestGame:
    """The game inside the guest as the steering sees a process: ended once the guest has
    reported its exit status."""

    def __init__(self, serial, machine):
        self.serial, self.machine = serial, machine
        self.returncode = None

    def poll(self):
        if self.returncode is None:
            statuses = self.serial.values("status")
            if statuses:
                self.returncode = int(statuses[0])
            elif self.machine.poll() is not None:
                raise wg.ScenarioFailed("the emulator ended (status %d) before the game did; its console:\n%s"
                                        % (self.machine.returncode, tail_of(self.serial.path)))
        return self.returncode

    def wait(self, timeout):
        deadline = time.monotonic() + timeout
        while self.poll() is None:
            if time.monotonic() > deadline:
                raise wg.ScenarioFailed("the game did not end")
            time.sleep(0.2)
        return self.returncode


def reduced(shot, factor):
    """The 320x240 picture that a screen shows enlarged by factor in its middle: the top-left
    pixel of each factor x factor square."""
    left = (shot.width - wg.SCREEN_W * factor) // 2
    top = (shot.height - wg.SCREEN_H * factor) // 2
    if left < 0 or top < 0:
        return wg.Picture(wg.SCREEN_W, wg.SCREEN_H, [wg.BLACK] * (wg.SCREEN_W * wg.SCREEN_H))
    return wg.Picture(wg.SCREEN_W, wg.SCREEN_H, [shot.at(left + x * factor, top + y * factor)
                                                 for y in range(wg.SCREEN_H) for x in range(wg.SCREEN_W)])


def enlargement_faults(shot, factor):
    """How many pixels of the screen differ from its reduced picture enlarged again, nearest-
    neighbour, centred on black: 0 when the screen is that enlargement exactly."""
    small = reduced(shot, factor)
    left = (shot.width - wg.SCREEN_W * factor) // 2
    top = (shot.height - wg.SCREEN_H * factor) // 2
    wrong = 0
    for y in range(shot.height):
        for x in range(shot.width):
            u, v = (x - left) // factor, (y - top) // factor
            inside = x >= left and y >= top and u < wg.SCREEN_W and v < wg.SCREEN_H
            wrong += shot.at(x, y) != (small.at(u, v) if inside else wg.BLACK)
    return wrong


def tail_of(path, count=40):
    try:
        with open(path, "rb") as f:
            return "\n".join(f.read().decode(errors="replace").replace("\r", "").split("\n")[-count:])
    except FileNotFoundError:
        return "(nothing)"


class BootedSession:
    """A booted console with the game: what the whole-game steering needs of a session
    (shot, tap, press, release, the game's process, the expected screens)."""

    def __init__(self, options, folder, machine_command, inputs):
        self.options, self.name, self.folder = options, "booted-" + options.arch, folder
        self.art = options.art
        self.screens = wg.Screens(self.art)
        self.inputs = inputs
        self.serial = Serial(os.path.join(folder, "serial.txt"))
        self.qmp_path = os.path.join(folder, "qmp.sock")
        self.dump_path = os.path.join(folder, "screen.ppm")
        self.qmp = None
        command = machine_command + ["-display", "none", "-no-reboot",
                                     "-qmp", "unix:%s,server=on,wait=off" % self.qmp_path,
                                     "-serial", "file:" + self.serial.path]
        self.started = time.monotonic()
        with open(os.path.join(folder, "qemu.txt"), "wb") as messages:
            self.machine = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=messages,
                                            stderr=subprocess.STDOUT, preexec_fn=wg._die_with_parent)
        self.game = GuestGame(self.serial, self.machine)
        try:
            self.qmp = Qmp(self.qmp_path)
            inputs.attach(self)
        except BaseException:
            self.close()
            raise

    def close(self):
        if self.qmp:
            try:
                self.qmp.execute("quit")
            except (wg.ScenarioFailed, OSError):
                pass
            self.qmp.close()
        self.inputs.close()
        if self.machine.poll() is None:
            try:
                self.machine.wait(10)
            except subprocess.TimeoutExpired:
                self.machine.kill()
                self.machine.wait()

    # --- the screen

    def raw_shot(self):
        try:
            self.qmp.execute("screendump", filename=self.dump_path)
        except OSError:
            raise wg.ScenarioFailed("the emulator stopped (status %s); its console ends with:\n%s"
                                    % (self.machine.poll(), tail_of(self.serial.path, 15))) from None
        with open(self.dump_path, "rb") as f:
            return wg.Picture.from_ppm(f.read())

    def shot(self):
        """The game's 320x240 picture: the whole screen, or the part of a larger one where
        the framebuffer shows it."""
        if self.game.poll() is not None:
            log = self.serial.values("log")
            raise wg.GameEnded("the game ended with status %d; its output: %r"
                               % (self.game.returncode, bytes.fromhex(log[0]) if log else b"(not reported yet)"))
        shot = self.raw_shot()
        if (shot.width, shot.height) == (wg.SCREEN_W, wg.SCREEN_H):
            return shot
        if self.options.arch == "arm64":
            return reduced(shot, ARM64_FACTOR)
        if shot.width < wg.SCREEN_W or shot.height < wg.SCREEN_H:
            return wg.Picture(wg.SCREEN_W, wg.SCREEN_H, [wg.BLACK] * (wg.SCREEN_W * wg.SCREEN_H))
        # The cirrus card shows a 320-pixel-wide mode with twice its lines, the game's at the top.
        left = (shot.width - wg.SCREEN_W) // 2
        top = 0 if shot.width == wg.SCREEN_W else (shot.height - wg.SCREEN_H) // 2
        return wg.Picture(wg.SCREEN_W, wg.SCREEN_H,
                          [shot.at(left + x, top + y) for y in range(wg.SCREEN_H) for x in range(wg.SCREEN_W)])

    # A pause between looks leaves the host's processors to the emulator, which needs them more.
    look_pause = 0.2
    # The whole-game tests' waiting, comparison and failing serve here unchanged.
    wait_for = wg.Session.wait_for
    wait_for_screen = wg.Session.wait_for_screen

    def fail(self, message, shot=None):
        message += "\nthe guest's console ends with:\n" + tail_of(self.serial.path, 15)
        wg.Session.fail(self, message, shot)

    # --- the controls

    # The framebuffer reaches the emulated screen a little after the game flips (the ARM
    # board's display is updated from the guest's dirty pages at intervals), and the
    # steering reads the screen after each tap to decide on the next.
    SETTLE = 0.3

    def tap(self, keys, hold):
        slots = [SLOT_OF_KEY[key] for key in keys]
        self.inputs.send(slots, True)
        time.sleep(hold)
        self.inputs.send(list(reversed(slots)), False)
        time.sleep(self.SETTLE)

    def press(self, *keys):
        self.inputs.send([SLOT_OF_KEY[key] for key in keys], True)

    def release(self, *keys):
        self.inputs.send([SLOT_OF_KEY[key] for key in keys], False)


class Keyboard:
    """Keys of a layout pressed on the emulated keyboard through QMP."""

    def __init__(self, keys):
        self.keys = keys
        self.session = None

    def attach(self, session):
        self.session = session

    def send(self, slots, down):
        events = [{"type": "key", "data": {"down": down, "key": {"type": "qcode", "data": self.keys[slot]}}}
                  for slot in slots]
        self.session.qmp.execute("input-send-event", events=events)

    def close(self):
        pass


class Pad:
    """The console's buttons pressed on the joystick made inside the guest: commands
    ("press N", "release N") to the pad program (tests/system/uinput_pad.c) over a virtio
    serial port, which qemu serves on a unix socket; the program answers each with "ok"."""

    def __init__(self, buttons, path):
        self.buttons, self.path = buttons, path
        self.sock = self.reader = None

    def attach(self, session):
        deadline = time.monotonic() + 30
        while True:
            try:
                self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                self.sock.connect(self.path)
                break
            except OSError:
                self.sock.close()
                if time.monotonic() > deadline:
                    raise wg.ScenarioFailed("the pad's serial port did not open")
                time.sleep(0.1)
        self.sock.settimeout(120)  # the guest boots before its pad answers
        self.reader = self.sock.makefile("rb")
        self.ready = False

    def _answer(self):
        try:
            line = self.reader.readline().decode(errors="replace").strip()
        except socket.timeout:
            raise wg.ScenarioFailed("the pad program did not answer") from None
        if not line:
            raise wg.ScenarioFailed("the pad's serial port closed")
        return line

    def send(self, slots, down):
        while not self.ready:  # its first word, once the joystick is there
            self.ready = self._answer().startswith("ready")
        word = "press" if down else "release"
        self.sock.sendall("".join("%s %d\n" % (word, self.buttons[slot]) for slot in slots).encode())
        for _ in slots:
            answer = self._answer()
            wg.check(answer == "ok", "the pad program answered %r" % answer)

    def close(self):
        if self.sock:
            self.sock.close()


# ---------------------------------------------------------------------------
# The game's medium, with the fixture pack in place of the shipped ones


def write_fixture_packs(kubrill):
    for name in os.listdir(kubrill):
        os.remove(os.path.join(kubrill, name))
    with open(os.path.join(kubrill, "packs.list"), "w") as listing:
        listing.write(FIXTURE_PACK + "\n")
    with open(os.path.join(kubrill, FIXTURE_PACK + ".lpk"), "wb") as pack:
        pack.write(b"".join(level.record() for level in FIXTURE_LEVELS))


def run_tool(command):
    result = subprocess.run(command, capture_output=True)
    if result.returncode != 0:
        raise wg.ScenarioFailed("%s failed: %s" % (command[0], result.stderr.decode(errors="replace").strip()))


def opk_initramfs(opk, folder):
    """The package with the fixture pack, as a cpio archive that puts it on the card:
    appended to the system's initramfs, the kernel unpacks both."""
    tree = os.path.join(folder, "opk-tree")
    run_tool(["unsquashfs", "-q", "-no-progress", "-d", tree, opk])
    write_fixture_packs(os.path.join(tree, "kubrill"))
    card = os.path.join(folder, "card")
    apps = os.path.join(card, "media", "data", "apps")
    os.makedirs(apps)
    run_tool([sys.executable, os.path.join(ROOT, "scripts", "make-opk.py"), "--laid-out", tree,
              "--output", os.path.join(apps, "glissade.opk")])
    archive = os.path.join(folder, "card.cpio.gz")
    names = subprocess.run("cd '%s' && find . | LC_ALL=C sort" % card, shell=True, capture_output=True,
                           check=True).stdout
    cpio = subprocess.run(["cpio", "--quiet", "-o", "-H", "newc", "-R", "0:0"], cwd=card, input=names,
                          capture_output=True, check=True).stdout
    with open(archive, "wb") as out:
        out.write(subprocess.run(["gzip", "-1n"], input=cpio, capture_output=True, check=True).stdout)
    combined = os.path.join(folder, "initramfs.cpio.gz")
    with open(combined, "wb") as out:
        for part in (os.path.join(ROOT, "build-system", "mipsel", "initramfs.cpio.gz"), archive):
            with open(part, "rb") as f:
                out.write(f.read())
    return combined


def port_disk(port, folder):
    """A writable ext4 disk with the PortMaster port unpacked in its ports folder, as
    PortMaster installs it, with the fixture pack."""
    ports = os.path.join(folder, "card", "ports")
    os.makedirs(ports)
    with zipfile.ZipFile(port) as archive:
        for info in archive.infolist():
            archive.extract(info, ports)
            mode = info.external_attr >> 16
            if mode:
                os.chmod(os.path.join(ports, info.filename), mode & 0o7777)
    write_fixture_packs(os.path.join(ports, "glissade", "kubrill"))
    return ext4_disk(os.path.join(folder, "card"), folder)


def card_disk(bundle, pad, folder, pad_options="", game_options=""):
    """A writable ext4 disk holding the unpacked bundle with the fixture pack, and the pad program
    with the words the guest passes to it and to the game's launcher."""
    card = os.path.join(folder, "card")
    os.makedirs(card)
    with tarfile.open(bundle) as archive:
        archive.extractall(card)
    tops = [name for name in os.listdir(card) if name.startswith("glissade-")]
    wg.check(len(tops) == 1, "the bundle holds %d top folders" % len(tops))
    write_fixture_packs(os.path.join(card, tops[0], "kubrill"))
    if pad:
        os.makedirs(os.path.join(card, "test-pad"))
        shutil.copy(pad, os.path.join(card, "test-pad", "uinput-pad"))
        os.chmod(os.path.join(card, "test-pad", "uinput-pad"), 0o755)
        for name, words in (("pad-options", pad_options), ("game-options", game_options)):
            with open(os.path.join(card, "test-pad", name), "w") as f:
                f.write(words)
    return ext4_disk(card, folder)


def ext4_disk(card, folder):
    disk = os.path.join(folder, "card.ext4")
    run_tool(["mkfs.ext4", "-q", "-F", "-E", "root_owner=0:0", "-d", card, disk, "64M"])
    return disk


def ipk_member(ipk, wanted):
    """One member of the package's ar archive, by name."""
    with open(ipk, "rb") as f:
        data = f.read()
    wg.check(data[:8] == b"!<arch>\n", "%s is not an ar archive" % ipk)
    at = 8
    while at + 60 <= len(data):
        name, size = data[at:at + 16].decode(errors="replace").rstrip().rstrip("/"), int(data[at + 48:at + 58])
        if name == wanted:
            return data[at + 60:at + 60 + size]
        at += 60 + size + size % 2
    raise wg.ScenarioFailed("%s has no member %s" % (ipk, wanted))


def miyoo_card(ipk, folder):
    """MiyooCFW's card, which the console mounts at /mnt: the package's data as opkg places it
    (its paths start with ./mnt/), with the fixture pack in place of the shipped ones."""
    root = os.path.join(folder, "miyoo-root")
    with tarfile.open(fileobj=io.BytesIO(ipk_member(ipk, "data.tar.gz")), mode="r:gz") as data:
        for member in data.getmembers():
            wg.check(member.name == "." or member.name.startswith("./mnt"),
                     "the package would put %s outside the card" % member.name)
        data.extractall(root)
    card = os.path.join(root, "mnt")
    write_fixture_packs(os.path.join(card, MIYOO_GAME, "kubrill"))
    return ext4_disk(card, folder)


# ---------------------------------------------------------------------------
# The run


def arm_virt(disk, *devices):
    """The ARM virt board with a 320x240 virtio display, a virtio keyboard and the card."""
    system = os.path.join(ROOT, "build-system", "armel")
    return ["qemu-system-arm", "-M", "virt,highmem=off", "-cpu", "cortex-a15", "-m", "256", "-nic", "none",
            "-kernel", os.path.join(system, "kernel"), "-initrd", os.path.join(system, "initramfs.cpio.gz"),
            "-append", "console=tty0 console=ttyAMA0 quiet loglevel=3",
            "-device", "virtio-gpu-pci,xres=320,yres=240", "-device", "virtio-keyboard-pci",
            "-drive", "if=none,id=card,format=raw,file=" + disk,
            "-device", "virtio-blk-pci,drive=card", *devices]


def machine(options, folder):
    system = os.path.join(ROOT, "build-system", options.arch)
    append = "quiet loglevel=3"
    if options.arch == "mipsel":
        command = ["qemu-system-mipsel", "-M", "malta", "-cpu", "24Kf", "-m", "128", "-nic", "none",
                   "-kernel", os.path.join(system, "kernel"), "-initrd", opk_initramfs(options.opk, folder),
                   "-append", "console=tty0 console=ttyS0 " + append]
        return command, Keyboard(DINGUX_KEYS if options.layout == "dingux" else GP2X_KEYS)
    if options.arch == "arm64":
        # No KVM: the emulated Cortex-A53 of the oldest of these handhelds.
        command = ["qemu-system-aarch64", "-M", "virt", "-cpu", "cortex-a53", "-m", "512", "-nic", "none",
                   "-kernel", os.path.join(system, "kernel"), "-initrd", os.path.join(system, "initramfs.cpio.gz"),
                   "-append", "console=tty0 console=ttyAMA0 " + append,
                   "-device", "virtio-gpu-pci,xres=%d,yres=%d" % ARM64_SCREEN, "-device", "virtio-keyboard-pci",
                   "-drive", "if=none,id=card,format=raw,file=" + port_disk(options.port, folder),
                   "-device", "virtio-blk-pci,drive=card"]
        # gptokeyb turns the pad into the dingux layout's keys, which the emulated keyboard sends.
        return command, Keyboard(DINGUX_KEYS)
    pad_socket = os.path.join(folder, "pad.sock")
    command = arm_virt(card_disk(options.bundle, options.pad, folder,
                                 *XPAD_CARD_WORDS.get(options.buttons, ("", ""))),
                       "-device", "virtio-serial-pci",
                       "-chardev", "socket,id=pad,path=%s,server=on,wait=off" % pad_socket,
                       "-device", "virtserialport,chardev=pad,name=pad")
    if not options.pad:  # the emulated keyboard in the default layout instead, to look into a failure
        return command, Keyboard(GP2X_KEYS)
    if options.buttons == "pc":
        return command, XpadPad(pad_socket)
    return command, Pad(GP2X_BUTTONS, pad_socket)


def rss_now(s, what):
    """The game's resident memory reported after this moment."""
    _, count = s.serial.rss()
    deadline = time.monotonic() + 20
    while True:
        value, now = s.serial.rss()
        if now > count:
            print("booted_console.py: resident memory %s: %.1f MB" % (what, value / 1024.0))
            limit = RSS_LIMIT_KB[s.options.arch]
            wg.check(value <= limit, "the game's resident memory %s is %d kB, over %d MB"
                     % (what, value, limit // 1024))
            return value
        if time.monotonic() > deadline or s.game.poll() is not None:
            raise wg.ScenarioFailed("the guest reported no resident memory %s" % what)
        time.sleep(0.2)


def cpu_report_after_now(s, what):
    """The first report of the game's processor time made after this moment."""
    _, count = s.serial.cpu()
    deadline = time.monotonic() + 20
    while True:
        report, now = s.serial.cpu()
        if now > count:
            return report
        if time.monotonic() > deadline or s.game.poll() is not None:
            raise wg.ScenarioFailed("the guest reported no processor time %s" % what)
        time.sleep(0.2)


def idle_processor(s, what):
    """The game's processor time over IDLE_SECONDS without input, in percent of one core of
    the emulated console, by the guest's own clock. A figure, not a check."""
    time.sleep(1)  # the tap that brought the screen here is over
    used_before, up_before = cpu_report_after_now(s, what)
    time.sleep(IDLE_SECONDS)
    used, up = cpu_report_after_now(s, what)
    share = 100.0 * (used - used_before) / max(up - up_before, 0.01)
    print("booted_console.py: idle processor %s: %.1f%% of one core over %.1f s" % (what, share, up - up_before))
    return share


def text_console(shot):
    """True when the whole screen shows the text console: mostly black, with the line the
    console's system wrote after the game on its first text row."""
    black = sum(1 for p in shot.pixels if p == wg.BLACK)
    first_row = sum(1 for y in range(16) for x in range(shot.width) if shot.at(x, y) != wg.BLACK)
    return black >= 0.9 * len(shot.pixels) and first_row > 0


def boot_and_play(options, name, make_machine, play_scenario):
    """One boot in a folder of its own: the machine that make_machine(folder) gives,
    played by play_scenario(session)."""
    folder = tempfile.mkdtemp(prefix="glissade-booted-%s-" % name)
    try:
        command, inputs = make_machine(folder)
        s = BootedSession(options, folder, command, inputs)
        try:
            play_scenario(s)
        finally:
            s.close()
    finally:
        if options.keep:
            print("booted_console.py: kept %s" % folder)
        else:
            shutil.rmtree(folder, ignore_errors=True)


def first_boot_layout(options):
    """The button layout of the first boot's game."""
    if options.arch == "mipsel":
        return options.layout
    if options.arch == "arm64":
        return "dingux"  # the port's gptokeyb sends the dingux layout's keys
    return options.buttons or "gp2x"


def in_layout(layout, scenario_of_session):
    """The scenario, with the title expected as the layout draws it: every layout but gp2x
    writes on it how to open the controls card."""
    def run(s):
        s.screens.title_hint = layout != "gp2x"
        scenario_of_session(s)
    return run


def play(options):
    boot_and_play(options, options.arch, lambda folder: machine(options, folder),
                  in_layout(first_boot_layout(options),
                            lambda s: (pc_pad_scenario if options.buttons == "pc" else scenario)(s, options)))
    if options.ipk:
        print("booted_console.py: the second pass: MiyooCFW's package, card and keys")
        boot_and_play(options, "miyoo",
                      lambda folder: (arm_virt(miyoo_card(options.ipk, folder)), Keyboard(MIYOO_KEYS)),
                      in_layout("miyoo", miyoo_scenario))


def guest_report(s):
    """Once the guest has finished its report: the game's peak resident memory in kB, its
    output, and the records files of the system by path."""
    deadline = time.monotonic() + 30
    while "done" not in s.serial.lines():
        wg.check(time.monotonic() < deadline, "the guest did not finish its report")
        time.sleep(0.2)
    hwm = max(int(report.split()[2]) for report in s.serial.values("rss") if len(report.split()) > 2)
    print("booted_console.py: peak resident memory: %.1f MB" % (hwm / 1024.0))
    limit = RSS_LIMIT_KB[s.options.arch]
    wg.check(hwm <= limit, "the game's peak resident memory is %d kB, over %d MB" % (hwm, limit // 1024))
    log = bytes.fromhex(s.serial.values("log")[0] if s.serial.values("log") else "")
    records = {}
    for entry in s.serial.values("records"):
        path, _, data = entry.partition(" ")
        records[path] = bytes.fromhex(data)
    return hwm, log, records


def reach_title(s):
    """Waits for the title screen; gives the time from power-on to it and the game's
    resident memory there."""
    screens = s.screens
    title = s.wait_for_screen("the title screen", screens.title(0), 240)
    boot_to_title = time.monotonic() - s.started
    print("booted_console.py: power-on to title: %.1f s" % boot_to_title)
    wg.check(wg.glyphs(title, screens.title(0), wg.TITLE_PACK_FIELD), "no pack name on the pack line")
    started = s.serial.values("started")
    wg.check(started, "the guest did not start the game")
    print("booted_console.py: the launcher started at %s of the guest kernel's uptime"
          % started[0].split(" at ", 1)[-1])
    return boot_to_title, rss_now(s, "at the title")


def wait_for_text_console(s):
    deadline = time.monotonic() + 30
    while not text_console(s.raw_shot()):
        if time.monotonic() > deadline:
            s.fail("timed out waiting for the text console after the game", s.raw_shot())
        time.sleep(0.2)


def start_first_level(s):
    """From the title, the fixture pack's first level, its title plate cut short."""
    screens = s.screens
    wg.choose(s, lambda shot: screens.title_pointer_line(shot) is not None)
    level1 = FIXTURE_LEVELS[0].board()
    s.wait_for_screen("the title plate of the first level", screens.play(level1, (0, 0), "plate"), 30)
    wg.skip_wait(s, screens.play(level1, (0, 0)), 30)


def solve_first_level_and_save(s):
    """Two pushes with the cursor following the block (B, or its key) solve the first level:
    "New RECORD!", then the second level, where "Save Records" writes the records."""
    screens = s.screens
    level1, level2 = FIXTURE_LEVELS[0].board(), FIXTURE_LEVELS[1].board()
    wg.steer_cursor(s, level1, (1, 1))
    down = level1.moved((1, 1), (1, 3))
    wg.push(s, "Return", "Down", screens.play(down, (1, 3)))
    if type(s.inputs) is Pad:  # A (12) takes nothing back in gp2x
        s.inputs.send(["a"], True)
        time.sleep(0.3)
        s.inputs.send(["a"], False)
        time.sleep(1.5)
        s.wait_for_screen("the board after A, which does nothing", screens.play(down, (1, 3)), 5)
    right = down.moved((1, 3), (3, 3))
    with_panel = screens.play(right, (3, 3), "record")
    wg.push(s, "Return", "Right", with_panel, screens.play(right, (3, 3)))
    s.wait_for_screen("the \"New RECORD!\" panel", with_panel, 20)
    wg.skip_wait(s, screens.play(level2, (3, 3)), 30)
    wg.open_game_menu(s, level2, (3, 3))
    wg.choose_game_menu_line(s, 0)
    s.wait_for_screen("the game after \"Save Records\"", screens.play(level2, (3, 3)), 20)


def check_title_fills_screen(s):
    """The title fills the screen: the artwork just matched, every pixel drawn as a 2x2 square."""
    screen = s.raw_shot()
    wg.check((screen.width, screen.height) == ARM64_SCREEN, "the screen is %dx%d" % (screen.width, screen.height))
    wg.check(s.screens.title(0).matches(reduced(screen, ARM64_FACTOR)), "the title went before its screendump")
    wrong = enlargement_faults(screen, ARM64_FACTOR)
    if wrong:
        s.fail("the title is not the artwork enlarged 2x: %d pixels differ" % wrong, screen)
    print("booted_console.py: the title fills the %dx%d screen at twice its size" % ARM64_SCREEN)


def scenario(s, options):
    boot_to_title, rss_title = reach_title(s)
    if options.arch == "arm64":
        check_title_fills_screen(s)
    idle = [idle_processor(s, "at the title")]
    start_first_level(s)
    rss_play = rss_now(s, "in play")
    idle.append(idle_processor(s, "in play"))

    solve_first_level_and_save(s)
    wg.open_game_menu(s, FIXTURE_LEVELS[1].board(), (3, 3))
    idle.append(idle_processor(s, "in the in-game menu"))
    wg.choose_game_menu_line(s, 3)
    status = s.game.wait(60)
    wg.check(status == 0, "\"Reboot\" ended the game with status %d" % status)
    wait_for_text_console(s)

    _, log, records = guest_report(s)
    expected_folder = {"mipsel": ".local/share/glissade/kubrill", "armel": "/kubrill",
                       "arm64": "/media/card/ports/glissade/kubrill"}[options.arch]
    saved = [path for path in records if path.endswith(FIXTURE_PACK + ".scd")]
    wg.check(len(saved) == 1, "records files after \"Save Records\": %s" % sorted(records))
    wg.check(expected_folder in saved[0], "the records were saved in %s, not in %s" % (saved[0], expected_folder))
    wg.check(records[saved[0]] == EXPECTED_RECORDS, "the records file holds %r" % records[saved[0]])
    wg.check(b"kubrill/" + FIXTURE_PACK.encode() + b".scd" in log, "the game's output was %r" % log)
    print("booted_console.py: %s: title %.1f s after power-on, %.1f MB at the title, %.1f MB in play, "
          "idle processor %.1f%% of one core (worst of title, play, menu), "
          "records %s saved in %s, \"Reboot\" ended the game with status 0, run %.0f s"
          % (options.arch, boot_to_title, rss_title / 1024.0, rss_play / 1024.0, max(idle), records[saved[0]].hex(),
             os.path.dirname(saved[0]), time.monotonic() - s.started))


def miyoo_scenario(s):
    """MiyooCFW's keys on the booted console, started as its menu starts the game: Y opens
    the menu, X pushes, Select restarts, B solves, "Save Records" writes the records in the
    game's folder on the card, and L1 with R1 leaves."""
    screens = s.screens
    boot_to_title, rss_title = reach_title(s)
    launched = s.serial.values("menu")
    wg.check(launched == ["link starts /mnt/%s/glissade.sh" % MIYOO_GAME],
             "the guest started the game from the menu link as %s" % launched)
    start_first_level(s)
    level1 = FIXTURE_LEVELS[0].board()

    # Y (Space) opens the in-game menu; its pack line on the open pack leads back to the game.
    wg.open_game_menu(s, level1, (0, 0))
    wg.choose_game_menu_line(s, 2)
    s.wait_for_screen("the level after the menu", screens.play(level1, (0, 0)), 20)

    # X (Left Shift) pushes, and the cursor stays.
    wg.steer_cursor(s, level1, (1, 1))
    down = level1.moved((1, 1), (1, 3))
    wg.push(s, "space", "Down", screens.play(down, (1, 1)))

    # Select (Escape) restarts: the level's title plate over the board as it began.
    wg.tap_until(s, ["Select"], wg.MENU_TAP, screens.play(level1, (1, 1), "plate").matches, attempts=10,
                 settle=1.5)
    wg.skip_wait(s, screens.play(level1, (1, 1)), 30)

    # B (Left Ctrl) twice solves it; then "Save Records".
    solve_first_level_and_save(s)

    # L1 (Tab) with R1 (Backspace) held together leaves the game.
    s.press("L", "R")
    try:
        status = s.game.wait(60)
    finally:
        s.release("L", "R")
    wg.check(status == 0, "L1 with R1 ended the game with status %d" % status)
    wait_for_text_console(s)

    _, log, records = guest_report(s)
    expected = "/mnt/%s/kubrill/%s.scd" % (MIYOO_GAME, FIXTURE_PACK)
    wg.check(sorted(records) == [expected], "records files after \"Save Records\": %s, not %s"
             % (sorted(records), expected))
    wg.check(records[expected] == EXPECTED_RECORDS, "the records file holds %r" % records[expected])
    wg.check(b"kubrill/" + FIXTURE_PACK.encode() + b".scd" in log, "the game's output was %r" % log)
    print("booted_console.py: miyoo: title %.1f s after power-on, %.1f MB at the title, records %s saved in %s,"
          " L1 with R1 ended the game with status 0, run %.0f s"
          % (boot_to_title, rss_title / 1024.0, records[expected].hex(), os.path.dirname(expected),
             time.monotonic() - s.started))


# ---------------------------------------------------------------------------
# The pc layout with an Xbox-style pad: its numbering is what Linux's xpad driver gives SDL,
# which no X display can show, so it is played here.

# The words the guest passes to the pad program and to the game's launcher.
XPAD_CARD_WORDS = {"pc": ("--xpad", "--buttons pc")}
# The pc layout's pad buttons: 0 A, 1 B, 2 X, 3 Y.
XPAD_BUTTONS = {"push": 0, "push-follow": 1, "undo": 2, "menu": 3}
# The d-pad, hat 0: each direction as its (x, y) on the hat.
XPAD_HAT = {"left": (-1, 0), "right": (1, 0), "up": (0, -1), "down": (0, 1)}


class XpadPad(Pad):
    """The pad program in its xpad form: buttons by the pc layout's numbers, directions on
    the d-pad, which reports them together as one hat position."""

    def __init__(self, path):
        Pad.__init__(self, XPAD_BUTTONS, path)
        self.held = set()

    def send(self, slots, down):
        """The slots go down (or up) in the order given, sent together as the keyboard's are: a
        push's button goes down before its direction and comes up after it, so the game never
        sees the direction alone, which in this layout moves the cursor at once."""
        lines = []
        for slot in slots:
            if slot in XPAD_HAT:
                self.held = self.held | {slot} if down else self.held - {slot}
                x = sum(XPAD_HAT[d][0] for d in self.held)
                y = sum(XPAD_HAT[d][1] for d in self.held)
                lines.append("hat %d %d" % (x, y))
            else:
                lines.append("%s %d" % ("press" if down else "release", self.buttons[slot]))
        self.command(lines)

    def command(self, lines):
        while not self.ready:
            self.ready = self._answer().startswith("ready")
        self.sock.sendall("".join(line + "\n" for line in lines).encode())
        for _ in lines:
            answer = self._answer()
            wg.check(answer == "ok", "the pad program answered %r" % answer)


def pc_pad_scenario(s, options):
    """Hat right with button 0 pushes, button 2 undoes, button 3 opens the menu, whose
    "Reboot" ends the game with status 0."""
    screens = s.screens
    s.wait_for_screen("the title screen", screens.title(0), 240)
    print("booted_console.py: pc pad: title %.1f s after power-on" % (time.monotonic() - s.started))
    wg.choose(s, lambda shot: screens.title_pointer_line(shot) is not None)
    level1 = FIXTURE_LEVELS[0].board()
    s.wait_for_screen("the title plate of the first level", screens.play(level1, (0, 0), "plate"), 30)
    wg.skip_wait(s, screens.play(level1, (0, 0)), 30)

    wg.steer_cursor(s, level1, (1, 1))
    pushed = level1.moved((1, 1), (14, 1))
    wg.push(s, "space", "Right", screens.play(pushed, (1, 1)))
    wg.tap_until(s, ["undo"], wg.MENU_TAP, screens.play(level1, (1, 1)).matches, attempts=10, settle=1.5)
    wg.tap_until(s, ["Escape"], wg.MENU_TAP, screens.play(level1, (1, 1), "menu", 0).matches, attempts=10,
                 settle=1.5)
    wg.choose_game_menu_line(s, 3)
    status = s.game.wait(60)
    wg.check(status == 0, "\"Reboot\" ended the game with status %d" % status)
    print("booted_console.py: armel, pc layout with an xpad pad: push, undo, menu and \"Reboot\" (status 0), "
          "run %.0f s" % (time.monotonic() - s.started))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("arch", choices=("mipsel", "armel", "arm64"))
    parser.add_argument("--opk", help="mipsel: the OpenDingux package")
    parser.add_argument("--bundle", help="armel: the folder bundle, dist/glissade-VERSION-armel.tar.gz")
    parser.add_argument("--pad", help="armel: the uinput pad program, built for the guest (without it, the"
                        " emulated keyboard plays in the default layout: for looking into failures)")
    parser.add_argument("--port", help="arm64: the PortMaster port, dist/glissade-VERSION-portmaster.zip")
    parser.add_argument("--ipk", help="armel: the MiyooCFW package, played in a second boot after the bundle")
    parser.add_argument("--buttons", choices=("pc",), help="armel with --pad: start the game in this layout, with"
                        " an Xbox-style pad (pc)")
    parser.add_argument("--layout", default="dingux", help="mipsel: the layout the package's launcher chooses")
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"), help="the folder of the game's BMP images")
    parser.add_argument("--keep", action="store_true", help="keep the run's folder (console log, disk, screens)")
    options = parser.parse_args()
    if ((options.arch == "mipsel") != bool(options.opk) or (options.arch == "armel") != bool(options.bundle)
            or (options.arch == "arm64") != bool(options.port)):
        parser.error("mipsel takes --opk, armel takes --bundle, arm64 takes --port")
    if options.ipk and options.arch != "armel":
        parser.error("--ipk is for armel")
    if options.buttons and not options.pad:
        parser.error("--buttons takes an armel run with --pad")
    options.art = wg.Art(options.assets)
    try:
        play(options)
    except wg.ScenarioFailed as failure:
        print("booted_console.py: %s: FAILED: %s" % (options.arch, failure), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

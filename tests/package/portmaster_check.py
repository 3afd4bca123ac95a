#!/usr/bin/env python3
"""The PortMaster port as PortMaster and the handheld see it: the zip's listing (the launcher
and the game's folder at the top, fixed times and modes, the files the game needs),
port.json's fields, glissade.gptk's buttons, the launcher run with and without PortMaster's
control.txt, the program for AArch64 with its loader and the oldest kernel it needs, the
640x480 screenshot; and the zip made again from its own files, unpacked with other times,
is the same bytes. Exits non-zero with one line per fault.

    portmaster_check.py --port dist/glissade-VERSION-portmaster.zip \\
        --emulator=qemu-aarch64 --emulator=-cpu --emulator=cortex-a53
"""

import argparse
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
MAKE_PORT = os.path.join(HERE, "..", "..", "scripts", "make-portmaster.py")
sys.path.insert(0, HERE)
import opk_check  # noqa: E402  (the bundle launcher's check, and the list of faults)

fault = opk_check.fault
faults = opk_check.faults

# The fields PortMaster's catalogue and installer read.
PORT_FIELDS = ("version", "name", "items", "attr")
ATTR_FIELDS = ("title", "desc", "inst", "genres", "porter", "rtr", "runtime", "reqs", "arch")
# The pad's buttons by position, as the keys of the game's dingux layout.
GPTK_KEYS = {"a": "space", "b": "leftalt", "x": "leftctrl", "y": "leftshift", "l1": "tab",
             "r1": "backspace", "back": "esc", "start": "enter",
             "up": "up", "down": "down", "left": "left", "right": "right"}
# The oldest kernel among the aarch64 handhelds' firmwares.
OLDEST_KERNEL = (4, 4)
FIXED_TIME = (1980, 1, 1, 0, 0, 0)
AARCH64 = 183


def check_listing(archive):
    names = set()
    for info in archive.infolist():
        name = info.filename.rstrip("/")
        names.add(name)
        if info.date_time != FIXED_TIME:
            fault("%s has the time %s, not 1980-01-01 00:00" % (name, info.date_time))
        mode = info.external_attr >> 16
        if info.create_system != 3 or mode == 0:
            fault("%s carries no Unix mode" % name)
        elif (mode & 0o170000) == 0o120000:
            fault("%s is a symbolic link" % name)
    tops = sorted({name.split("/")[0] for name in names})
    if tops != ["Glissade.sh", "glissade"]:
        fault("the zip's top holds %s, not Glissade.sh and glissade/" % tops)
    for path in ("Glissade.sh", "glissade/port.json", "glissade/README.md", "glissade/screenshot.png",
                 "glissade/glissade.gptk", "glissade/glissade", "glissade/glissade.sh",
                 "glissade/player-folder.sh", "glissade/lib/libc.so.6", "glissade/kubrill/packs.list",
                 "glissade/VeraBd.ttf", "glissade/VeraBd.LICENCE.txt"):
        if path not in names:
            fault("the zip has no %s" % path)
    return names


def check_port_json(root, tops):
    path = os.path.join(root, "glissade", "port.json")
    try:
        with open(path, encoding="utf-8") as f:
            port = json.load(f)
    except (OSError, ValueError) as error:
        fault("port.json cannot be read: %s" % error)
        return
    for key in PORT_FIELDS:
        if key not in port:
            fault("port.json has no %s" % key)
    attr = port.get("attr", {})
    for key in ATTR_FIELDS:
        if key not in attr:
            fault("port.json's attr has no %s" % key)
    if attr.get("arch") != ["aarch64"]:
        fault("port.json's arch is %r, not [\"aarch64\"]" % attr.get("arch"))
    if sorted(port.get("items", [])) != sorted(tops):
        fault("port.json's items %r are not the zip's top entries %r" % (port.get("items"), sorted(tops)))
    if not attr.get("title") or not attr.get("desc"):
        fault("port.json has no title or no description")
    if attr.get("genres") != ["puzzle"]:
        fault("port.json's genres are %r" % attr.get("genres"))


def check_gptk(root):
    path = os.path.join(root, "glissade", "glissade.gptk")
    if not os.path.exists(path):
        return
    bound = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip():
                continue
            match = re.fullmatch(r"\s*(\w+)\s*=\s*(\w+)\s*", line)
            if not match:
                fault("glissade.gptk line %d is not 'button = key': %r" % (number, line))
                continue
            if match.group(1) in bound:
                fault("glissade.gptk binds %s twice" % match.group(1))
            bound[match.group(1)] = match.group(2)
    for button, key in GPTK_KEYS.items():
        if bound.get(button) != key:
            fault("glissade.gptk sends %s for %s, not %s" % (bound.get(button), button, key))
    for button, key in bound.items():
        if button.startswith("left_analog_") and key != button[len("left_analog_"):]:
            fault("glissade.gptk sends %s for %s" % (key, button))


def run_launcher(root, emulator, portmaster):
    """Glissade.sh --help under the emulator, with a stand-in PortMaster or none: the game's
    output and the stand-in's log of the calls it got."""
    home = os.path.join(root, "..", "home")
    os.makedirs(home, exist_ok=True)
    log = os.path.join(home, "portmaster.log")
    if portmaster:
        control = os.path.join(home, ".local", "share", "PortMaster")
        os.makedirs(control, exist_ok=True)
        with open(os.path.join(control, "control.txt"), "w") as f:
            f.write('log="%s"\n' % log
                    + 'get_controls() { echo get_controls >> "$log"; }\n'
                    + 'GPTOKEYB="%s/gptokeyb"\n' % control
                    + 'pm_finish() { echo pm_finish >> "$log"; }\n')
        with open(os.path.join(control, "gptokeyb"), "w") as f:
            f.write('#!/bin/sh\necho "gptokeyb $*" >> "%s"\n' % log)
        os.chmod(os.path.join(control, "gptokeyb"), 0o755)
    else:
        shutil.rmtree(os.path.join(home, ".local"), ignore_errors=True)
    if os.path.exists(log):
        os.remove(log)
    environment = {"PATH": os.environ["PATH"], "HOME": os.path.abspath(home),
                   "GLISSADE_EMULATOR": " ".join(emulator)}
    run = subprocess.run(["bash", os.path.join(root, "Glissade.sh"), "--help"], capture_output=True,
                         env=environment, timeout=120)
    calls = []
    if os.path.exists(log):
        with open(log) as f:
            calls = f.read().split("\n")
    return run, [call for call in calls if call]


def check_launcher(root, emulator):
    path = os.path.join(root, "Glissade.sh")
    if not os.path.exists(path):
        return
    if subprocess.run(["bash", "-n", path]).returncode != 0:
        fault("Glissade.sh is not a valid bash script")
        return
    opk_check.check_launcher(os.path.join(root, "glissade"))  # the bundle's own, in the dingux layout
    for portmaster in (False, True):
        where = "with PortMaster's control.txt" if portmaster else "without control.txt"
        run, calls = run_launcher(root, emulator, portmaster)
        if run.returncode != 0 or b"Usage: glissade" not in run.stdout:
            fault("Glissade.sh --help %s ended with status %d: %r" % (where, run.returncode, run.stderr[-300:]))
        wanted = ["get_controls", "gptokeyb ld-linux-aarch64.so.1 -c %s/glissade/glissade.gptk"
                  % os.path.realpath(root), "pm_finish"] if portmaster else []
        # gptokeyb runs in the background: its line may come before or after the game's.
        if sorted(calls) != sorted(wanted) or (calls and (calls[0] != "get_controls" or calls[-1] != "pm_finish")):
            fault("Glissade.sh %s called %s, not %s" % (where, calls, wanted))


def elf64_notes_and_interpreter(data):
    """The program interpreter and the Linux ABI versions noted in a 64-bit ELF file."""
    phoff, = struct.unpack_from("<Q", data, 32)
    phentsize, phnum = struct.unpack_from("<HH", data, 54)
    interpreter, kernels = None, []
    for index in range(phnum):
        kind, _, offset, _, _, size = struct.unpack_from("<IIQQQQ", data, phoff + index * phentsize)
        if kind == 3:  # PT_INTERP
            interpreter = data[offset:offset + size].rstrip(b"\0").decode()
        elif kind == 4:  # PT_NOTE
            at = offset
            while at + 12 <= offset + size:
                name_size, desc_size, note_type = struct.unpack_from("<III", data, at)
                name = data[at + 12:at + 12 + name_size].rstrip(b"\0")
                desc_at = at + 12 + ((name_size + 3) & ~3)
                if name == b"GNU" and note_type == 1 and desc_size >= 16:
                    os_kind, major, minor, patch = struct.unpack_from("<IIII", data, desc_at)
                    if os_kind == 0:
                        kernels.append((major, minor, patch))
                at = desc_at + ((desc_size + 3) & ~3)
    return interpreter, kernels


def check_program(root):
    folder = os.path.join(root, "glissade")
    path = os.path.join(folder, "glissade")
    if not os.path.exists(path):
        return
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"\x7fELF" or data[4] != 2 or data[5] != 1:
        fault("glissade is not a 64-bit little-endian ELF program")
        return
    machine, = struct.unpack_from("<H", data, 18)
    if machine != AARCH64:
        fault("glissade is for ELF machine %d, not AArch64 (%d)" % (machine, AARCH64))
    interpreter, _ = elf64_notes_and_interpreter(data)
    if interpreter is None:
        fault("glissade names no loader")
    elif not os.access(os.path.join(folder, "lib", os.path.basename(interpreter)), os.X_OK):
        fault("the loader %s is not an executable file in lib/" % os.path.basename(interpreter))
    kernels = []
    for name in os.listdir(os.path.join(folder, "lib")):
        with open(os.path.join(folder, "lib", name), "rb") as f:
            kernels += elf64_notes_and_interpreter(f.read())[1]
    if not kernels:
        fault("no library of lib/ notes the kernel it needs")
    elif max(kernels)[:2] > OLDEST_KERNEL:
        fault("the bundle needs Linux %s, newer than the handhelds' oldest, %s"
              % (".".join(map(str, max(kernels))), ".".join(map(str, OLDEST_KERNEL))))


def check_screenshot(root):
    path = os.path.join(root, "glissade", "screenshot.png")
    if not os.path.exists(path):
        return
    with open(path, "rb") as f:
        data = f.read(24)
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        fault("screenshot.png is not a PNG image")
    elif struct.unpack(">II", data[16:24]) != (640, 480):
        fault("screenshot.png is %dx%d, not 640x480" % struct.unpack(">II", data[16:24]))


def check_same_bytes(port, root, scratch):
    """Made again from its own files, unpacked with other times, the zip is the same bytes."""
    for index, (folder, names, files) in enumerate(os.walk(root)):
        for number, name in enumerate(names + files):
            moment = 1_000_000_000 + 7919 * index + number
            os.utime(os.path.join(folder, name), (moment, moment), follow_symlinks=False)
    again = os.path.join(scratch, "again.zip")
    subprocess.run([sys.executable, MAKE_PORT, "--zip", root, "--output", again], check=True)
    with open(port, "rb") as a, open(again, "rb") as b:
        if a.read() != b.read():
            fault("the zip made again from the same files differs")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--port", required=True, help="the port's zip")
    parser.add_argument("--emulator", action="append", default=[],
                        help="one word of the command that runs AArch64 programs here (repeat it)")
    options = parser.parse_args()
    scratch = tempfile.mkdtemp(prefix="glissade-port-")
    try:
        root = os.path.join(scratch, "root")
        if not zipfile.is_zipfile(options.port):
            print("portmaster_check: %s is not a zip file" % options.port, file=sys.stderr)
            return 1
        with zipfile.ZipFile(options.port) as archive:
            names = check_listing(archive)
            for info in archive.infolist():
                archive.extract(info, root)
                mode = info.external_attr >> 16
                if mode:
                    os.chmod(os.path.join(root, info.filename), mode & 0o7777)
        check_same_bytes(options.port, root, scratch)
        check_port_json(root, {name.split("/")[0] for name in names})
        check_gptk(root)
        check_program(root)
        check_screenshot(root)
        check_launcher(root, options.emulator)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for text in faults:
        print("portmaster_check: " + text, file=sys.stderr)
    print("%s: %s" % (options.port, "%d faults" % len(faults) if faults else "as PortMaster expects it"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

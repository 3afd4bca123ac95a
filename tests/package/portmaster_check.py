#!/usr/bin/env python3
"""The PortMaster port as PortMaster and the handheld see it: the zip's listing (the launcher
and the game's folder at the top, fixed times and modes, the files the game needs),
port.json's fields, glissade.gptk's buttons, the launcher run with and without PortMaster's
control.txt, the program for AArch64 with its loader and the oldest kernel it needs, the
640x480 screenshot; and the zip made again from its own files, unpacked with other times,
is the same bytes. Exits non-zero with one line per fault.

    portmaster_check.py --package dist/glissade-VERSION-portmaster.zip --version VERSION \\
        --emulator=qemu-aarch64 --emulator=-cpu --emulator=cortex-a53
"""

import json
import os
import re
import shutil
import subprocess
import sys
import zipfile

import package_checks as checks

ROW = checks.format_row("portmaster")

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


def check_listing(faults, archive):
    names = set()
    for info in archive.infolist():
        name = info.filename.rstrip("/")
        names.add(name)
        if info.date_time != FIXED_TIME:
            faults("%s has the time %s, not 1980-01-01 00:00" % (name, info.date_time))
        mode = info.external_attr >> 16
        if info.create_system != 3 or mode == 0:
            faults("%s carries no Unix mode" % name)
        elif (mode & 0o170000) == 0o120000:
            faults("%s is a symbolic link" % name)
    tops = sorted({name.split("/")[0] for name in names})
    if tops != ["Glissade.sh", "glissade"]:
        faults("the zip's top holds %s, not Glissade.sh and glissade/" % tops)
    for path in ("Glissade.sh", "glissade/port.json", "glissade/README.md", "glissade/screenshot.png",
                 "glissade/glissade.gptk"):
        if path not in names:
            faults("the zip has no %s" % path)
    return names


def check_port_json(faults, root, tops, version):
    path = os.path.join(root, "glissade", "port.json")
    try:
        with open(path, encoding="utf-8") as f:
            port = json.load(f)
    except (OSError, ValueError) as error:
        faults("port.json cannot be read: %s" % error)
        return
    for key in PORT_FIELDS:
        if key not in port:
            faults("port.json has no %s" % key)
    attr = port.get("attr", {})
    for key in ATTR_FIELDS:
        if key not in attr:
            faults("port.json's attr has no %s" % key)
    if attr.get("arch") != ["aarch64"]:
        faults("port.json's arch is %r, not [\"aarch64\"]" % attr.get("arch"))
    if sorted(port.get("items", [])) != sorted(tops):
        faults("port.json's items %r are not the zip's top entries %r" % (port.get("items"), sorted(tops)))
    if attr.get("title") != "Glissade":
        faults("port.json's title is %r, not 'Glissade'" % attr.get("title"))
    if attr.get("desc") != checks.packages.description()[1]:
        faults("port.json's desc is not the game's description (packaging/description.txt): %r"
               % attr.get("desc"))
    if version not in str(attr.get("inst")):
        faults("port.json's inst does not name the version %s: %r" % (version, attr.get("inst")))
    if attr.get("genres") != ["puzzle"]:
        faults("port.json's genres are %r" % attr.get("genres"))


def check_gptk(faults, root):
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
                faults("glissade.gptk line %d is not 'button = key': %r" % (number, line))
                continue
            if match.group(1) in bound:
                faults("glissade.gptk binds %s twice" % match.group(1))
            bound[match.group(1)] = match.group(2)
    for button, key in GPTK_KEYS.items():
        if bound.get(button) != key:
            faults("glissade.gptk sends %s for %s, not %s" % (bound.get(button), button, key))
    for button, key in bound.items():
        if button.startswith("left_analog_") and key != button[len("left_analog_"):]:
            faults("glissade.gptk sends %s for %s" % (key, button))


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


def check_launcher(faults, root, emulator):
    path = os.path.join(root, "Glissade.sh")
    if not os.path.exists(path):
        return
    if subprocess.run(["bash", "-n", path]).returncode != 0:
        faults("Glissade.sh is not a valid bash script")
        return
    for portmaster in (False, True):
        where = "with PortMaster's control.txt" if portmaster else "without control.txt"
        run, calls = run_launcher(root, emulator, portmaster)
        if run.returncode != 0 or b"Usage: glissade" not in run.stdout:
            faults("Glissade.sh --help %s ended with status %d: %r" % (where, run.returncode, run.stderr[-300:]))
        wanted = ["get_controls", "gptokeyb ld-linux-aarch64.so.1 -c %s/glissade/glissade.gptk"
                  % os.path.realpath(root), "pm_finish"] if portmaster else []
        # gptokeyb runs in the background: its line may come before or after the game's.
        if sorted(calls) != sorted(wanted) or (calls and (calls[0] != "get_controls" or calls[-1] != "pm_finish")):
            faults("Glissade.sh %s called %s, not %s" % (where, calls, wanted))


def check_kernel(faults, folder):
    """The oldest Linux that the libraries' ABI notes ask for is no newer than the handhelds'."""
    kernels = []
    for name in sorted(os.listdir(os.path.join(folder, "lib"))):
        library = checks.read_elf(faults, os.path.join(folder, "lib", name))
        kernels += library.kernels if library else []
    if not kernels:
        faults("no library of lib/ notes the kernel it needs")
    elif max(kernels)[:2] > OLDEST_KERNEL:
        faults("the bundle needs Linux %s, newer than the handhelds' oldest, %s"
               % (".".join(map(str, max(kernels))), ".".join(map(str, OLDEST_KERNEL))))


def check_screenshot(faults, root):
    path = os.path.join(root, "glissade", "screenshot.png")
    if not os.path.exists(path):
        return
    with open(path, "rb") as f:
        size = checks.png_size(f.read(24))
    if size is None:
        faults("screenshot.png is not a PNG image")
    elif size != (640, 480):
        faults("screenshot.png is %dx%d, not 640x480" % size)


def unpack(archive, root):
    """The zip's members under ROOT, with the modes the zip gives them."""
    for info in archive.infolist():
        archive.extract(info, root)
        mode = info.external_attr >> 16
        if mode:
            os.chmod(os.path.join(root, info.filename), mode & 0o7777)


def check(options, faults, scratch):
    if not zipfile.is_zipfile(options.package):
        faults("%s is not a zip file" % options.package)
        return
    root = os.path.join(scratch, "root")
    with zipfile.ZipFile(options.package) as archive:
        names = check_listing(faults, archive)
        unpack(archive, root)
    folder = os.path.join(root, "glissade")
    checks.check_same_bytes(faults, options.package, root, ROW["maker"], scratch)
    check_port_json(faults, root, {name.split("/")[0] for name in names}, options.version)
    check_gptk(faults, root)
    if checks.check_game_folder(faults, folder, ROW["arch"], ROW["layout"], "the game's folder") is not None:
        check_kernel(faults, folder)
    check_screenshot(faults, root)
    check_launcher(faults, root, options.emulator)


if __name__ == "__main__":
    sys.exit(checks.run_checker(__doc__, "portmaster_check", check, "as PortMaster expects it"))

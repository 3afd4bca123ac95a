#!/usr/bin/env python3
"""The OpenDingux package as the console sees it: the image's listing (every file owned by
root, every time 0, the files the game needs), the menu entry's fields, the 32-pixel icon,
the launcher in the dingux layout, the program for a MIPS32 little-endian processor with
its loader; and the image made again from its own files, unpacked with other times, is
the same bytes. Exits non-zero with one line per fault.

    opk_check.py --opk dist/glissade-VERSION-gcw0.opk --icon assets/icons/glissade-32.png
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
MAKE_OPK = os.path.join(HERE, "..", "..", "scripts", "make-opk.sh")

# The menu entry's fields that OpenDingux's menus read, with the value each must have
# (None: any text but an empty one).
DESKTOP_FIELDS = {
    "Type": "Application",
    "Name": "Glissade",
    "Comment": None,
    "Exec": "glissade.sh",
    "Icon": "glissade",
    "Terminal": "false",
    "Categories": "games;",
}

faults = []


def fault(text):
    faults.append(text)


def listing(image):
    """The image's entries from unsquashfs -lls: {path: (mode, owner, date time)}."""
    # Its times are shown in the local time zone.
    out = subprocess.run(["unsquashfs", "-lls", "-d", "", image], check=True,
                         capture_output=True, text=True, env=dict(os.environ, TZ="UTC")).stdout
    entries = {}
    # drwxr-xr-x root/root                50 1970-01-01 00:00 /kubrill
    pattern = re.compile(r"^([-dlcbps][-rwxsStT]{9}) (\S+)\s+\S+ (\d{4}-\d\d-\d\d \d\d:\d\d) (.*?)(?: -> .*)?$")
    for line in out.splitlines():
        match = pattern.match(line)
        if match:
            mode, owner, when, path = match.groups()
            entries[path.lstrip("/")] = (mode, owner, when)
    if not entries:
        fault("unsquashfs -lls listed nothing that reads as an entry")
    return entries


def check_listing(entries):
    for path, (mode, owner, when) in sorted(entries.items()):
        if owner != "root/root":
            fault("%s is owned by %s, not root/root" % (path or "/", owner))
        if when != "1970-01-01 00:00":
            fault("%s has the time %s, not 0" % (path or "/", when))
    for path in ("default.gcw0.desktop", "glissade.png", "glissade.sh", "glissade", "lib",
                 "kubrill", "kubrill/packs.list", "VeraBd.ttf", "VeraBd.LICENCE.txt"):
        if path not in entries:
            fault("the image has no %s" % path)
    for path in ("glissade.sh", "glissade"):
        if path in entries and entries[path][0][3] != "x":
            fault("%s is not executable in the image (%s)" % (path, entries[path][0]))


def check_desktop(root):
    path = os.path.join(root, "default.gcw0.desktop")
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    if not lines or lines[0] != "[Desktop Entry]":
        fault("default.gcw0.desktop does not begin with [Desktop Entry]")
    fields = {}
    for line in lines[1:]:
        if "=" in line:
            key, value = line.split("=", 1)
            if key in fields:
                fault("default.gcw0.desktop names %s twice" % key)
            fields[key] = value
    for key, wanted in DESKTOP_FIELDS.items():
        value = fields.get(key)
        if value is None:
            fault("default.gcw0.desktop has no %s" % key)
        elif wanted is None and not value.strip():
            fault("default.gcw0.desktop has an empty %s" % key)
        elif wanted is not None and value != wanted:
            fault("default.gcw0.desktop has %s=%s, not %s" % (key, value, wanted))
    # The menu finds the program and the icon by these names at the image's root.
    if fields.get("Exec") and not os.path.exists(os.path.join(root, fields["Exec"])):
        fault("Exec names %s, which is not at the image's root" % fields["Exec"])
    if fields.get("Icon") and not os.path.exists(os.path.join(root, fields["Icon"] + ".png")):
        fault("Icon names %s, and %s.png is not at the image's root" % (fields["Icon"], fields["Icon"]))


def check_icon(root, shipped):
    path = os.path.join(root, "glissade.png")
    if not os.path.exists(path):
        return
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        fault("glissade.png is not a PNG image")
        return
    width, height = struct.unpack(">II", data[16:24])
    if (width, height) != (32, 32):
        fault("glissade.png is %dx%d, not 32x32" % (width, height))
    with open(shipped, "rb") as f:
        if f.read() != data:
            fault("glissade.png is not the game's 32-pixel icon %s" % shipped)


def check_launcher(root, layout="dingux"):
    """The launcher at the package's root: a valid sh script with one line that starts the
    game, in the button layout, and the files it reads there."""
    path = os.path.join(root, "glissade.sh")
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if not text.startswith("#!/bin/sh\n"):
        fault("glissade.sh does not start with #!/bin/sh")
    # The command lines, past the comments, with their continuation lines joined.
    commands = [re.sub(r"\s+", " ", line.strip()) for line in text.replace("\\\n", " ").splitlines()
                if line.strip() and not line.lstrip().startswith("#")]
    starts = [line for line in commands if line.startswith("exec ") and re.search(r"/glissade\b(?![.-])", line)]
    if len(starts) != 1:
        fault("glissade.sh has %d lines that start the game, not one: %s" % (len(starts), starts))
    elif not re.search(r"/glissade\"? --buttons %s\b" % layout, starts[0]):
        fault("glissade.sh does not start the game with --buttons %s: %s" % (layout, starts[0]))
    # What it reads of the package besides the game: the player's folder rules.
    for line in commands:
        for name in re.findall(r'^\. "\$bundle/([^"]+)"', line):
            if not os.path.exists(os.path.join(root, name)):
                fault("glissade.sh reads %s, which is not in the image" % name)
    if subprocess.run(["sh", "-n", path]).returncode != 0:
        fault("glissade.sh is not a valid sh script")


def elf_interpreter(data):
    """The program interpreter of a 32-bit little-endian ELF file, or None."""
    phoff, = struct.unpack_from("<I", data, 28)
    phentsize, phnum = struct.unpack_from("<HH", data, 42)
    for index in range(phnum):
        kind, offset, _, _, size = struct.unpack_from("<IIIII", data, phoff + index * phentsize)
        if kind == 3:  # PT_INTERP
            return data[offset:offset + size].rstrip(b"\0").decode()
    return None


# The processors of the consoles, as ELF machine numbers.
MIPS, ARM = 8, 40


def check_program(root, machine_wanted=MIPS):
    """The program for the console's processor, 32-bit little-endian, with its loader in
    lib/, and the packs its pack list names."""
    path = os.path.join(root, "glissade")
    if not os.path.exists(path):
        return
    with open(path, "rb") as f:
        data = f.read()
    # ELF, 32-bit, little-endian: the JZ4770 consoles (MIPS), the ARM926 ones (ARM).
    if data[:4] != b"\x7fELF" or data[4] != 1 or data[5] != 1:
        fault("glissade is not a 32-bit little-endian ELF program")
        return
    machine, = struct.unpack_from("<H", data, 18)
    if machine != machine_wanted:
        fault("glissade is for ELF machine %d, not %s (%d)"
              % (machine, "MIPS" if machine_wanted == MIPS else "ARM", machine_wanted))
    interpreter = elf_interpreter(data)
    if interpreter is None:
        fault("glissade names no loader")
        return
    loader = os.path.join(root, "lib", os.path.basename(interpreter))
    if not os.path.exists(loader):
        fault("the loader %s is not in lib/" % os.path.basename(interpreter))
    elif not os.access(loader, os.X_OK):
        fault("the loader lib/%s is not executable" % os.path.basename(interpreter))
    packs = os.path.join(root, "kubrill", "packs.list")
    if not os.path.exists(packs):
        return
    with open(packs, encoding="utf-8") as f:
        for name in f.read().split():
            if not os.path.exists(os.path.join(root, "kubrill", name + ".lpk")):
                fault("kubrill/packs.list names %s, and kubrill/%s.lpk is not there" % (name, name))


def check_same_bytes(package, root, scratch, make_again=(MAKE_OPK, "--image")):
    """Made again from its own files (make_again FOLDER FILE), unpacked with other times and
    made writable, the package is the same bytes."""
    for index, (folder, names, files) in enumerate(os.walk(root)):
        for number, name in enumerate(names + files):
            moment = 1_000_000_000 + 7919 * index + number
            os.utime(os.path.join(folder, name), (moment, moment), follow_symlinks=False)
    os.utime(root, (1_234_567_890, 1_234_567_890))
    again = os.path.join(scratch, "again")
    subprocess.run(["bash", *make_again, root, again], check=True)
    with open(package, "rb") as a, open(again, "rb") as b:
        first, second = a.read(), b.read()
    if first != second:
        differ = next(i for i in range(min(len(first), len(second)) + 1)
                      if i == min(len(first), len(second)) or first[i] != second[i])
        fault("the package made again from the same files differs (%d and %d bytes, first at byte %d)"
              % (len(first), len(second), differ))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--opk", required=True, help="the OPK file")
    parser.add_argument("--icon", required=True, help="the game's 32-pixel icon, as shipped")
    options = parser.parse_args()

    scratch = tempfile.mkdtemp(prefix="glissade-opk-")
    try:
        check_listing(listing(options.opk))
        root = os.path.join(scratch, "root")
        subprocess.run(["unsquashfs", "-no-xattrs", "-quiet", "-no-progress", "-d", root, options.opk],
                       check=True, stdout=subprocess.DEVNULL)
        check_desktop(root)
        check_icon(root, options.icon)
        check_launcher(root)
        check_program(root)
        check_same_bytes(options.opk, root, scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for text in faults:
        print("opk_check: " + text, file=sys.stderr)
    print("%s: %s" % (options.opk, "%d faults" % len(faults) if faults else "as the console expects it"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

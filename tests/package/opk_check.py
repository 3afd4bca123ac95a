#!/usr/bin/env python3
"""The OpenDingux package as the console sees it: the image's listing (every entry owned by
root, every time 0), the bundle's files, the menu entry's fields, the 32-pixel icon, the
launcher in the format's button layout, the program for the format's processor with its
loader; and the image made again from its own files, unpacked with other times, is the same
bytes. Exits non-zero with one line per fault.

    opk_check.py --package dist/glissade-VERSION-gcw0.opk --version VERSION
"""

import os
import re
import subprocess
import sys

import package_checks as checks

ROW = checks.format_row("opk")


def listing(faults, image):
    """The image's entries from unsquashfs -lls: {path: (owner, date time)}."""
    # Its times are shown in the local time zone.
    out = subprocess.run(["unsquashfs", "-lls", "-d", "", image], check=True,
                         capture_output=True, text=True, env=dict(os.environ, TZ="UTC")).stdout
    entries = {}
    # drwxr-xr-x root/root                50 1970-01-01 00:00 /kubrill
    pattern = re.compile(r"^[-dlcbps][-rwxsStT]{9} (\S+)\s+\S+ (\d{4}-\d\d-\d\d \d\d:\d\d) (.*?)(?: -> .*)?$")
    for line in out.splitlines():
        match = pattern.match(line)
        if match:
            owner, when, path = match.groups()
            entries[path.lstrip("/")] = (owner, when)
    if not entries:
        faults("unsquashfs -lls listed nothing that reads as an entry")
    return entries


def check_listing(faults, entries):
    for path, (owner, when) in sorted(entries.items()):
        if owner != "root/root":
            faults("%s is owned by %s, not root/root" % (path or "/", owner))
        if when != "1970-01-01 00:00":
            faults("%s has the time %s, not 0" % (path or "/", when))


def check_desktop(faults, root):
    """The menu entry: the fields OpenDingux's menus read, and the launcher and icon it names
    at the image's root."""
    path = os.path.join(root, "default.gcw0.desktop")
    if not os.path.exists(path):
        faults("the image has no default.gcw0.desktop")
        return
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    if not lines or lines[0] != "[Desktop Entry]":
        faults("default.gcw0.desktop does not begin with [Desktop Entry]")
    fields = checks.key_values(faults, lines[1:], "default.gcw0.desktop", "=")
    checks.check_fields(faults, fields, {
        "Type": "Application", "Name": "Glissade", "Comment": checks.packages.description()[0],
        "Exec": "glissade.sh", "Icon": "glissade", "Terminal": "false", "Categories": "games;"},
        "default.gcw0.desktop")
    if fields.get("Exec") and not os.path.exists(os.path.join(root, fields["Exec"])):
        faults("Exec names %s, which is not at the image's root" % fields["Exec"])
    if fields.get("Icon") and not os.path.exists(os.path.join(root, fields["Icon"] + ".png")):
        faults("Icon names %s, and %s.png is not at the image's root" % (fields["Icon"], fields["Icon"]))


def check(options, faults, scratch):
    check_listing(faults, listing(faults, options.package))
    root = os.path.join(scratch, "root")
    subprocess.run(["unsquashfs", "-no-xattrs", "-quiet", "-no-progress", "-d", root, options.package],
                   check=True, stdout=subprocess.DEVNULL)
    checks.check_game_folder(faults, root, ROW["arch"], ROW["layout"], "the image")
    check_desktop(faults, root)
    checks.check_icon(faults, os.path.join(root, "glissade.png"))
    checks.check_same_bytes(faults, options.package, root, ROW["maker"], scratch)


if __name__ == "__main__":
    sys.exit(checks.run_checker(__doc__, "opk_check", check, "as the console expects it"))

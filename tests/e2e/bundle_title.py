#!/usr/bin/env python3
"""A console bundle on its own: unpacked into an empty folder, its launcher glissade.sh
is started from another folder in a virtual X display, with the target's loader run by
the emulator without a sysroot, so that only the bundle's own libraries can be found.
Passes when the title screen shows (compared with the game's own artwork, as in the
whole-game tests) and "reboot" ends the game with status 0.

    bundle_title.py --bundle dist/glissade-VERSION-ARCH.tar.gz --assets DIR --emulator=WORD...

Each --emulator=WORD is a word of the emulator's command, e.g. --emulator=qemu-arm
--emulator=-cpu --emulator=arm926.
"""

import argparse
import os
import shutil
import sys
import tarfile
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import whole_game as wg  # noqa: E402  (the screens, the session and the steering)


def unpack(bundle, folder):
    """Unpacks the bundle into folder and returns its one top folder."""
    with tarfile.open(bundle) as archive:
        names = archive.getnames()
        tops = {name.split("/", 1)[0] for name in names}
        wg.check(len(tops) == 1, "the bundle holds %d top folders, not one: %s" % (len(tops), sorted(tops)))
        for member in archive.getmembers():
            wg.check(not member.name.startswith("/") and ".." not in member.name.split("/"),
                     "the bundle holds a path outside its folder: %s" % member.name)
        archive.extractall(folder)
    return os.path.join(folder, tops.pop())


def check_title(options):
    unpacked = tempfile.mkdtemp(prefix="glissade-bundle-")
    elsewhere = tempfile.mkdtemp(prefix="glissade-bundle-start-")
    try:
        top = unpack(options.bundle, unpacked)
        for needed in ("glissade.sh", "player-folder.sh", "glissade", "CONSOLE.txt", "VeraBd.ttf",
                       "VeraBd.LICENCE.txt", "kubrill/packs.list", "lib"):
            wg.check(os.path.exists(os.path.join(top, needed)), "the bundle has no %s" % needed)
        options.font = os.path.join(top, "VeraBd.ttf")
        # The emulator reaches the loader through the launcher's own hook, and nothing
        # points it at a sysroot.
        os.environ["GLISSADE_EMULATOR"] = " ".join(options.emulator)
        os.environ.pop("QEMU_LD_PREFIX", None)
        s = wg.Session(options, "bundle_title", [])
        try:
            s.start_game(["sh", os.path.join(top, "glissade.sh")], cwd=elsewhere)
            screens = s.screens
            shot = s.wait_for_screen("the bundle's title screen", screens.title(0), 60)
            wg.check(wg.glyphs(shot, screens.title(0), wg.TITLE_PACK_FIELD), "no pack name on the pack line")
            wg.steer_line(s, screens.title_pointer_line, 3)
            wg.choose(s, lambda shot: screens.title_pointer_line(shot) is not None)
            wg.check(s.wait_exit(30) == 0, "\"reboot\" did not end the bundled game with status 0")
        finally:
            s.close()
    finally:
        shutil.rmtree(unpacked, ignore_errors=True)
        shutil.rmtree(elsewhere, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bundle", required=True, help="the bundle, dist/glissade-VERSION-ARCH.tar.gz")
    parser.add_argument("--assets", required=True, help="the folder of the game's BMP images")
    parser.add_argument("--emulator", action="append", required=True, metavar="WORD",
                        help="a word of the emulator's command; repeatable")
    options = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if not shutil.which(tool):
            print("bundle_title.py: %s is not installed (packages xvfb, xdotool, imagemagick)" % tool, file=sys.stderr)
            return 2
    options.bundle = os.path.abspath(options.bundle)
    options.art = wg.Art(options.assets)
    try:
        check_title(options)
    except wg.ScenarioFailed as failure:
        print("bundle_title.py: %s: FAILED: %s" % (os.path.basename(options.bundle), failure), file=sys.stderr)
        return 1
    print("bundle_title.py: %s shows the title screen on its own and ends on \"reboot\""
          % os.path.basename(options.bundle))
    return 0


if __name__ == "__main__":
    sys.exit(main())

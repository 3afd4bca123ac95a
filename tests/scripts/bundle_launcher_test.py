#!/usr/bin/env python3
"""The console bundle's launcher (scripts/bundle-launcher.sh.in) with a stand-in loader, in a
bundle laid out as bundle.sh lays it out: where the game runs and what it is given.

    bundle_launcher_test.py --source DIR

A writable bundle runs the game in its own folder; a read-only one (an OpenDingux package is a
read-only SquashFS) in the player's folder, laid out by packaging/player-folder.sh. As root
`[ -w ]` holds for any folder short of a read-only mount, so the read-only runs drop to the
unprivileged user 65534 with setpriv, for whom the root-owned bundle cannot be written.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

NOBODY = 65534

# Stands in for the dynamic loader: tells where it ran, with what, and what it was given.
STAND_IN_LOADER = """#!/bin/sh
{ pwd; echo "nomouse=${SDL_NOMOUSE-unset}"; for word in "$@"; do echo "argument=$word"; done; } > "$REPORT"
"""
# Stands in for the emulator of GLISSADE_EMULATOR: notes its own words, then runs the loader.
STAND_IN_EMULATOR = """#!/bin/sh
echo "emulator=$1" > "$REPORT.emulator"
shift
exec "$@"
"""


class Failed(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failed(message)


class Bundle:
    """A bundle folder with the launcher filled in as bundle.sh fills it, two packs, a font,
    and the stand-in loader; and a home per run."""

    def __init__(self, source, folder, buttons="gp2x"):
        self.folder = folder
        os.chmod(folder, 0o755)
        self.top = os.path.join(folder, "glissade-0-test")
        self.kubrill = os.path.join(self.top, "kubrill")
        os.makedirs(self.kubrill)
        os.makedirs(os.path.join(self.top, "lib"))
        with open(os.path.join(source, "scripts", "bundle-launcher.sh.in")) as f:
            launcher = f.read()
        for word, value in (("@LOADER@", "ld-test.so.1"), ("@BUTTONS@", buttons), ("@EMULATOR@", "qemu-test")):
            launcher = launcher.replace(word, value)
        check("@" not in launcher.replace("$@", ""), "a placeholder of the launcher is left unfilled")
        self.write("glissade.sh", launcher, 0o755)
        shutil.copy(os.path.join(source, "packaging", "player-folder.sh"), os.path.join(self.top, "player-folder.sh"))
        self.write("lib/ld-test.so.1", STAND_IN_LOADER, 0o755)
        self.write("glissade", "not run: the stand-in loader only names it\n", 0o755)
        self.write("VeraBd.ttf", "font\n", 0o644)
        self.write("kubrill/packs.list", "alpha\nbeta\n", 0o644)
        self.write("kubrill/alpha.lpk", "a" * 241, 0o644)
        self.write("kubrill/beta.lpk", "b" * 241, 0o644)
        self.emulator = os.path.join(folder, "emulator")
        with open(self.emulator, "w") as f:
            f.write(STAND_IN_EMULATOR)
        os.chmod(self.emulator, 0o755)
        self.runs = 0

    def write(self, name, text, mode):
        path = os.path.join(self.top, name)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, mode)

    def new_home(self, owner=None):
        self.runs += 1
        home = os.path.join(self.folder, "home%d" % self.runs)
        os.makedirs(home)
        if owner is not None:
            os.chown(home, owner, owner)
        return home

    def run(self, home, args=(), env=None, as_nobody=False, cwd=None):
        """Runs the launcher by its path from another folder; returns (status, stderr, report or None)."""
        report = os.path.join(home, "report.txt")
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "REPORT": report}
        environment.update(env or {})
        environment = {k: v for k, v in environment.items() if v is not None}
        command = ["sh", os.path.join(self.top, "glissade.sh"), *args]
        if as_nobody and os.geteuid() == 0:
            command = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"] + command
        result = subprocess.run(command, env=environment, cwd=cwd or home, capture_output=True, text=True,
                                timeout=60)
        lines = None
        if os.path.exists(report):
            with open(report) as f:
                lines = f.read().splitlines()
            os.remove(report)
        return result.returncode, result.stderr, lines


def arguments(report):
    return [line[len("argument="):] for line in report if line.startswith("argument=")]


def loader_words(bundle):
    top = os.path.realpath(bundle.top)
    return ["--library-path", top + "/lib", top + "/glissade"]


def writable_bundle(source, folder):
    """Records beside the packs: the game runs in the bundle's folder, with the bundle's layout
    followed by the launcher's own arguments, and no player's folder is made."""
    bundle = Bundle(source, folder)
    home = bundle.new_home()
    elsewhere = bundle.new_home()
    status, err, report = bundle.run(home, ["--buttons", "dingux", "two words"], env={"DISPLAY": None},
                                     cwd=elsewhere)
    check(status == 0 and report, "the launcher failed (%d): %s" % (status, err))
    check(report[0] == os.path.realpath(bundle.top), "the game ran in %s, not the bundle" % report[0])
    check(arguments(report) == loader_words(bundle) + ["--buttons", "gp2x", "--buttons", "dingux", "two words"],
          "the loader was given %r" % arguments(report))
    check(not os.path.exists(os.path.join(home, ".local")), "a player's folder was made for a writable bundle")

    # SDL_NOMOUSE: set when no X display is named (unset or empty), left alone with one.
    for display, want in ((None, "1"), ("", "1"), (":7", "unset")):
        status, err, report = bundle.run(home, env={"DISPLAY": display})
        check(status == 0 and report and report[1] == "nomouse=" + want,
              "DISPLAY=%r: SDL_NOMOUSE is %r (%s)" % (display, report and report[1], err))

    # GLISSADE_EMULATOR runs the loader by its absolute path, its words split.
    status, err, report = bundle.run(home, env={"GLISSADE_EMULATOR": bundle.emulator + " -cpu"})
    with open(os.path.join(home, "report.txt.emulator")) as f:
        check(f.read().strip() == "emulator=-cpu", "the emulator's words were not split")
    check(status == 0 and report and arguments(report)[:3] == loader_words(bundle), "through the emulator: %r" % report)


def read_only_bundle(source, folder):
    """An unwritable bundle (here: owned by root, run as an unprivileged user): the game runs in
    the player's folder, which links the bundle's packs, pack list and font and keeps the
    player's own files, on the first start and on later ones."""
    bundle = Bundle(source, folder, buttons="dingux")
    owner = NOBODY
    if os.geteuid() != 0:
        # Not root: taking the write bits away is enough.
        for path in (bundle.top, bundle.kubrill):
            os.chmod(path, 0o555)
        owner = None
    try:
        home = bundle.new_home(owner)
        status, err, report = bundle.run(home, env={"DISPLAY": None}, as_nobody=True)
        player = os.path.join(home, ".local/share/glissade")
        check(status == 0 and report, "the launcher failed (%d): %s" % (status, err))
        check(report[0] == player, "the game ran in %s, not the player's folder %s" % (report[0], player))
        check(report[1] == "nomouse=1", "no SDL_NOMOUSE without a display")
        check(arguments(report) == loader_words(bundle) + ["--buttons", "dingux"],
              "the loader was given %r" % arguments(report))
        kubrill = os.path.join(player, "kubrill")
        shipped = os.path.realpath(bundle.kubrill)
        for name in ("packs.list", "alpha.lpk", "beta.lpk"):
            link = os.path.join(kubrill, name)
            check(os.path.islink(link) and os.readlink(link) == os.path.join(shipped, name),
                  "kubrill/%s is not a link into the bundle" % name)
        font = os.path.join(player, "VeraBd.ttf")
        check(os.path.islink(font) and os.readlink(font) == os.path.realpath(os.path.join(bundle.top, "VeraBd.ttf")),
              "VeraBd.ttf is not a link to the bundle's font")
        check(sorted(os.listdir(bundle.kubrill)) == ["alpha.lpk", "beta.lpk", "packs.list"],
              "the bundle's kubrill/ changed")

        # The player's records and own files stay; a link to a pack the bundle no longer has goes.
        records = os.path.join(kubrill, "alpha.scd")
        with open(records, "wb") as f:
            f.write(b"\x07\x00")
        os.symlink(os.path.join(shipped, "retired.lpk"), os.path.join(kubrill, "retired.lpk"))
        os.remove(os.path.join(kubrill, "beta.lpk"))
        with open(os.path.join(kubrill, "beta.lpk"), "w") as f:
            f.write("the player's own beta\n")
        if owner is not None:
            for name in os.listdir(kubrill):
                os.lchown(os.path.join(kubrill, name), owner, owner)
        status, err, report = bundle.run(home, ["--buttons", "gp2x"], env={"DISPLAY": ":3"}, as_nobody=True)
        check(status == 0 and report and report[0] == player, "the second start failed (%d): %s" % (status, err))
        check(report[1] == "nomouse=unset", "SDL_NOMOUSE set with an X display named")
        check(arguments(report)[-4:] == ["--buttons", "dingux", "--buttons", "gp2x"], "arguments %r" % report)
        with open(records, "rb") as f:
            check(f.read() == b"\x07\x00", "the player's records changed")
        with open(os.path.join(kubrill, "beta.lpk")) as f:
            check(f.read() == "the player's own beta\n", "the player's own pack was replaced")
        check(not os.path.lexists(os.path.join(kubrill, "retired.lpk")), "the link to a retired pack stayed")

        # No usable home: one line, and the game does not start.
        status, err, report = bundle.run(home, env={"HOME": "relative"}, as_nobody=True)
        check(status != 0 and report is None and "HOME is not an absolute path" in err,
              "without a home: status %d, %r" % (status, err))
    finally:
        for path in (bundle.top, bundle.kubrill):
            os.chmod(path, 0o755)


SCENARIOS = {f.__name__: f for f in (writable_bundle, read_only_bundle)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source", required=True, help="the source tree")
    parser.add_argument("scenarios", nargs="*", help="scenarios to run (default: all)")
    options = parser.parse_args()
    passed = failed = 0
    for name in options.scenarios or list(SCENARIOS):
        folder = tempfile.mkdtemp(prefix="glissade-bundle-launcher-")
        try:
            SCENARIOS[name](options.source, folder)
            print("-- %s passed" % name)
            passed += 1
        except Failed as failure:
            print("-- %s FAILED: %s" % (name, failure))
            failed += 1
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Tests of the Debian package: what it holds, what lintian says of it, and its launcher run
from a throwaway root (the package unpacked with dpkg-deb -x, never installed on this machine).

    package_test.py --deb-dir DIR --version V --source DIR --run-dir DIR --font F SCENARIO...
    package_test.py --list

The launcher scenarios give each run a temporary home. launcher_title plays the real game
under Xvfb with the whole-game tests' own session and screen code (tests/e2e/whole_game.py).
"""

import argparse
import gzip
import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import tarfile
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import whole_game  # noqa: E402  (the whole-game tests' sessions, screens and steering)
from whole_game import check, ScenarioFailed  # noqa: E402

SKIPPED = whole_game.SKIPPED
LAUNCHER = "usr/games/glissade"
GAME = "usr/lib/games/glissade/glissade"
SHIPPED = "usr/share/games/glissade/kubrill"
FOLDER_RULES = "usr/share/games/glissade/player-folder.sh"
ICON_SIZES = (16, 32, 48, 256)


# ---------------------------------------------------------------------------
# The package file


def architecture():
    return subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True, check=True).stdout.strip()


def package_path(options):
    """The package the build made, by the name Debian gives it: NAME_VERSION_ARCH.deb."""
    path = os.path.join(options.deb_dir, "glissade_%s_%s.deb" % (options.version, architecture()))
    check(os.path.isfile(path), "no package %s (made by: cmake --build BUILD --target package)" % path)
    return path


def control_fields(deb):
    text = subprocess.run(["dpkg-deb", "-f", deb], capture_output=True, text=True, check=True).stdout
    fields, name = {}, None
    for line in filter(None, text.splitlines()):
        if line.startswith(" ") and name:
            fields[name] += "\n" + line
        else:
            name, _, value = line.partition(":")
            fields[name] = value.strip()
    return fields


def relation_names(value):
    """The package names of a Depends-like field: 'a (>= 1), b | c' gives {a: '(>= 1)', b: '', c: ''}."""
    names = {}
    for part in re.split(r"[,|]", value):
        match = re.match(r"\s*([a-z0-9][a-z0-9+.-]*)(?::\S+)?\s*(\(.*\))?\s*$", part)
        check(match, "cannot read the relation %r" % part)
        names[match.group(1)] = match.group(2) or ""
    return names


def unpack(deb, into):
    """dpkg-deb -x into a throwaway root; returns the root."""
    root = os.path.join(into, "root")
    os.makedirs(root)
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    return root


def expected_packs(options):
    with open(os.path.join(options.source, "levels", "packs.order")) as order:
        return [line.strip() for line in order if line.strip()]


def gzip_is_reproducible_and_smallest(path):
    """gzip -9n: no file name, no time stamp, and the 'slowest compression' flag."""
    with open(path, "rb") as f:
        header = f.read(10)
    no_name = not header[3] & 0x08
    no_time = header[4:8] == b"\0\0\0\0"
    return header[:3] == b"\x1f\x8b\x08" and no_name and no_time and header[8] == 2


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", "%s is not a PNG file" % path)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def contents(options):
    """The file list, modes and owners, the control fields, and what the files hold."""
    deb = package_path(options)
    fields = control_fields(deb)
    print("control fields:\n" + "\n".join("  %s: %s" % item for item in fields.items()))
    for name, want in (("Package", "glissade"), ("Version", options.version), ("Architecture", architecture()),
                       ("Section", "games"), ("Priority", "optional"), ("Recommends", "libsdl1.2-compat")):
        check(fields.get(name) == want, "%s is %r, not %r" % (name, fields.get(name), want))
    check(fields.get("Maintainer"), "no Maintainer")
    check("\n" in fields.get("Description", ""), "the description has no long part")
    depends = relation_names(fields.get("Depends", ""))
    # The libraries are found by dpkg-shlibdeps, which gives each a least version; the font is named.
    for library in ("libsdl1.2debian", "libsdl-ttf2.0-0", "libc6", "libstdc++6"):
        check(library in depends, "Depends lacks %s: %s" % (library, fields.get("Depends")))
    check(depends["libc6"].startswith("(>="), "libc6 has no least version, so it was not found by dpkg-shlibdeps")
    check("ttf-bitstream-vera" in depends, "Depends lacks the font package")
    check("libsdl1.2-compat" not in depends, "sdl12-compat is a dependency, not a recommendation")

    packs = expected_packs(options)
    expected = {
        LAUNCHER: 0o755, "usr/games/glissade-levels": 0o755, GAME: 0o755,
        "usr/share/applications/glissade.desktop": 0o644,
        "usr/share/doc/glissade/copyright": 0o644, "usr/share/doc/glissade/changelog.gz": 0o644,
        "usr/share/man/man6/glissade.6.gz": 0o644, "usr/share/man/man6/glissade-levels.6.gz": 0o644,
        SHIPPED + "/packs.list": 0o644, FOLDER_RULES: 0o644,
    }
    expected.update({"%s/%s.%s" % (SHIPPED, name, kind): 0o644 for name in packs for kind in ("lpk", "par")})
    expected.update({"usr/share/icons/hicolor/%dx%d/apps/glissade.png" % (n, n): 0o644 for n in ICON_SIZES})
    listing = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], capture_output=True, check=True).stdout
    seen = {}
    with tarfile.open(fileobj=__import__("io").BytesIO(listing)) as archive:
        for member in archive.getmembers():
            path = os.path.normpath(member.name).lstrip("./")
            check(member.uid == 0 and member.gid == 0, "%s is not owned by root" % path)
            if member.isdir():
                check(stat.S_IMODE(member.mode) == 0o755, "folder %s has mode %o" % (path, member.mode))
            else:
                check(member.isfile(), "%s is not a plain file (links and devices have no place here)" % path)
                seen[path] = stat.S_IMODE(member.mode)
    check(set(seen) == set(expected), "unexpected files %s, missing %s"
          % (sorted(set(seen) - set(expected)), sorted(set(expected) - set(seen))))
    for path, mode in expected.items():
        check(seen[path] == mode, "%s has mode %o, not %o" % (path, seen[path], mode))

    folder = tempfile.mkdtemp(prefix="glissade-package-")
    try:
        root = unpack(deb, folder)
        for program in (GAME, "usr/games/glissade-levels"):
            described = subprocess.run(["file", "-b", os.path.join(root, program)], capture_output=True,
                                       text=True, check=True).stdout
            check("ELF" in described and ", stripped" in described, "%s: %s" % (program, described.strip()))
        with open(os.path.join(root, LAUNCHER)) as launcher:
            script = launcher.read()
        check(script.startswith("#!/bin/sh\n"), "the launcher is not a shell script")
        check('font="%s"' % options.font in script, "the launcher does not link the installed font %s" % options.font)
        # The folder rules are the very file a console bundle's launcher uses.
        with open(os.path.join(root, FOLDER_RULES), "rb") as a, \
                open(os.path.join(options.source, "packaging", "player-folder.sh"), "rb") as b:
            check(a.read() == b.read(), "the installed player-folder.sh is not packaging/player-folder.sh")
        for name in [pack + ".lpk" for pack in packs] + [pack + ".par" for pack in packs] + ["packs.list"]:
            with open(os.path.join(root, SHIPPED, name), "rb") as a, \
                    open(os.path.join(options.run_dir, "kubrill", name), "rb") as b:
                check(a.read() == b.read(), "the packaged %s is not the built one" % name)
        level_tool(root)
        for n in ICON_SIZES:
            icon = os.path.join(root, "usr/share/icons/hicolor/%dx%d/apps/glissade.png" % (n, n))
            check(png_size(icon) == (n, n), "the %dx%d icon measures %dx%d" % ((n, n) + png_size(icon)))
            with open(icon, "rb") as a, open(os.path.join(options.source, "assets/icons/glissade-%d.png" % n),
                                             "rb") as b:
                check(a.read() == b.read(), "the %d-pixel icon is not the committed one" % n)
        with open(os.path.join(root, "usr/share/applications/glissade.desktop")) as f:
            entry = dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)
        check(entry.get("Exec") == "/" + LAUNCHER and entry.get("Icon") == "glissade", "the menu entry: %r" % entry)
        check("Game" in entry.get("Categories", "").split(";"), "the menu entry is not in the games menu")
        with open(os.path.join(root, "usr/share/doc/glissade/copyright")) as f:
            copyright_text = f.read()
        check(copyright_text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"),
              "the copyright file is not in the machine-readable format")
        check("/usr/share/doc/ttf-bitstream-vera/copyright" in copyright_text, "the font's licence is not referred to")
        for page in ("usr/share/man/man6/glissade.6.gz", "usr/share/man/man6/glissade-levels.6.gz",
                     "usr/share/doc/glissade/changelog.gz"):
            path = os.path.join(root, page)
            check(gzip_is_reproducible_and_smallest(path), "%s is not compressed with gzip -9n" % page)
            with gzip.open(path, "rt") as f:
                check(f.read().strip(), "%s is empty" % page)
        with gzip.open(os.path.join(root, "usr/share/doc/glissade/changelog.gz"), "rt") as f:
            check(f.readline().startswith("glissade (%s) " % options.version),
                  "the changelog's last entry is not version %s" % options.version)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def level_tool(root):
    """glissade-levels lies beside the launcher, on the player's PATH, runs, and has its manual page."""
    tool = os.path.join(root, "usr/games/glissade-levels")
    check(os.path.dirname(tool) == os.path.dirname(os.path.join(root, LAUNCHER)),
          "glissade-levels is not beside the launcher")
    helped = subprocess.run([tool, "--help"], capture_output=True, text=True, timeout=60)
    check(helped.returncode == 0 and helped.stdout.startswith("Usage: glissade-levels"),
          "the installed glissade-levels --help: %d %r" % (helped.returncode, helped.stdout[:200]))
    checked = subprocess.run([tool, "check", "--quiet", os.path.join(root, SHIPPED, "lessons.lpk")],
                             capture_output=True, text=True, timeout=120)
    check(checked.returncode == 0 and "no faults" in checked.stdout,
          "the installed glissade-levels does not pass the installed lessons: %r %r" % (checked.stdout, checked.stderr))
    with gzip.open(os.path.join(root, "usr/share/man/man6/glissade-levels.6.gz"), "rt") as f:
        page = f.read()
    check(page.startswith(".TH GLISSADE\\-LEVELS 6") and ".par" in page,
          "the manual page of glissade-levels is not its own, or says nothing of the par file")


def lintian(options):
    """lintian finds no error and no warning (the information tags it leaves are listed in docs/packaging.md)."""
    if not shutil.which("lintian"):
        print("lintian is not installed (it is one of the test packages in scripts/packages.sh)")
        return SKIPPED
    result = subprocess.run(["lintian", "--info", "--display-info", "--color", "never", package_path(options)],
                            capture_output=True, text=True)
    print(result.stdout + result.stderr)
    tags = [line for line in result.stdout.splitlines() if re.match(r"[EW]: ", line)]
    check(not tags, "lintian reports:\n" + "\n".join(tags))
    check(result.returncode == 0, "lintian ended with status %d" % result.returncode)


# ---------------------------------------------------------------------------
# The launcher with a stand-in game: what it makes of the player's folder


STAND_IN = """#!/bin/sh
# Stands in for the game: tells where it ran, how it was asked to enlarge its window, and its arguments.
{ pwd; echo "scale=${SDL12COMPAT_WINDOW_SCALING:-}"; echo "library=${LD_LIBRARY_PATH:-}"; echo "arguments=$#:$*"; } \
    > "$STAND_IN_REPORT"
"""


class StandInRoot:
    """The unpacked package with a stand-in for the game, and a fresh temporary home per run."""

    def __init__(self, options, folder):
        self.options = options
        self.folder = folder
        self.root = unpack(package_path(options), folder)
        with open(os.path.join(self.root, GAME), "w") as game:
            game.write(STAND_IN)
        self.report = os.path.join(folder, "report.txt")
        self.shipped = os.path.join(self.root, SHIPPED)
        self.runs = 0

    def new_home(self):
        self.runs += 1
        home = os.path.join(self.folder, "home%d" % self.runs)
        os.makedirs(home)
        return home

    def run(self, home, args=(), env=None, cwd=None):
        """Runs the launcher; returns (status, stderr, report lines or None when the game did not start)."""
        if os.path.exists(self.report):
            os.remove(self.report)
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "DISPLAY": ":stand-in",
                       "STAND_IN_REPORT": self.report}
        environment.update(env or {})
        environment = {k: v for k, v in environment.items() if v is not None}
        result = subprocess.run([os.path.join(self.root, LAUNCHER), *args], env=environment, cwd=cwd or home,
                                capture_output=True, text=True, timeout=60)
        report = None
        if os.path.exists(self.report):
            with open(self.report) as f:
                report = f.read().splitlines()
        return result.returncode, result.stderr, report


def compat_library():
    listed = subprocess.run(["dpkg", "-L", "libsdl1.2-compat"], capture_output=True, text=True)
    for line in listed.stdout.splitlines():
        if line.endswith("/libSDL-1.2.so.0") and os.path.exists(line):
            return line
    return None


def check_links(stand_in, folder):
    """The player's folder links every installed pack, the pack list and the font."""
    kubrill = os.path.join(folder, "kubrill")
    for name in os.listdir(stand_in.shipped):
        link = os.path.join(kubrill, name)
        check(os.path.islink(link) and os.readlink(link) == os.path.join(stand_in.shipped, name),
              "kubrill/%s is not a link to the installed file" % name)
    font = os.path.join(folder, "VeraBd.ttf")
    check(os.path.islink(font) and os.readlink(font) == stand_in.options.font, "VeraBd.ttf is not a link to the font")


def launcher_folder(options):
    """The player's folder: where it goes, what is linked, what is kept, and the errors."""
    folder = tempfile.mkdtemp(prefix="glissade-package-")
    try:
        stand_in = StandInRoot(options, folder)
        compat = compat_library()

        # The default place, every installed file linked, and the window enlarged three times.
        home = stand_in.new_home()
        status, err, report = stand_in.run(home)
        player = os.path.join(home, ".local/share/glissade")
        check(status == 0 and report, "the first start failed (%d): %s" % (status, err))
        check(report[0] == player, "the game ran in %s, not %s" % (report[0], player))
        check_links(stand_in, player)
        if compat:
            check(report[1:] == ["scale=3", "library=" + os.path.dirname(compat), "arguments=2:--buttons pc"],
                  "not enlarged three times through sdl12-compat: %r" % report)
        else:
            check("libsdl1.2-compat is not installed" in err and report[1] == "scale=", "no plain fallback: %r" % err)

        # XDG_DATA_HOME: used when absolute; a relative one is ignored, with a note.
        home = stand_in.new_home()
        xdg = os.path.join(folder, "xdg")
        status, err, report = stand_in.run(home, env={"XDG_DATA_HOME": xdg})
        check(status == 0 and report and report[0] == os.path.join(xdg, "glissade"),
              "XDG_DATA_HOME was not used: %r %s" % (report, err))
        check(not os.path.exists(os.path.join(home, ".local")), "the default folder was made as well")
        status, err, report = stand_in.run(home, env={"XDG_DATA_HOME": "relative/data"})
        check(status == 0 and report and report[0] == os.path.join(home, ".local/share/glissade"),
              "a relative XDG_DATA_HOME was not ignored: %r %s" % (report, err))
        check("XDG_DATA_HOME is not an absolute path" in err, "no note on the relative XDG_DATA_HOME: %r" % err)
        check(not os.path.exists(os.path.join(home, "relative")), "a folder was made from the relative path")

        # A later start (an upgrade, say) renews links and keeps everything of the player's.
        home = stand_in.new_home()
        check(stand_in.run(home)[0] == 0, "the first start failed")
        player = os.path.join(home, ".local/share/glissade")
        kubrill = os.path.join(player, "kubrill")
        own_files = {"lessons.scd": bytes([1, 0, 7, 0]), "mine.lpk": b"\x01" * 241, "mine.scd": b"\x05\x00"}
        for name, data in own_files.items():
            with open(os.path.join(kubrill, name), "wb") as f:
                f.write(data)
        os.remove(os.path.join(kubrill, "packs.list"))
        with open(os.path.join(kubrill, "packs.list"), "w") as f:
            f.write("mine\nlessons\n")
        os.remove(os.path.join(kubrill, "slopes.lpk"))
        os.symlink("/an/older/prefix/share/games/glissade/kubrill/slopes.lpk", os.path.join(kubrill, "slopes.lpk"))
        os.symlink(os.path.join(stand_in.shipped, "retired.lpk"), os.path.join(kubrill, "retired.lpk"))
        os.symlink(os.path.join(stand_in.shipped, "retired.par"), os.path.join(kubrill, "retired.par"))
        os.symlink("/somewhere/of/the/players/own.lpk", os.path.join(kubrill, "own.lpk"))
        # The player's own version of a shipped pack, linked from elsewhere.
        own_glacier = os.path.join(home, "my-glacier.lpk")
        with open(own_glacier, "wb") as f:
            f.write(b"\x02" * 241)
        os.remove(os.path.join(kubrill, "glacier.lpk"))
        os.symlink(own_glacier, os.path.join(kubrill, "glacier.lpk"))
        status, err, report = stand_in.run(home)
        check(status == 0 and report, "the later start failed (%d): %s" % (status, err))
        for name, data in own_files.items():
            with open(os.path.join(kubrill, name), "rb") as f:
                check(f.read() == data, "the player's %s changed" % name)
        list_path = os.path.join(kubrill, "packs.list")
        check(not os.path.islink(list_path), "the player's own pack list was replaced by a link")
        with open(list_path) as f:
            check(f.read() == "mine\nlessons\n", "the player's own pack list changed")
        check(os.readlink(os.path.join(kubrill, "slopes.lpk")) == os.path.join(stand_in.shipped, "slopes.lpk"),
              "a link to an older place was not renewed")
        check(not os.path.lexists(os.path.join(kubrill, "retired.lpk")), "the link to a pack no longer installed stayed")
        check(not os.path.lexists(os.path.join(kubrill, "retired.par")),
              "the link to a par file no longer installed stayed")
        check(os.path.islink(os.path.join(kubrill, "own.lpk")), "a link of the player's own was removed")
        check(os.readlink(os.path.join(kubrill, "glacier.lpk")) == own_glacier,
              "the player's link in place of a shipped pack was replaced")
        check(os.readlink(os.path.join(kubrill, "lessons.lpk")) == os.path.join(stand_in.shipped, "lessons.lpk"),
              "the link to an installed pack changed")

        # Options: the enlargement, plain, help, and wrong command lines.
        home = stand_in.new_home()
        # The button layout goes to the game, which knows the layouts (and turns down others itself);
        # without one named, the desktop's layout.
        cases = [
            (["--plain"], 0, ["scale=", "library=", "arguments=2:--buttons pc"]),
            (["--scale", "1"], 0, ["scale=", "library=", "arguments=2:--buttons pc"]),
            (["--scale=5"], 0, ["scale=5"] if compat else ["scale="]),
            (["--buttons", "dingux", "--plain"], 0, ["scale=", "library=", "arguments=2:--buttons dingux"]),
            (["--buttons=gp2x", "--plain"], 0, ["scale=", "library=", "arguments=2:--buttons gp2x"]),
            (["--buttons", "x y", "--plain"], 0, ["scale=", "library=", "arguments=2:--buttons x y"]),
            (["--buttons=", "--plain"], 0, ["scale=", "library=", "arguments=2:--buttons "]),
            (["--scale", "9"], 2, None),
            (["--scale", "x"], 2, None),
            (["--scale"], 2, None),
            (["--buttons"], 2, None),
            (["--fullscreen"], 2, None),
        ]
        for args, want_status, want_report in cases:
            status, err, report = stand_in.run(home, args)
            check(status == want_status, "%s: status %d (%s)" % (args, status, err))
            if want_report is None:
                check(report is None and err.strip(), "%s: the game started, or no message" % args)
            else:
                check(report and report[1:1 + len(want_report)] == want_report, "%s: %r" % (args, report))

        status, err, _ = stand_in.run(home, ["--help"])
        result = subprocess.run([os.path.join(stand_in.root, LAUNCHER), "--help"], capture_output=True, text=True)
        check(result.returncode == 0 and "kill -HUP" in result.stdout and "XDG_DATA_HOME" in result.stdout,
              "--help does not say where the folder is and how to end the game:\n" + result.stdout)

        # Without sdl12-compat (dpkg finds no such package) the game runs plain, with a note.
        fake_bin = os.path.join(folder, "bin")
        os.makedirs(fake_bin)
        with open(os.path.join(fake_bin, "dpkg"), "w") as f:
            f.write("#!/bin/sh\necho \"dpkg-query: package '$2' is not installed\" >&2\nexit 1\n")
        os.chmod(os.path.join(fake_bin, "dpkg"), 0o755)
        status, err, report = stand_in.run(home, env={"PATH": fake_bin + ":" + os.environ.get("PATH", "")})
        check(status == 0 and report and report[1] == "scale=", "no plain fallback: %r" % report)
        check("libsdl1.2-compat is not installed" in err, "no note on the missing sdl12-compat: %r" % err)

        # Errors: a folder that cannot be made, no usable home, no display.
        blocked = os.path.join(folder, "a-file")
        with open(blocked, "w") as f:
            f.write("not a folder\n")
        for env, message in (({"XDG_DATA_HOME": blocked}, "cannot make your game folder"),
                             ({"HOME": "relative-home"}, "HOME is not an absolute path"),
                             ({"HOME": None}, "HOME is not an absolute path"),
                             ({"DISPLAY": None}, "no display")):
            status, err, report = stand_in.run(home, env=env)
            check(status != 0 and report is None, "%r: status %d and the game started" % (env, status))
            check(message in err, "%r: the message is %r" % (env, err))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


# ---------------------------------------------------------------------------
# The launcher with the real game, twice, in one temporary home


class LauncherSession(whole_game.Session):
    """A whole-game session whose folder is the player's home: the launcher lays out the game folder."""

    def _write_packs(self, packs, records, pars):
        pass

    def env(self):
        env = super().env()
        env["HOME"] = self.folder
        env.pop("XDG_DATA_HOME", None)
        return env


def first_levels(source):
    """The first two levels of the first shipped pack, and the stored solution of the first,
    from their text form."""
    with open(os.path.join(source, "levels", "lessons.txt")) as f:
        paragraphs = f.read().split("\n\n")
    levels = []
    for paragraph in paragraphs:
        lines = [line for line in paragraph.splitlines() if not line.startswith(";")]
        keys = dict(line.split(": ", 1) for line in lines if re.match(r"[A-Z][a-z]+: ", line))
        if "Title" in keys:
            rows = [line for line in lines if len(line) == 15 and ":" not in line]
            moves = [(int(c), int(r), d) for c, r, d in (m.split(",") for m in keys["Solution"].split())]
            levels.append((whole_game.Level(keys["Title"], rows), moves))
    check(len(levels) >= 2, "levels/lessons.txt has fewer than two levels")
    return levels[0], levels[1][0]


def slide(board, start, direction):
    """Where a pushed block comes to rest on a board without arrows: before the first stone,
    fixed block or block in its way, or at the edge."""
    step = {"L": (-1, 0), "R": (1, 0), "U": (0, -1), "D": (0, 1)}[direction]
    column, row = start
    while True:
        nc, nr = column + step[0], row + step[1]
        if not (0 <= nc < 15 and 0 <= nr < 15):
            break
        index = nc + 15 * nr
        check(not 12 <= board.ground[index] <= 15, "the first level has arrows; this test only slides straight")
        if board.blocks[index] or 1 <= board.ground[index] <= 6:
            break
        column, row = nc, nr
    return column, row


def launcher_title(options):
    """The unpacked launcher starts the game to its title screen, twice in the same home: the
    first run solves the first level and saves the records, the second keeps them."""
    folder = tempfile.mkdtemp(prefix="glissade-package-")
    try:
        root = unpack(package_path(options), folder)
        launcher = os.path.join(root, LAUNCHER)
        enlarged = compat_library() is not None
        (level, moves), second_level = first_levels(options.source)
        records = None

        # First run: the launcher's own enlargement (three times through sdl12-compat where installed).
        s = LauncherSession(options, "launcher_first_run", [], screen="1280x1024x24", scale=3 if enlarged else 1)
        try:
            s.start_game([launcher], cwd=s.folder)
            screens = s.screens
            screens.title_hint = True  # the launcher starts the pc layout, whose title names its card
            if enlarged:
                check(s.geometry() == (960, 720), "the window measures %dx%d" % s.geometry())
            s.wait_for_screen("the title screen", screens.title(0))
            player = os.path.join(s.folder, ".local/share/glissade")
            records = os.path.join(player, "kubrill", "lessons.scd")
            check(not os.path.exists(records), "records before any were saved")

            whole_game.choose(s, lambda shot: screens.title_pointer_line(shot) is not None)
            board, cursor = level.board(), (0, 0)
            # The shipped packs come with their proven pars; the stored solution reaches the par.
            whole_game.skip_wait(s, screens.play(board, cursor, par="par"))
            for column, row, direction in moves:
                whole_game.steer_cursor(s, board, (column, row))
                cursor = (column, row)
                board = board.moved(cursor, slide(board, cursor, direction))
                key = {"L": "Left", "R": "Right", "U": "Up", "D": "Down"}[direction]
                whole_game.push(s, "space", key, screens.play(board, cursor, par="par"),
                                screens.play(board, cursor, "record", par="optimal"))
            s.wait_for_screen("\"New RECORD!\"", screens.play(board, cursor, "record", par="optimal"), 5)
            # Past the panel and the second level's title plate; the cursor stays where it was.
            next_board = second_level.board()
            whole_game.skip_wait(s, screens.play(next_board, cursor, par="par"))
            whole_game.open_game_menu(s, next_board, cursor, par="par")
            whole_game.choose_game_menu_line(s, 0)
            s.wait_for_screen("the game after \"Save Records\"", screens.play(next_board, cursor, par="par"), 5)
            check(os.path.isfile(records), "\"Save Records\" wrote no %s" % records)
            with open(records, "rb") as f:
                saved = f.read()
            check(saved[:2] == bytes([len(moves), 0]), "the records file begins %r" % saved[:2])
            whole_game.open_game_menu(s, next_board, cursor, par="par")
            whole_game.choose_game_menu_line(s, 3)
            check(s.wait_exit() == 0, "Reboot did not end the game with status 0")

            # Second run in the same home, plain: the records are still there, untouched.
            s.name, s.scale = "launcher_second_run", 1
            s.start_game([launcher, "--plain"], cwd=s.folder)
            s.wait_for_screen("the title screen of the second run", screens.title(0))
            with open(records, "rb") as f:
                check(f.read() == saved, "the second run changed the records file")
            # Ended as the README says a game without a keyboard is ended: SIGHUP.
            s.game.send_signal(signal.SIGHUP)
            check(s.wait_exit() == -signal.SIGHUP, "SIGHUP did not end the game")
            with open(records, "rb") as f:
                check(f.read() == saved, "the records file changed when the game was ended")
        finally:
            s.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


SCENARIOS = {f.__name__: f for f in (contents, lintian, launcher_folder, launcher_title)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--deb-dir", help="the folder the package was written to (the build folder)")
    parser.add_argument("--version", help="the package's version")
    parser.add_argument("--source", help="the source tree (assets/, levels/)")
    parser.add_argument("--run-dir", help="the build's run directory, whose packs the package must hold")
    parser.add_argument("--font", help="the installed VeraBd.ttf the launcher links to")
    options = whole_game.read_scenario_options(parser, SCENARIOS, ("deb_dir", "version", "source", "run_dir", "font"))
    options.art = whole_game.Art(os.path.join(options.source, "assets"))

    return whole_game.run_scenarios(SCENARIOS, options.scenarios, options)


if __name__ == "__main__":
    sys.exit(main())

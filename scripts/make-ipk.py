#!/usr/bin/env python3
"""Makes the MiyooCFW package of an armel bundle: an IPK, which the console's opkg installs
from /mnt/pkgs. An IPK is an ar archive of debian-binary ("2.0"), control.tar.gz (the
control file) and data.tar.gz (what goes on the card, from its root /). The card gets

    mnt/games/glissade/                      the bundle's files, its glissade.sh starting the
                                             game in the miyoo button layout, and the icon
                                             glissade.png
    mnt/gmenu2x/sections/games/glissade.lnk  the menu's link: title, description, icon, exec

The same files give the same bytes: sorted, every owner 0:0, one fixed time, gzip -n.
Called by bundle.sh armel --ipk; tests/package/ipk_check.py checks the package. Its
arguments are every maker's (scripts/console_packages.py):

    make-ipk.py --bundle FOLDER --launcher FILE --version V --output IPK
    make-ipk.py --laid-out FOLDER --output IPK     FOLDER holds control/ and data/
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

import console_packages as packages

# Where the game lies on the card, the path the menu's link starts it by.
GAME_FOLDER = "mnt/games/glissade"
LINK = "mnt/gmenu2x/sections/games/glissade.lnk"
# Every entry gets this time: 1980-01-01 00:00 UTC, the earliest a FAT card (MiyooCFW's
# /mnt) can hold, so that the files on the card carry the package's own times.
FIXED_TIME = 315532800
MEMBERS = ("debian-binary", "control.tar.gz", "data.tar.gz")


def maintainer():
    """The maintainer the Debian package names too, from cmake/Package.cmake."""
    with open(os.path.join(packages.SOURCE, "cmake", "Package.cmake"), encoding="utf-8") as f:
        found = re.search(r'^set\(GLISSADE_MAINTAINER "(.*)"\)$', f.read(), re.MULTILINE)
    if not found:
        sys.exit("make-ipk.py: no maintainer in cmake/Package.cmake")
    return found.group(1)


def lay_out(bundle, launcher, version, stage):
    summary, _ = packages.description()
    data = os.path.join(stage, "data")
    folder = os.path.join(data, GAME_FOLDER)
    packages.copy_bundle(bundle, launcher, folder)
    shutil.copyfile(packages.ICON, os.path.join(folder, "glissade.png"))
    packages.write_text(os.path.join(data, LINK),
                        "title=Glissade\n"
                        "description=%s\n"
                        "icon=/%s/glissade.png\n"
                        "exec=/%s/glissade.sh\n" % (summary, GAME_FOLDER, GAME_FOLDER))
    # opkg's control file. The package brings its own libraries and loader, so it depends
    # on nothing; "arm" is the architecture MiyooCFW's opkg installs.
    packages.write_text(os.path.join(stage, "control", "control"),
                        "Package: glissade\n"
                        "Version: %s\n"
                        "Architecture: arm\n"
                        "Maintainer: %s\n"
                        "Section: games\n"
                        "Priority: optional\n"
                        "Description: %s\n" % (version, maintainer(), summary))


def tar_gz(folder, path):
    """A folder as a gzipped tar of its entries, "./" first, sorted, owned by 0:0."""
    with open(path, "wb") as out:
        tar = subprocess.Popen(["tar", "-C", folder, "--sort=name", "--owner=0", "--group=0",
                                "--numeric-owner", "--mtime=@%d" % FIXED_TIME, "--format=gnu",
                                "-cf", "-", "."], stdout=subprocess.PIPE)
        gzip = subprocess.run(["gzip", "-9n"], stdin=tar.stdout, stdout=out)
        tar.stdout.close()
        if tar.wait() != 0 or gzip.returncode != 0:
            sys.exit("make-ipk.py: tar or gzip failed on %s" % folder)


def ar_member(name, body):
    """One ar member: its 60-byte header (name, time, owner, group, mode, size), its bytes,
    and a newline where the size is odd. The name ends without a slash, as dpkg-deb writes it."""
    header = "%-16s%-12d%-6d%-6d%-8s%-10d`\n" % (name, FIXED_TIME, 0, 0, "100644", len(body))
    return header.encode("ascii") + body + (b"\n" if len(body) % 2 else b"")


def write(folder, ipk):
    scratch = tempfile.mkdtemp(prefix="glissade-ipk-")
    try:
        parts = {"debian-binary": b"2.0\n"}
        for part in ("control", "data"):
            tar_gz(os.path.join(folder, part), os.path.join(scratch, part + ".tar.gz"))
            with open(os.path.join(scratch, part + ".tar.gz"), "rb") as f:
                parts[part + ".tar.gz"] = f.read()
        with open(ipk, "wb") as out:
            out.write(b"!<arch>\n" + b"".join(ar_member(name, parts[name]) for name in MEMBERS))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(packages.run_maker(__doc__, lay_out, write))

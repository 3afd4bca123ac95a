#!/usr/bin/env python3
"""The folder bundle as a player unpacks it: one folder, glissade-VERSION-ARCH, every entry
owned by 0:0 with the time 0; the bundle's files and CONSOLE.txt in it; the launcher in the
format's button layout; the program for ARCH's processor with its loader; then, unpacked
into an empty folder, its launcher run through the emulator must show the title and end on
"reboot" (tests/e2e/bundle_title.py). Exits non-zero with one line per fault.

    bundle_check.py --package dist/glissade-VERSION-ARCH.tar.gz --version VERSION \\
        --emulator=qemu-arm --emulator=-cpu --emulator=arm926
"""

import os
import subprocess
import sys
import tarfile

import package_checks as checks

ROW = checks.format_row("bundle")


def check_entries(faults, archive, top):
    """Every entry lies in the one folder TOP, is a folder or a plain file, owned by 0:0 with
    the time 0, so that the same files give the same archive."""
    for member in archive.getmembers():
        if member.name != top and not member.name.startswith(top + "/"):
            faults("%s lies outside the folder %s" % (member.name, top))
        if ".." in member.name.split("/"):
            faults("%s leaves the folder it is unpacked in" % member.name)
        if not (member.isdir() or member.isfile()):
            faults("%s is neither a folder nor a plain file" % member.name)
        if (member.uid, member.gid, member.mtime) != (0, 0, 0):
            faults("%s has the owner %d:%d and the time %d, not 0:0 and 0"
                   % (member.name, member.uid, member.gid, member.mtime))


def check_title(faults, options):
    run = subprocess.run([sys.executable, os.path.join(checks.packages.SOURCE, "tests", "e2e", "bundle_title.py"),
                          "--bundle", options.package, "--assets", os.path.join(checks.packages.SOURCE, "assets")]
                         + ["--emulator=" + word for word in options.emulator])
    if run.returncode != 0:
        faults("the bundle did not show the title on its own under the emulator (bundle_title.py, status %d)"
               % run.returncode)


def check(options, faults, scratch):
    # glissade-VERSION-ARCH.tar.gz: the file's name says what its folder is called, and ARCH.
    top = os.path.basename(options.package)[:-len(".tar.gz")]
    arch = top.rpartition("-")[2]
    if not top.startswith("glissade-%s-" % options.version) or arch not in checks.PROCESSORS:
        faults("%s is not named glissade-%s-ARCH.tar.gz for a console's ARCH" % (options.package, options.version))
        return
    try:
        with tarfile.open(options.package, "r:gz") as archive:
            check_entries(faults, archive, top)
            if faults.found:
                return
            archive.extractall(scratch)
    except (tarfile.TarError, OSError, EOFError) as error:
        faults("%s cannot be read: %s" % (options.package, error))
        return
    folder = os.path.join(scratch, top)
    checks.check_game_folder(faults, folder, arch, ROW["layout"], "the bundle")
    if not os.path.exists(os.path.join(folder, "CONSOLE.txt")):
        faults("the bundle has no CONSOLE.txt")
    if not faults.found:
        check_title(faults, options)


if __name__ == "__main__":
    sys.exit(checks.run_checker(__doc__, "bundle_check", check,
                                "as a player unpacks it, and it shows the title on its own"))

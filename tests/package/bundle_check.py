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
import shutil
import subprocess
import sys
import tarfile
import tempfile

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


def main():
    options = checks.arguments(__doc__)
    faults = checks.Faults("bundle_check")
    # glissade-VERSION-ARCH.tar.gz: the file's name says what the folder must be called.
    top = os.path.basename(options.package)[:-len(".tar.gz")]
    arch = top.rpartition("-")[2]
    if not top.startswith("glissade-%s-" % options.version) or arch not in checks.PROCESSORS:
        faults("%s is not named glissade-%s-ARCH.tar.gz for a console's ARCH" % (options.package, options.version))
        return faults.report(options.package, "")
    scratch = tempfile.mkdtemp(prefix="glissade-bundle-")
    try:
        try:
            archive = tarfile.open(options.package, "r:gz")
            check_entries(faults, archive, top)
        except (tarfile.TarError, OSError, EOFError) as error:
            faults("%s cannot be read: %s" % (options.package, error))
            return faults.report(options.package, "")
        if not faults.found:
            archive.extractall(scratch)
            folder = os.path.join(scratch, top)
            checks.check_bundle_files(faults, folder, "the bundle")
            if not os.path.exists(os.path.join(folder, "CONSOLE.txt")):
                faults("the bundle has no CONSOLE.txt")
            checks.check_launcher(faults, folder, ROW["layout"])
            checks.check_program(faults, folder, arch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if not faults.found:
        title = subprocess.run([sys.executable, os.path.join(checks.packages.SOURCE, "tests", "e2e", "bundle_title.py"),
                                "--bundle", options.package, "--assets", os.path.join(checks.packages.SOURCE, "assets")]
                               + ["--emulator=" + word for word in options.emulator])
        if title.returncode != 0:
            faults("the bundle did not show the title on its own under the emulator (bundle_title.py, status %d)"
                   % title.returncode)
    return faults.report(options.package, "as a player unpacks it, and it shows the title on its own")


if __name__ == "__main__":
    sys.exit(main())

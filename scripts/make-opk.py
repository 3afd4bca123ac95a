#!/usr/bin/env python3
"""Makes the OpenDingux package of a mipsel bundle: an OPK, the read-only SquashFS image
that the console mounts and starts from. Its root holds the bundle's files, its glissade.sh
starting the game in the dingux button layout, the menu entry default.gcw0.desktop and the
32-pixel icon glissade.png. The same files give the same bytes: sorted, every owner root,
every time 0, one compressor. Called by bundle.sh mipsel --opk; tests/package/opk_check.py
checks the image. Its arguments are every maker's (scripts/console_packages.py); the image
does not record the version:

    make-opk.py --bundle FOLDER --launcher FILE --version V --output OPK
    make-opk.py --laid-out FOLDER --output OPK     FOLDER is the image's root
"""

import os
import shutil
import subprocess
import sys

import console_packages as packages


def lay_out(bundle, launcher, version, stage):
    summary, _ = packages.description()
    root = stage  # the image's root
    # The console's own launcher starts glissade.sh: the bundle's launcher, in the layout that
    # the caller chose (bundle.sh names dingux, as OpenDingux sends the buttons as keys).
    packages.copy_bundle(bundle, launcher, root)
    packages.write_text(os.path.join(root, "default.gcw0.desktop"),
                        "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=Glissade\n"
                        "Comment=%s\n"
                        "Exec=glissade.sh\n"
                        "Icon=glissade\n"
                        "Terminal=false\n"
                        "Categories=games;\n" % summary)
    shutil.copyfile(packages.ICON, os.path.join(root, "glissade.png"))


def write(root, image):
    # gzip is the compressor every OpenDingux kernel reads. No extended attributes, no NFS
    # export table and one processor, so nothing of this machine or its timing gets in.
    made = subprocess.run(["mksquashfs", root, image, "-noappend", "-all-root", "-no-xattrs", "-no-exports",
                           "-comp", "gzip", "-b", "131072", "-mkfs-time", "0", "-all-time", "0",
                           "-processors", "1", "-quiet"], stdout=subprocess.DEVNULL)
    if made.returncode != 0:
        sys.exit("make-opk.py: mksquashfs failed on %s" % root)


if __name__ == "__main__":
    sys.exit(packages.run_maker(__doc__, lay_out, write))

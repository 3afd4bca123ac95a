#!/usr/bin/env python3
"""Makes the PortMaster port of an arm64 bundle: a zip holding the launcher Glissade.sh and
the folder glissade/ with port.json, README.md, screenshot.png (640x480), glissade.gptk and
the bundle's files, its glissade.sh starting the game in the dingux button layout. The same
files give the same bytes: members sorted, every time 1980-01-01 00:00, the modes as they
are laid out, no extra fields. Called by bundle.sh arm64 --portmaster;
tests/package/portmaster_check.py checks the zip. Its arguments are every maker's
(scripts/console_packages.py):

    make-portmaster.py --bundle FOLDER --launcher FILE --version V --output ZIP
    make-portmaster.py --laid-out FOLDER --output ZIP    FOLDER holds Glissade.sh and glissade/
"""

import json
import os
import shutil
import sys
import zipfile

import console_packages as packages

PORTMASTER = os.path.join(packages.PACKAGING, "portmaster")
FOLDER = "glissade"
LAUNCHER = "Glissade.sh"
FIXED_TIME = (1980, 1, 1, 0, 0, 0)  # the earliest a zip can hold


def port_json(version):
    """PortMaster's description of the port, with the fields its catalogue and installer read."""
    return {
        "version": 2,
        "name": "glissade.zip",
        "items": [LAUNCHER, FOLDER],
        "items_opt": [],
        "attr": {
            "title": "Glissade",
            "porter": ["The Glissade developers"],
            "desc": packages.description()[1],
            "desc_md": None,
            "inst": "Ready to run: the levels come with the port. Version %s." % version,
            "inst_md": None,
            "genres": ["puzzle"],
            "image": {"screenshot": "screenshot.png"},
            "rtr": True,
            "exp": False,
            "runtime": None,
            "reqs": [],
            "arch": ["aarch64"],
        },
    }


def lay_out(bundle, launcher, version, stage):
    folder = os.path.join(stage, FOLDER)
    packages.copy_bundle(bundle, launcher, folder)
    shutil.copyfile(os.path.join(PORTMASTER, LAUNCHER), os.path.join(stage, LAUNCHER))
    os.chmod(os.path.join(stage, LAUNCHER), 0o755)
    for name in ("glissade.gptk", "screenshot.png"):
        shutil.copyfile(os.path.join(PORTMASTER, name), os.path.join(folder, name))
    with open(os.path.join(PORTMASTER, "README.md.in"), encoding="utf-8") as template:
        readme = template.read().replace("@VERSION@", version).replace("@DESCRIPTION@", packages.description()[1])
    packages.write_text(os.path.join(folder, "README.md"), readme)
    packages.write_text(os.path.join(folder, "port.json"), json.dumps(port_json(version), indent=2) + "\n")


def write(stage, output):
    """Every file and folder under stage, sorted, with the fixed time and their modes."""
    members = []
    for top, folders, files in os.walk(stage):
        for name in folders + files:
            path = os.path.join(top, name)
            if os.path.islink(path):
                sys.exit("make-portmaster.py: %s is a symbolic link, which a FAT card cannot hold" % path)
            members.append(os.path.relpath(path, stage))
    with zipfile.ZipFile(output, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for member in sorted(members):
            path = os.path.join(stage, member)
            if os.path.isdir(path):
                info = zipfile.ZipInfo(member + "/", FIXED_TIME)
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
                continue
            info = zipfile.ZipInfo(member, FIXED_TIME)
            info.external_attr = (0o100000 | (os.stat(path).st_mode & 0o777)) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3  # unix, so that unzip gives the modes back
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)


if __name__ == "__main__":
    sys.exit(packages.run_maker(__doc__, lay_out, write))

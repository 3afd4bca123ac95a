#!/usr/bin/env python3
"""Makes the PortMaster port of an arm64 bundle: a zip holding the launcher Glissade.sh and
the folder glissade/ with port.json, README.md, screenshot.png (640x480), glissade.gptk and
the bundle's files (program, loader and libraries, packs, font, its glissade.sh and
player-folder.sh). The same files give the same bytes: members sorted, every time
1980-01-01 00:00, modes 755 for folders and programs and 644 for the rest, no extra fields.
Called by bundle.sh arm64 --portmaster; tests/package/portmaster_check.py checks the zip.

    make-portmaster.py --bundle FOLDER --launcher FILE --version V --output ZIP
        lays out the port from the unpacked bundle FOLDER, with FILE as the bundle's
        glissade.sh (the one starting the dingux layout), and writes ZIP
    make-portmaster.py --zip FOLDER --output ZIP
        writes FOLDER, laid out already (Glissade.sh and glissade/), as ZIP
"""

import argparse
import json
import os
import shutil
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGING = os.path.join(HERE, "..", "packaging", "portmaster")
FOLDER = "glissade"
LAUNCHER = "Glissade.sh"
FIXED_TIME = (1980, 1, 1, 0, 0, 0)  # the earliest a zip can hold
# Files run as programs: the launchers and, through its loader, the game.
PROGRAMS = {LAUNCHER, FOLDER + "/glissade.sh", FOLDER + "/glissade"}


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
            "desc": "A sliding-block puzzle: push coloured blocks until they stop, turn them on arrows, "
                    "and bring every ball a block of its colour in as few turns as you can.",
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
    for needed in ("glissade", "lib", "kubrill/packs.list", "VeraBd.ttf", "player-folder.sh"):
        if not os.path.exists(os.path.join(bundle, needed)):
            sys.exit("make-portmaster.py: %s has no %s: is it a bundle folder?" % (bundle, needed))
    shutil.copytree(bundle, folder, symlinks=False)
    shutil.copyfile(launcher, os.path.join(folder, "glissade.sh"))
    # CONSOLE.txt is the folder bundle's guide; the port has its own README.
    if os.path.exists(os.path.join(folder, "CONSOLE.txt")):
        os.remove(os.path.join(folder, "CONSOLE.txt"))
    shutil.copyfile(os.path.join(PACKAGING, LAUNCHER), os.path.join(stage, LAUNCHER))
    for name in ("glissade.gptk", "screenshot.png"):
        shutil.copyfile(os.path.join(PACKAGING, name), os.path.join(folder, name))
    with open(os.path.join(PACKAGING, "README.md.in")) as template:
        readme = template.read().replace("@VERSION@", version)
    with open(os.path.join(folder, "README.md"), "w") as out:
        out.write(readme)
    with open(os.path.join(folder, "port.json"), "w") as out:
        json.dump(port_json(version), out, indent=2)
        out.write("\n")


def write_zip(stage, output):
    """Every file and folder under stage, sorted, with fixed times and modes."""
    members = []
    for top, folders, files in os.walk(stage):
        folders.sort()
        for name in folders + files:
            path = os.path.join(top, name)
            if os.path.islink(path):
                sys.exit("make-portmaster.py: %s is a symbolic link, which a FAT card cannot hold" % path)
            members.append(os.path.relpath(path, stage))
    members.sort()
    partial = output + ".partial"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for member in members:
            path = os.path.join(stage, member)
            if os.path.isdir(path):
                info = zipfile.ZipInfo(member + "/", FIXED_TIME)
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
                continue
            info = zipfile.ZipInfo(member, FIXED_TIME)
            mode = 0o755 if member in PROGRAMS or member.startswith(FOLDER + "/lib/ld-") else 0o644
            info.external_attr = (0o100000 | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3  # unix, so that unzip gives the modes back
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    os.replace(partial, output)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bundle", help="the unpacked arm64 bundle folder")
    parser.add_argument("--launcher", help="the bundle launcher that starts the dingux layout")
    parser.add_argument("--version", help="the game's version")
    parser.add_argument("--zip", help="write this laid-out folder as the zip instead")
    parser.add_argument("--output", required=True, help="the zip to write")
    options = parser.parse_args()
    if options.zip:
        for needed in (LAUNCHER, FOLDER):
            if not os.path.exists(os.path.join(options.zip, needed)):
                sys.exit("make-portmaster.py: %s has no %s: is it a laid-out port?" % (options.zip, needed))
        write_zip(options.zip, options.output)
        return 0
    if not (options.bundle and options.launcher and options.version):
        parser.error("give --bundle, --launcher and --version, or --zip")
    stage = tempfile.mkdtemp(prefix="glissade-port-")
    try:
        lay_out(options.bundle, options.launcher, options.version, stage)
        write_zip(stage, options.output)
    finally:
        shutil.rmtree(stage, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

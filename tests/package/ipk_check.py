#!/usr/bin/env python3
"""The MiyooCFW package as opkg and the console see it: the ar archive's members
(debian-binary "2.0", control.tar.gz, data.tar.gz, in that order, owned by 0:0, one fixed
time), each tar's entries (owner 0:0, the same time, only folders and plain files, which a
FAT card holds, all under the game's folder and the menu's link), the control file's
fields, the menu link and the files its icon and exec name, the launcher in the miyoo
layout, the program for a 32-bit ARM soft-float EABI processor with its loader; and the
package made again from its own files, unpacked with other times, is the same bytes.
Exits non-zero with one line per fault.

    ipk_check.py --ipk dist/glissade-VERSION-miyoo.ipk --version VERSION --icon assets/icons/glissade-32.png
"""

import argparse
import io
import os
import shutil
import struct
import sys
import tarfile
import tempfile

import opk_check as shared
from opk_check import ARM, fault

MAKE_IPK = os.path.join(shared.HERE, "..", "..", "scripts", "make-ipk.sh")
MEMBERS = ["debian-binary", "control.tar.gz", "data.tar.gz"]
FIXED_TIME = 315532800  # 1980-01-01 00:00 UTC, the earliest time a FAT card holds
GAME_FOLDER = "mnt/games/glissade"
LINK = "mnt/gmenu2x/sections/games/glissade.lnk"
# The folders above the game's and the link's, which opkg makes on the card.
ABOVE = {"", "mnt", "mnt/games", "mnt/gmenu2x", "mnt/gmenu2x/sections", "mnt/gmenu2x/sections/games"}
GAME_FILES = ["glissade", "glissade.sh", "glissade.png", "player-folder.sh", "lib", "kubrill",
              "kubrill/packs.list", "VeraBd.ttf", "VeraBd.LICENCE.txt"]
# ARM's ELF flags: the EABI version 5 and the soft-float calling convention of armel.
EF_ARM_EABI_VER5, EF_ARM_ABI_FLOAT_SOFT = 0x05000000, 0x200


def ar_members(data):
    """The members of an ar archive: [(name, header fields, bytes)], or None when it is not one."""
    if data[:8] != b"!<arch>\n":
        fault("the package is not an ar archive")
        return None
    members, at = [], 8
    while at < len(data):
        header = data[at:at + 60]
        if len(header) < 60 or header[58:60] != b"`\n":
            fault("the ar archive has a broken header at byte %d" % at)
            return None
        name = header[0:16].decode("ascii", "replace").rstrip()
        fields = {"time": header[16:28].strip(), "owner": header[28:34].strip(),
                  "group": header[34:40].strip(), "mode": header[40:48].strip()}
        try:
            size = int(header[48:58])
        except ValueError:
            fault("the ar member %s has no size" % name)
            return None
        body = data[at + 60:at + 60 + size]
        if len(body) != size:
            fault("the ar member %s is cut short" % name)
            return None
        members.append((name, fields, body))
        at += 60 + size + size % 2
    return members


def check_members(members):
    names = [name for name, _, _ in members]
    if names != MEMBERS:
        fault("the ar members are %s, not %s" % (names, MEMBERS))
    for name, fields, body in members:
        if fields != {"time": str(FIXED_TIME).encode(), "owner": b"0", "group": b"0", "mode": b"100644"}:
            fault("the ar member %s has the header fields %s" % (name, fields))
        if name.endswith(".gz"):
            # gzip -n: no file name, no time.
            if body[:3] != b"\x1f\x8b\x08" or body[3] & 0x08 or struct.unpack_from("<I", body, 4)[0] != 0:
                fault("%s is not gzip data without a name and a time (gzip -n)" % name)
    parts = {name: body for name, _, body in members}
    if parts.get("debian-binary") != b"2.0\n":
        fault("debian-binary holds %r, not '2.0'" % parts.get("debian-binary"))
    return parts


def tar_entries(name, body, allowed):
    """The tar's entries by path (without "./"), after checking each: owner, time, kind, and
    a place that allowed(path) accepts."""
    try:
        archive = tarfile.open(fileobj=io.BytesIO(body), mode="r:gz")
        members = archive.getmembers()
    except (tarfile.TarError, OSError, EOFError) as error:
        fault("%s cannot be read: %s" % (name, error))
        return None, {}
    entries = {}
    for member in members:
        if not (member.name == "." or member.name.startswith("./")):
            fault("%s: %s does not start with ./, as opkg's paths do" % (name, member.name))
            continue
        path = member.name[2:].rstrip("/")
        if ".." in path.split("/"):
            fault("%s: %s leaves the card's root" % (name, member.name))
            continue
        if member.uid != 0 or member.gid != 0:
            fault("%s: %s is owned by %d:%d, not 0:0" % (name, path or ".", member.uid, member.gid))
        if member.mtime != FIXED_TIME:
            fault("%s: %s has the time %d, not %d" % (name, path or ".", member.mtime, FIXED_TIME))
        if not (member.isdir() or member.isfile()):
            fault("%s: %s is neither a folder nor a plain file (a FAT card holds no other)" % (name, path))
            continue
        if not allowed(path):
            fault("%s: %s is outside the game's folder and its menu link" % (name, path))
            continue
        entries[path] = member
    return archive, entries


def in_data(path):
    return path in ABOVE or path == LINK or path == GAME_FOLDER or path.startswith(GAME_FOLDER + "/")


def key_values(text, what):
    """key: value lines (control) or key=value lines (the menu link), each key once."""
    separator = ": " if what == "control" else "="
    fields = {}
    for line in text.splitlines():
        if not line.strip():
            continue
        key, found, value = line.partition(separator)
        if not found:
            fault("%s has a line that is no field: %r" % (what, line))
        elif key in fields:
            fault("%s names %s twice" % (what, key))
        else:
            fields[key] = value
    return fields


def check_fields(fields, wanted, what):
    for key, value in wanted.items():
        if key not in fields:
            fault("%s has no %s" % (what, key))
        elif value is None and not fields[key].strip():
            fault("%s has an empty %s" % (what, key))
        elif value is not None and fields[key] != value:
            fault("%s has %s %r, not %r" % (what, key, fields[key], value))


def check_control(root, version):
    path = os.path.join(root, "control")
    if not os.path.exists(path):
        fault("control.tar.gz has no control file")
        return
    with open(path, encoding="utf-8") as f:
        fields = key_values(f.read(), "control")
    check_fields(fields, {"Package": "glissade", "Version": version, "Architecture": "arm",
                          "Maintainer": None, "Section": "games", "Description": None}, "control")


def check_link(data_root, entries):
    path = os.path.join(data_root, LINK)
    if not os.path.exists(path):
        fault("data.tar.gz has no menu link %s" % LINK)
        return
    with open(path, encoding="utf-8") as f:
        fields = key_values(f.read(), "the menu link")
    check_fields(fields, {"title": "Glissade", "description": None,
                          "icon": "/%s/glissade.png" % GAME_FOLDER,
                          "exec": "/%s/glissade.sh" % GAME_FOLDER}, "the menu link")
    # The menu runs exec and shows icon by their absolute paths on the card.
    for key in ("icon", "exec"):
        target = fields.get(key, "").lstrip("/")
        if target and target not in entries:
            fault("the menu link's %s names /%s, which the package does not hold" % (key, target))
    run = fields.get("exec", "").lstrip("/")
    if run in entries and not entries[run].mode & 0o100:
        fault("the menu link's exec /%s is not executable" % run)


def check_game_folder(data_root, entries):
    for name in GAME_FILES:
        if "%s/%s" % (GAME_FOLDER, name) not in entries:
            fault("the game's folder has no %s" % name)
    for name in ("glissade", "glissade.sh"):
        entry = entries.get("%s/%s" % (GAME_FOLDER, name))
        if entry is not None and not entry.mode & 0o100:
            fault("%s is not executable in the package" % name)
    folder = os.path.join(data_root, GAME_FOLDER)
    if not os.path.isdir(folder):
        return
    shared.check_launcher(folder, layout="miyoo")
    shared.check_program(folder, machine_wanted=ARM)
    program = os.path.join(folder, "glissade")
    if os.path.exists(program):
        with open(program, "rb") as f:
            flags, = struct.unpack_from("<I", f.read(40), 36)
        if flags & 0xff000000 != EF_ARM_EABI_VER5 or not flags & EF_ARM_ABI_FLOAT_SOFT:
            fault("glissade has the ELF flags %#x, not ARM's EABI 5 with soft float (armel)" % flags)


def unpack(archive, entries, folder):
    os.makedirs(folder)
    archive.extractall(folder, members=[entry for entry in entries.values() if entry.name != "."])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--ipk", required=True, help="the IPK file")
    parser.add_argument("--version", required=True, help="the project's version, as the control file must give it")
    parser.add_argument("--icon", required=True, help="the game's 32-pixel icon, as shipped")
    options = parser.parse_args()

    scratch = tempfile.mkdtemp(prefix="glissade-ipk-")
    try:
        with open(options.ipk, "rb") as f:
            members = ar_members(f.read())
        if members is not None:
            parts = check_members(members)
            unpacked = os.path.join(scratch, "unpacked")
            control, control_entries = tar_entries("control.tar.gz", parts.get("control.tar.gz", b""),
                                                   lambda path: path in ("", "control"))
            data, data_entries = tar_entries("data.tar.gz", parts.get("data.tar.gz", b""), in_data)
            if control and data:
                unpack(control, control_entries, os.path.join(unpacked, "control"))
                unpack(data, data_entries, os.path.join(unpacked, "data"))
                check_control(os.path.join(unpacked, "control"), options.version)
                check_link(os.path.join(unpacked, "data"), data_entries)
                check_game_folder(os.path.join(unpacked, "data"), data_entries)
                shared.check_icon(os.path.join(unpacked, "data", GAME_FOLDER), options.icon)
                shared.check_same_bytes(options.ipk, unpacked, scratch, make_again=(MAKE_IPK, "--pack"))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for text in shared.faults:
        print("ipk_check: " + text, file=sys.stderr)
    print("%s: %s" % (options.ipk, "%d faults" % len(shared.faults) if shared.faults
                      else "as MiyooCFW's opkg and menu expect it"))
    return 1 if shared.faults else 0


if __name__ == "__main__":
    sys.exit(main())

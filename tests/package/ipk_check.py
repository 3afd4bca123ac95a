#!/usr/bin/env python3
"""The MiyooCFW package as opkg and the console see it: the ar archive's members
(debian-binary "2.0", control.tar.gz, data.tar.gz, in that order, owned by 0:0, one fixed
time), each tar's entries (owner 0:0, the same time, only folders and plain files, which a
FAT card holds, all under the game's folder and the menu's link), the control file's
fields, the menu link and the files its icon and exec name, the bundle's files in the
game's folder, the launcher in the format's button layout, the program for the format's
processor with its loader; and the package made again from its own files, unpacked with
other times, is the same bytes. Exits non-zero with one line per fault.

    ipk_check.py --package dist/glissade-VERSION-miyoo.ipk --version VERSION
"""

import io
import os
import sys
import tarfile

import package_checks as checks

ROW = checks.format_row("ipk")
MEMBERS = ["debian-binary", "control.tar.gz", "data.tar.gz"]
FIXED_TIME = 315532800  # 1980-01-01 00:00 UTC, the earliest time a FAT card holds
GAME_FOLDER = "mnt/games/glissade"
LINK = "mnt/gmenu2x/sections/games/glissade.lnk"
# The folders above the game's and the link's, which opkg makes on the card.
ABOVE = {"", "mnt", "mnt/games", "mnt/gmenu2x", "mnt/gmenu2x/sections", "mnt/gmenu2x/sections/games"}


def ar_members(faults, data):
    """The members of an ar archive: [(name, header fields, bytes)], or None when it is not one."""
    if data[:8] != b"!<arch>\n":
        faults("the package is not an ar archive")
        return None
    members, at = [], 8
    while at < len(data):
        header = data[at:at + 60]
        if len(header) < 60 or header[58:60] != b"`\n":
            faults("the ar archive has a broken header at byte %d" % at)
            return None
        name = header[0:16].decode("ascii", "replace").rstrip()
        fields = {"time": header[16:28].strip(), "owner": header[28:34].strip(),
                  "group": header[34:40].strip(), "mode": header[40:48].strip()}
        try:
            size = int(header[48:58])
        except ValueError:
            faults("the ar member %s has no size" % name)
            return None
        body = data[at + 60:at + 60 + size]
        if len(body) != size:
            faults("the ar member %s is cut short" % name)
            return None
        members.append((name, fields, body))
        at += 60 + size + size % 2
    return members


def check_members(faults, members):
    names = [name for name, _, _ in members]
    if names != MEMBERS:
        faults("the ar members are %s, not %s" % (names, MEMBERS))
    for name, fields, body in members:
        if fields != {"time": str(FIXED_TIME).encode(), "owner": b"0", "group": b"0", "mode": b"100644"}:
            faults("the ar member %s has the header fields %s" % (name, fields))
        if name.endswith(".gz"):
            # gzip -n: no file name, no time.
            if len(body) < 10 or body[:3] != b"\x1f\x8b\x08" or body[3] & 0x08 or body[4:8] != bytes(4):
                faults("%s is not gzip data without a name and a time (gzip -n)" % name)
    parts = {name: body for name, _, body in members}
    if parts.get("debian-binary") != b"2.0\n":
        faults("debian-binary holds %r, not '2.0'" % parts.get("debian-binary"))
    return parts


def tar_entries(faults, name, body, allowed):
    """The tar's entries by path (without "./"), after checking each: owner, time, kind, and
    a place that allowed(path) accepts."""
    try:
        archive = tarfile.open(fileobj=io.BytesIO(body), mode="r:gz")
        members = archive.getmembers()
    except (tarfile.TarError, OSError, EOFError) as error:
        faults("%s cannot be read: %s" % (name, error))
        return None, {}
    entries = {}
    for member in members:
        if not (member.name == "." or member.name.startswith("./")):
            faults("%s: %s does not start with ./, as opkg's paths do" % (name, member.name))
            continue
        path = member.name[2:].rstrip("/")
        if ".." in path.split("/"):
            faults("%s: %s leaves the card's root" % (name, member.name))
            continue
        if member.uid != 0 or member.gid != 0:
            faults("%s: %s is owned by %d:%d, not 0:0" % (name, path or ".", member.uid, member.gid))
        if member.mtime != FIXED_TIME:
            faults("%s: %s has the time %d, not %d" % (name, path or ".", member.mtime, FIXED_TIME))
        if not (member.isdir() or member.isfile()):
            faults("%s: %s is neither a folder nor a plain file (a FAT card holds no other)" % (name, path))
            continue
        if not allowed(path):
            faults("%s: %s is outside the game's folder and its menu link" % (name, path))
            continue
        entries[path] = member
    return archive, entries


def in_data(path):
    return path in ABOVE or path == LINK or path == GAME_FOLDER or path.startswith(GAME_FOLDER + "/")


def read_fields(faults, path, what, separator):
    with open(path, encoding="utf-8") as f:
        return checks.key_values(faults, f.read().splitlines(), what, separator)


def check_control(faults, root, version):
    path = os.path.join(root, "control")
    if not os.path.exists(path):
        faults("control.tar.gz has no control file")
        return
    checks.check_fields(faults, read_fields(faults, path, "control", ": "), {
        "Package": "glissade", "Version": version, "Architecture": "arm", "Maintainer": None,
        "Section": "games", "Description": checks.packages.description()[0]}, "control")


def check_link(faults, data_root, entries):
    path = os.path.join(data_root, LINK)
    if not os.path.exists(path):
        faults("data.tar.gz has no menu link %s" % LINK)
        return
    fields = read_fields(faults, path, "the menu link", "=")
    checks.check_fields(faults, fields, {
        "title": "Glissade", "description": checks.packages.description()[0],
        "icon": "/%s/glissade.png" % GAME_FOLDER, "exec": "/%s/glissade.sh" % GAME_FOLDER}, "the menu link")
    # The menu runs exec and shows icon by their absolute paths on the card.
    for key in ("icon", "exec"):
        target = fields.get(key, "").lstrip("/")
        if target and target not in entries:
            faults("the menu link's %s names /%s, which the package does not hold" % (key, target))
    run = fields.get("exec", "").lstrip("/")
    if run in entries and not entries[run].mode & 0o100:
        faults("the menu link's exec /%s is not executable" % run)


def unpack(archive, entries, folder):
    os.makedirs(folder)
    archive.extractall(folder, members=[entry for entry in entries.values() if entry.name != "."])


def check_unpacked(faults, unpacked, data_entries, version):
    data = os.path.join(unpacked, "data")
    folder = os.path.join(data, GAME_FOLDER)
    check_control(faults, os.path.join(unpacked, "control"), version)
    check_link(faults, data, data_entries)
    checks.check_game_folder(faults, folder, ROW["arch"], ROW["layout"], "the game's folder")
    checks.check_icon(faults, os.path.join(folder, "glissade.png"))


def check(options, faults, scratch):
    with open(options.package, "rb") as f:
        members = ar_members(faults, f.read())
    if members is None:
        return
    parts = check_members(faults, members)
    unpacked = os.path.join(scratch, "unpacked")
    control, control_entries = tar_entries(faults, "control.tar.gz", parts.get("control.tar.gz", b""),
                                           lambda path: path in ("", "control"))
    data, data_entries = tar_entries(faults, "data.tar.gz", parts.get("data.tar.gz", b""), in_data)
    if control and data:
        unpack(control, control_entries, os.path.join(unpacked, "control"))
        unpack(data, data_entries, os.path.join(unpacked, "data"))
        check_unpacked(faults, unpacked, data_entries, options.version)
        checks.check_same_bytes(faults, options.package, unpacked, ROW["maker"], scratch)


if __name__ == "__main__":
    sys.exit(checks.run_checker(__doc__, "ipk_check", check, "as MiyooCFW's opkg and menu expect it"))

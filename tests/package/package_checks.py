"""What the checks of the console packages share: their command line, the list of faults
each reports, the ELF reading of the program and its libraries, the files of the bundle
that every package carries, the bundle's launcher, the icon, simple field files, and the
package made again from its own files. The expected values come from where the makers take
theirs: the table of formats, the bundle's file list and the description
(scripts/console_packages.py).

Every checker is called in the same way:

    CHECKER --package FILE --version VERSION [--emulator=WORD ...]

(--emulator: one word at a time, the command that runs the architecture's programs here).
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import console_packages as packages  # noqa: E402

# The consoles' processors as ELF describes them: class (32 or 64 bits), machine number, name.
# All are little-endian.
PROCESSORS = {"armel": (32, 40, "ARM"), "mipsel": (32, 8, "MIPS"), "arm64": (64, 183, "AArch64")}
# ARM's ELF flags: the EABI version 5 and the soft-float calling convention of armel.
EF_ARM_EABI_VER5, EF_ARM_ABI_FLOAT_SOFT = 0x05000000, 0x200


class Faults:
    """The faults one checker found, one sentence each, reported together at the end."""

    def __init__(self, checker):
        self.checker = checker
        self.found = []

    def __call__(self, text):
        self.found.append(text)

    def report(self, package, sound):
        """Prints the faults and a last line; the exit status: 1 with faults, else 0."""
        for text in self.found:
            print("%s: %s" % (self.checker, text), file=sys.stderr)
        print("%s: %s" % (package, "%d faults" % len(self.found) if self.found else sound))
        return 1 if self.found else 0


def run_checker(doc, name, check, sound):
    """A checker's command line: check(options, faults, scratch) with a scratch folder that
    is removed after; then the faults, or SOUND when there are none. Returns the exit status."""
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    parser.add_argument("--package", required=True, help="the package file to check")
    parser.add_argument("--version", required=True, help="the game's version, as the package must give it")
    parser.add_argument("--emulator", action="append", default=[],
                        help="one word of the command that runs the architecture's programs here (repeat it)")
    options = parser.parse_args()
    faults = Faults(name)
    scratch = tempfile.mkdtemp(prefix="glissade-%s-" % name)
    try:
        check(options, faults, scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return faults.report(options.package, sound)


def format_row(name):
    """The format's line of packaging/formats, as {column: value}."""
    return packages.formats()[name]


class Elf:
    """What the checks read of an ELF file: its class in bits, machine, flags, program
    interpreter (None without one) and the Linux versions its ABI notes name."""

    def __init__(self, data):
        if data[:4] != b"\x7fELF" or data[4:5] not in (b"\x01", b"\x02") or data[5:6] != b"\x01":
            raise ValueError("not a little-endian ELF file")
        self.bits = 32 if data[4:5] == b"\x01" else 64
        self.machine, = struct.unpack_from("<H", data, 18)
        if self.bits == 32:
            phoff, = struct.unpack_from("<I", data, 28)
            self.flags, = struct.unpack_from("<I", data, 36)
            phentsize, phnum = struct.unpack_from("<HH", data, 42)
        else:
            phoff, = struct.unpack_from("<Q", data, 32)
            self.flags, = struct.unpack_from("<I", data, 48)
            phentsize, phnum = struct.unpack_from("<HH", data, 54)
        self.interpreter, self.kernels = None, []
        for index in range(phnum):
            at = phoff + index * phentsize
            if self.bits == 32:
                kind, offset, _, _, size = struct.unpack_from("<IIIII", data, at)
            else:
                kind, _, offset, _, _, size = struct.unpack_from("<IIQQQQ", data, at)
            if kind == 3:  # PT_INTERP
                self.interpreter = data[offset:offset + size].rstrip(b"\0").decode("utf-8", "replace")
            elif kind == 4:  # PT_NOTE
                self.kernels += abi_notes(data[offset:offset + size])


def abi_notes(notes):
    """The Linux versions named by the GNU ABI-tag notes among NOTES."""
    kernels, at = [], 0
    while at + 12 <= len(notes):
        name_size, desc_size, note_type = struct.unpack_from("<III", notes, at)
        name = notes[at + 12:at + 12 + name_size].rstrip(b"\0")
        desc_at = at + 12 + ((name_size + 3) & ~3)
        if name == b"GNU" and note_type == 1 and desc_size >= 16 and desc_at + 16 <= len(notes):
            os_kind, major, minor, patch = struct.unpack_from("<IIII", notes, desc_at)
            if os_kind == 0:
                kernels.append((major, minor, patch))
        at = desc_at + ((desc_size + 3) & ~3)
    return kernels


def read_elf(faults, path):
    """The ELF file at PATH, or None (and a fault) when it is not one that can be read."""
    with open(path, "rb") as f:
        data = f.read()
    try:
        return Elf(data)
    except (ValueError, struct.error) as error:
        faults("%s cannot be read as ELF: %s" % (os.path.basename(path), error))
        return None


def check_program(faults, folder, arch):
    """FOLDER/glissade is a program for ARCH's processor, with its loader in FOLDER/lib/."""
    path = os.path.join(folder, "glissade")
    if not os.path.exists(path):
        return None
    program = read_elf(faults, path)
    if program is None:
        return None
    bits, machine, name = PROCESSORS[arch]
    if (program.bits, program.machine) != (bits, machine):
        faults("glissade is a %d-bit program for ELF machine %d, not %d-bit %s (%d)"
               % (program.bits, program.machine, bits, name, machine))
    if arch == "armel" and (program.flags & 0xff000000 != EF_ARM_EABI_VER5
                            or not program.flags & EF_ARM_ABI_FLOAT_SOFT):
        faults("glissade has the ELF flags %#x, not ARM's EABI 5 with soft float (armel)" % program.flags)
    if program.interpreter is None:
        faults("glissade names no loader")
    elif not os.access(os.path.join(folder, "lib", os.path.basename(program.interpreter)), os.X_OK):
        faults("the loader %s is not an executable file in lib/" % os.path.basename(program.interpreter))
    return program


def check_bundle_files(faults, folder, where):
    """FOLDER holds every file of the bundle (packaging/bundle-files, a pack's files for each
    pack its list names), and the program and its launcher can be run."""
    for path in packages.bundle_files(folder):
        if not os.path.exists(os.path.join(folder, path)):
            faults("%s has no %s" % (where, path))
    for name in ("glissade", "glissade.sh"):
        path = os.path.join(folder, name)
        if os.path.exists(path) and not os.stat(path).st_mode & 0o100:
            faults("%s is not executable in %s" % (name, where))


def check_launcher(faults, folder, layout):
    """The bundle's launcher FOLDER/glissade.sh: a valid sh script with one line that starts
    the game, in the button layout, and the files it reads there."""
    path = os.path.join(folder, "glissade.sh")
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if not text.startswith("#!/bin/sh\n"):
        faults("glissade.sh does not start with #!/bin/sh")
    # The command lines, past the comments, with their continuation lines joined.
    commands = [re.sub(r"\s+", " ", line.strip()) for line in text.replace("\\\n", " ").splitlines()
                if line.strip() and not line.lstrip().startswith("#")]
    starts = [line for line in commands if line.startswith("exec ") and re.search(r"/glissade\b(?![.-])", line)]
    if len(starts) != 1:
        faults("glissade.sh has %d lines that start the game, not one: %s" % (len(starts), starts))
    elif not re.search(r"/glissade\"? --buttons %s\b" % layout, starts[0]):
        faults("glissade.sh does not start the game with --buttons %s: %s" % (layout, starts[0]))
    # What it reads of the package besides the game: the player's folder rules.
    for line in commands:
        for name in re.findall(r'^\. "\$bundle/([^"]+)"', line):
            if not os.path.exists(os.path.join(folder, name)):
                faults("glissade.sh reads %s, which is not in the package" % name)
    if subprocess.run(["sh", "-n", path]).returncode != 0:
        faults("glissade.sh is not a valid sh script")


def check_game_folder(faults, folder, arch, layout, where):
    """The game's folder in a package: the bundle's files, its launcher starting LAYOUT, and
    the program for ARCH with its loader (returned as read, or None)."""
    check_bundle_files(faults, folder, where)
    check_launcher(faults, folder, layout)
    return check_program(faults, folder, arch)


def png_size(data):
    """(width, height) of PNG data, or None when it is not a PNG image."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR" or len(data) < 24:
        return None
    return struct.unpack(">II", data[16:24])


def check_icon(faults, path):
    """PATH is the game's 32-pixel icon, as assets/icons holds it."""
    if not os.path.exists(path):
        faults("the package has no icon %s" % os.path.basename(path))
        return
    with open(path, "rb") as f:
        data = f.read()
    size = png_size(data)
    if size is None:
        faults("%s is not a PNG image" % os.path.basename(path))
        return
    if size != (32, 32):
        faults("%s is %dx%d, not 32x32" % ((os.path.basename(path),) + size))
    with open(packages.ICON, "rb") as f:
        if f.read() != data:
            faults("%s is not the game's 32-pixel icon assets/icons/glissade-32.png" % os.path.basename(path))


def key_values(faults, lines, what, separator):
    """The fields of LINES, one "key SEPARATOR value" a line, each key once."""
    fields = {}
    for line in lines:
        if not line.strip():
            continue
        key, found, value = line.partition(separator)
        if not found:
            faults("%s has a line that is no field: %r" % (what, line))
        elif key in fields:
            faults("%s names %s twice" % (what, key))
        else:
            fields[key] = value
    return fields


def check_fields(faults, fields, wanted, what):
    """Each field of WANTED is in FIELDS with its value (None: any text but an empty one)."""
    for key, value in wanted.items():
        if key not in fields:
            faults("%s has no %s" % (what, key))
        elif value is None and not fields[key].strip():
            faults("%s has an empty %s" % (what, key))
        elif value is not None and fields[key] != value:
            faults("%s has %s %r, not %r" % (what, key, fields[key], value))


def check_same_bytes(faults, package, root, maker, scratch):
    """Made again by MAKER from its own files (ROOT, as the package unpacks), after giving
    every file another time, the package is the same bytes."""
    for index, (folder, names, files) in enumerate(os.walk(root)):
        for number, name in enumerate(names + files):
            moment = 1_000_000_000 + 7919 * index + number
            os.utime(os.path.join(folder, name), (moment, moment), follow_symlinks=False)
    os.utime(root, (1_234_567_890, 1_234_567_890))
    again = os.path.join(scratch, "again")
    made = subprocess.run([sys.executable, os.path.join(packages.SOURCE, maker), "--laid-out", root,
                           "--output", again])
    if made.returncode != 0:
        faults("%s --laid-out failed with status %d" % (maker, made.returncode))
        return
    with open(package, "rb") as a, open(again, "rb") as b:
        first, second = a.read(), b.read()
    if first != second:
        shorter = min(len(first), len(second))
        differ = next((i for i in range(shorter) if first[i] != second[i]), shorter)
        faults("the package made again from the same files differs (%d and %d bytes, first at byte %d)"
               % (len(first), len(second), differ))

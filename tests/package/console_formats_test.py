#!/usr/bin/env python3
"""The console packages' makers and checks, and bundle.sh's choice of formats, on a small
made-up bundle: no cross build, no emulator.

    console_formats_test.py [ConsoleFormats.test_NAME...]

The made-up bundle is laid out as bundle.sh lays one out (the files of packaging/bundle-files,
two packs, CONSOLE.txt), with a program that is only an ELF header naming its loader. The
PortMaster check is left to bundle.sh arm64 --portmaster: it runs the launcher under the
emulator, which needs the real program.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import package_checks as checks  # noqa: E402

packages = checks.packages
SOURCE = packages.SOURCE
FORMATS = packages.formats()
MADE_BY_SCRIPTS = ("opk", "ipk", "portmaster")


def elf(bits, machine, flags=0, interpreter=b"/lib/ld-test.so.1"):
    """An ELF header, little-endian, with one program header: the interpreter's."""
    ident = b"\x7fELF" + bytes([1 if bits == 32 else 2, 1, 1]) + bytes(9)
    path = interpreter + b"\0"
    if bits == 32:
        header = ident + struct.pack("<HHIIIIIHHHHHH", 2, machine, 1, 0, 52, 0, flags, 52, 32, 1, 0, 0, 0)
        program_header = struct.pack("<IIIIIIII", 3, 84, 0, 0, len(path), len(path), 4, 1)
    else:
        header = ident + struct.pack("<HHIQQQIHHHHHH", 2, machine, 1, 0, 64, 0, flags, 64, 56, 1, 0, 0, 0)
        program_header = struct.pack("<IIQQQQQQ", 3, 4, 120, 0, 0, len(path), len(path), 1)
    return header + program_header + path


ARM_EABI5_SOFT_FLOAT = checks.EF_ARM_EABI_VER5 | checks.EF_ARM_ABI_FLOAT_SOFT
# The program each format's check expects, by the architecture of its line in packaging/formats.
PROGRAMS = {"armel": elf(32, 40, ARM_EABI5_SOFT_FLOAT), "mipsel": elf(32, 8), "arm64": elf(64, 183)}


def write(path, data, mode=0o644):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())
    os.chmod(path, mode)


def launcher_text(layout):
    """The bundle's launcher as bundle.sh fills it in, starting the game in LAYOUT."""
    with open(os.path.join(SOURCE, "scripts", "bundle-launcher.sh.in"), encoding="utf-8") as f:
        text = f.read()
    for word, value in (("@LOADER@", "ld-test.so.1"), ("@BUTTONS@", layout), ("@EMULATOR@", "qemu-test")):
        text = text.replace(word, value)
    return text


def made_up_bundle(folder, arch, layout):
    """A bundle folder for ARCH, and beside it the launcher starting LAYOUT that bundle.sh
    hands the maker; returns that launcher's path."""
    write(os.path.join(folder, "glissade"), PROGRAMS[arch], 0o755)
    write(os.path.join(folder, "glissade.sh"), launcher_text(FORMATS["bundle"]["layout"]), 0o755)
    shutil.copyfile(os.path.join(SOURCE, "packaging", "player-folder.sh"), os.path.join(folder, "player-folder.sh"))
    write(os.path.join(folder, "lib", "ld-test.so.1"), b"loader", 0o755)
    write(os.path.join(folder, "lib", "libtest.so.1"), b"library")
    write(os.path.join(folder, "CONSOLE.txt"), "how to copy the bundle\n")
    write(os.path.join(folder, "kubrill", "packs.list"), "first\nsecond\n")
    # The rest of packaging/bundle-files (the font, each pack's files), whatever it lists.
    for path in packages.bundle_files(folder):
        if not os.path.exists(os.path.join(folder, path)):
            write(os.path.join(folder, path), "made-up " + path)
    launcher = folder + "-launcher.sh"
    write(launcher, launcher_text(layout), 0o755)
    return launcher


def make(format_name, bundle, launcher, output):
    return subprocess.run([sys.executable, os.path.join(SOURCE, FORMATS[format_name]["maker"]),
                           "--bundle", bundle, "--launcher", launcher, "--version", "9.8",
                           "--output", output], capture_output=True, text=True)


def made(format_name, scratch, name="bundle", change=None):
    """The format's package of a made-up bundle, after change(bundle folder) if given."""
    row = FORMATS[format_name]
    bundle = os.path.join(scratch, name)
    launcher = made_up_bundle(bundle, row["arch"], row["layout"])
    if change:
        change(bundle)
    output = os.path.join(scratch, name + "." + format_name)
    run = make(format_name, bundle, launcher, output)
    if run.returncode != 0:
        raise AssertionError("%s: the maker failed on the made-up bundle: %s" % (format_name, run.stderr))
    return output


def read(path):
    with open(path, "rb") as f:
        return f.read()


def scramble(folder):
    """Other modes and times, as another machine's umask and clock would give: owner-only
    modes, and the owner's execute bit only where it was."""
    for top, folders, files in os.walk(folder):
        for number, name in enumerate(folders + files):
            path = os.path.join(top, name)
            os.chmod(path, 0o700 if os.path.isdir(path) or os.stat(path).st_mode & 0o100 else 0o600)
            os.utime(path, (1_500_000_000 + number, 1_500_000_000 + number))


def run_checker(format_name, package):
    return subprocess.run([sys.executable, os.path.join(SOURCE, FORMATS[format_name]["checker"]),
                           "--package", package, "--version", "9.8"], capture_output=True, text=True)


def program_for(arch):
    return lambda bundle: write(os.path.join(bundle, "glissade"), PROGRAMS[arch], 0o755)


def loader_not_executable(bundle):
    os.chmod(os.path.join(bundle, "lib", "ld-test.so.1"), 0o644)


def cut_program(bundle):
    write(os.path.join(bundle, "glissade"), PROGRAMS["armel"][:40], 0o755)


# (format, what is wrong with the bundle it is made from, a part of the fault the check must report)
FAULTY = [
    ("ipk", program_for("mipsel"), "not 32-bit ARM"),
    ("ipk", program_for("arm64"), "64-bit program"),
    ("opk", program_for("armel"), "not 32-bit MIPS"),
    ("opk", loader_not_executable, "the loader ld-test.so.1 is not an executable file"),
    ("opk", cut_program, "glissade cannot be read as ELF"),
]


# (bundle.sh's arguments, a part of its message): each refused with status 2 before anything is built.
REFUSED = [
    (["armel", "--opk"], "--opk makes the OpenDingux package, which is for mipsel consoles only"),
    (["mipsel", "--ipk"], "which is for armel consoles only (./bundle.sh armel --ipk)"),
    (["armel", "--portmaster"], "which is for arm64 consoles only"),
    (["arm64", "--deb"], "unknown argument '--deb'"),
    (["arm64", "-"], "unknown argument '-'"),
    (["--opk"], "the argument is the target"),
    (["armel", "mipsel"], "one target at a time"),
    (["armel", "web"], "the browser's page is made alone, from the sources: ./bundle.sh web"),
    (["web", "armel"], "web takes no other argument"),
]


class ConsoleFormats(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="glissade-formats-")

    def tearDown(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def test_same_bytes_whatever_the_machine(self):
        """Each maker gives the same bytes for the same files, whatever their modes' group and
        other bits and their times."""
        for format_name in MADE_BY_SCRIPTS:
            with self.subTest(format_name):
                first = made(format_name, self.scratch, "first-" + format_name)
                again = made(format_name, self.scratch, "again-" + format_name, change=scramble)
                self.assertTrue(read(first) == read(again), "other modes and times give other bytes")

    def test_refuses_a_bundle_without_a_needed_file(self):
        """Without any one file of packaging/bundle-files, a pack's included, every maker stops
        with a message naming it and writes nothing."""
        bundle = os.path.join(self.scratch, "bundle")
        made_up_bundle(bundle, "armel", "gp2x")
        needed = packages.bundle_files(bundle)
        self.assertIn("kubrill/second.lpk", needed, "a line naming PACK gives a file for each pack")
        for path in needed:
            for format_name in MADE_BY_SCRIPTS:
                with self.subTest(format_name, without=path):
                    row = FORMATS[format_name]
                    folder = os.path.join(self.scratch, "without-%s-%s" % (format_name, path.replace("/", "-")))
                    launcher = made_up_bundle(folder, row["arch"], row["layout"])
                    target = os.path.join(folder, path)
                    shutil.rmtree(target) if os.path.isdir(target) else os.remove(target)
                    output = folder + ".package"
                    run = make(format_name, folder, launcher, output)
                    self.assertNotEqual(run.returncode, 0)
                    self.assertIn("has no %s" % path, run.stderr)
                    self.assertFalse(os.path.exists(output), "a package was written")

    def test_checks_pass_a_sound_package_and_name_faults(self):
        """The IPK and OPK checks pass what the makers make of a sound bundle, and report what is
        wrong in a faulty one."""
        for format_name in ("ipk", "opk"):
            with self.subTest(format_name, sound=True):
                run = run_checker(format_name, made(format_name, self.scratch, "sound-" + format_name))
                self.assertEqual(run.returncode, 0, run.stderr)
        for number, (format_name, change, fault) in enumerate(FAULTY):
            with self.subTest(format_name, fault=fault):
                run = run_checker(format_name, made(format_name, self.scratch, "faulty-%d" % number, change))
                self.assertEqual(run.returncode, 1, run.stderr)
                self.assertIn(fault, run.stderr)

    def test_check_finds_a_pack_missing_from_the_package(self):
        """A package that lacks a file the list names for a pack (here laid out again without it,
        as a faulty maker might write it) fails its check, naming the file."""
        image = made("opk", self.scratch)
        root = os.path.join(self.scratch, "root")
        subprocess.run(["unsquashfs", "-quiet", "-no-progress", "-d", root, image], check=True,
                       stdout=subprocess.DEVNULL)
        os.remove(os.path.join(root, "kubrill", "second.lpk"))
        faulty = os.path.join(self.scratch, "faulty.opk")
        subprocess.run([sys.executable, os.path.join(SOURCE, FORMATS["opk"]["maker"]), "--laid-out", root,
                        "--output", faulty], check=True)
        run = run_checker("opk", faulty)
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertIn("has no kubrill/second.lpk", run.stderr)

    def test_elf_reading_is_safe_on_any_bytes(self):
        """Cut anywhere, or with its program headers past its end, an ELF file gives a fault,
        never an exception that stops the check."""
        samples = [program[:length] for program in PROGRAMS.values() for length in range(len(program))]
        samples.append(PROGRAMS["armel"][:28] + b"\xff\xff\xff\x7f" + PROGRAMS["armel"][32:])
        for number, data in enumerate(samples):
            path = os.path.join(self.scratch, "sample-%d" % number)
            write(path, data)
            faults = checks.Faults("test")
            checks.read_elf(faults, path)
            # Short of its ELF header, the file is no ELF that can be read: one fault says so.
            if len(data) < (52 if data[4:5] == b"\x01" else 64) or number == len(samples) - 1:
                self.assertEqual(len(faults.found), 1, "%d bytes: %s" % (len(data), faults.found))
        whole = checks.Elf(PROGRAMS["arm64"])
        self.assertEqual((whole.bits, whole.machine, whole.interpreter), (64, 183, "/lib/ld-test.so.1"))

    def test_bundle_refuses_what_the_table_does_not_allow(self):
        for arguments, message in REFUSED:
            with self.subTest(arguments=arguments):
                run = subprocess.run(["bash", os.path.join(SOURCE, "bundle.sh")] + arguments,
                                     capture_output=True, text=True, timeout=60)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertIn(message, run.stderr)


if __name__ == "__main__":
    unittest.main()

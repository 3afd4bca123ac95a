"""What the console packages share: the table of formats (packaging/formats), the files of a
bundle folder (packaging/bundle-files), the game's description (packaging/description.txt),
the one mode normalisation, and the one way a maker is called, lays out its package from a
bundle folder and writes it. Each maker (scripts/make-opk.py, make-ipk.py,
make-portmaster.py) gives only what is its own: its layout and its writer. The package
checks (tests/package/package_checks.py) read the same table, list and description.

Every maker takes the same arguments:

    MAKER --bundle FOLDER --launcher FILE --version V --output PACKAGE
        lays out the package from the unpacked bundle FOLDER, with FILE as the bundle's
        glissade.sh (the launcher in the format's button layout), and writes PACKAGE
    MAKER --laid-out FOLDER --output PACKAGE
        writes FOLDER, laid out already (a package's unpacked files), as PACKAGE: what the
        checks use to make a package again from its own files
"""

import argparse
import os
import shutil
import sys
import tempfile

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
PACKAGING = os.path.join(SOURCE, "packaging")
ICON = os.path.join(SOURCE, "assets", "icons", "glissade-32.png")
FORMAT_COLUMNS = ("format", "option", "arch", "layout", "file", "maker", "checker", "title")


def table_lines(path):
    """The lines of one of packaging's tables, past its comments and blank lines."""
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if line.strip() and not line.lstrip().startswith("#")]


def formats():
    """packaging/formats as {format: {column: value}}; the title is the rest of its line."""
    rows = {}
    for line in table_lines(os.path.join(PACKAGING, "formats")):
        values = line.split(None, len(FORMAT_COLUMNS) - 1)
        rows[values[0]] = dict(zip(FORMAT_COLUMNS, values))
    return rows


def pack_names(folder):
    """The packs that FOLDER/kubrill/packs.list names, in its order (none without the list)."""
    path = os.path.join(folder, "kubrill", "packs.list")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return f.read().split()


def bundle_files(folder):
    """The paths that every bundle folder holds, from packaging/bundle-files: a line naming
    PACK stands for one path for each pack that FOLDER's pack list names."""
    paths = []
    for line in table_lines(os.path.join(PACKAGING, "bundle-files")):
        path = line.split()[0]
        if "PACK" in path:
            paths += [path.replace("PACK", name) for name in pack_names(folder)]
        else:
            paths.append(path)
    return paths


def description():
    """The game's description: (the summary, one line for menus and package lists; the
    paragraph, its lines joined into one)."""
    with open(os.path.join(PACKAGING, "description.txt"), encoding="utf-8") as f:
        summary, _, paragraph = f.read().partition("\n\n")
    return summary.strip(), " ".join(paragraph.split())


def normalise_modes(folder):
    """The modes of everything under FOLDER, whatever the umask of the machine that made the
    bundle: folders and what runs (the files executable by their owner: the program, the
    launchers, the loader and the libraries that came so) 755, the rest 644."""
    os.chmod(folder, 0o755)
    for top, folders, files in os.walk(folder):
        for name in folders:
            os.chmod(os.path.join(top, name), 0o755)
        for name in files:
            path = os.path.join(top, name)
            os.chmod(path, 0o755 if os.stat(path).st_mode & 0o100 else 0o644)


def copy_bundle(bundle, launcher, folder):
    """The bundle's files into FOLDER (made if need be), with LAUNCHER as its glissade.sh and without
    CONSOLE.txt, which tells how to copy the folder bundle: a package has its own guide."""
    shutil.copytree(bundle, folder, dirs_exist_ok=True)
    console_guide = os.path.join(folder, "CONSOLE.txt")
    if os.path.exists(console_guide):
        os.remove(console_guide)
    shutil.copyfile(launcher, os.path.join(folder, "glissade.sh"))
    os.chmod(os.path.join(folder, "glissade.sh"), 0o755)


def write_text(path, text, mode=0o644):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    os.chmod(path, mode)


def write_safely(write, folder, output):
    """write(folder, partial), then the partial file renamed to OUTPUT: a package that is
    there is whole."""
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    partial = output + ".partial"
    if os.path.exists(partial):
        os.remove(partial)
    write(folder, partial)
    os.replace(partial, output)


def run_maker(doc, lay_out, write):
    """A maker's command line. lay_out(bundle, launcher, version, stage) puts the package's
    files under the empty folder stage; write(folder, path) writes a laid-out folder as the
    package. Exits with a message when the bundle lacks a file that every package carries."""
    name = os.path.basename(sys.argv[0])
    parser = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bundle", help="the unpacked bundle folder")
    parser.add_argument("--launcher", help="the bundle launcher that starts the format's button layout")
    parser.add_argument("--version", help="the game's version")
    parser.add_argument("--laid-out", help="write this folder, laid out already, as the package instead")
    parser.add_argument("--output", required=True, help="the package to write")
    options = parser.parse_args()
    if options.laid_out:
        if options.bundle or options.launcher or options.version:
            parser.error("--laid-out takes only --output")
        if not os.path.isdir(options.laid_out):
            sys.exit("%s: %s is not a folder" % (name, options.laid_out))
        try:
            write_safely(write, options.laid_out, options.output)
        except OSError as error:
            sys.exit("%s: %s" % (name, error))
        return 0
    if not (options.bundle and options.launcher and options.version):
        parser.error("give --bundle, --launcher and --version, or --laid-out")
    for path in bundle_files(options.bundle):
        if not os.path.exists(os.path.join(options.bundle, path)):
            sys.exit("%s: %s has no %s: is it a bundle folder?" % (name, options.bundle, path))
    if not os.path.isfile(options.launcher):
        sys.exit("%s: the launcher %s is not a file" % (name, options.launcher))
    stage = tempfile.mkdtemp(prefix="glissade-package-")
    try:
        lay_out(options.bundle, options.launcher, options.version, stage)
        normalise_modes(stage)
        write_safely(write, stage, options.output)
    except OSError as error:  # a file that cannot be read or written: say which, and stop
        sys.exit("%s: %s" % (name, error))
    finally:
        shutil.rmtree(stage, ignore_errors=True)
    return 0

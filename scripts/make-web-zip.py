#!/usr/bin/env python3
#:help
# Packs the browser's page into a zip with index.html at its top, the same bytes at every run:
# the files in a fixed order (index.html first, then by name), every date the same, the same
# permissions. Used by bundle.sh web.
#
#   scripts/make-web-zip.py PAGE_FOLDER OUTPUT.zip
import os
import sys
import zipfile

# The zip format's earliest date: no build's clock shows in the archive.
FIXED_DATE = (1980, 1, 1, 0, 0, 0)


def page_files(folder):
    names = sorted(name for name in os.listdir(folder) if os.path.isfile(os.path.join(folder, name)))
    if "index.html" not in names:
        raise SystemExit(f"make-web-zip.py: {folder} has no index.html")
    names.remove("index.html")
    return ["index.html"] + names


def main():
    if len(sys.argv) == 2 and sys.argv[1] in ("-h", "--help"):
        os.execvp("sh", ["sh", os.path.join(os.path.dirname(__file__), "print-help.sh"), __file__])
    if len(sys.argv) != 3:
        raise SystemExit("make-web-zip.py: needs the page's folder and the zip to write (try --help)")
    folder, output = sys.argv[1], sys.argv[2]
    partial = output + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for name in page_files(folder):
            entry = zipfile.ZipInfo(name, date_time=FIXED_DATE)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o644 << 16
            entry.create_system = 3  # Unix, so that the permissions above are read as such
            with open(os.path.join(folder, name), "rb") as source:
                archive.writestr(entry, source.read(), compresslevel=9)
    os.replace(partial, output)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
#:help
# Packs the browser's page into a zip with index.html at its top, the same bytes at every run:
# the files in a fixed order (index.html first, then by name), every date the same, the same
# permissions, and the data file's package id (which Emscripten's packager draws at random)
# made from the data file's own bytes. Used by bundle.sh web.
#
#   scripts/make-web-zip.py PAGE_FOLDER OUTPUT.zip
import hashlib
import os
import re
import sys
import uuid
import zipfile

# The zip format's earliest date: no build's clock shows in the archive.
FIXED_DATE = (1980, 1, 1, 0, 0, 0)


def page_files(folder):
    names = sorted(name for name in os.listdir(folder) if os.path.isfile(os.path.join(folder, name)))
    if "index.html" not in names:
        raise SystemExit(f"make-web-zip.py: {folder} has no index.html")
    names.remove("index.html")
    return ["index.html"] + names


PACKAGE_ID = re.compile(rb'"package_uuid":\s*"[0-9a-fA-F-]+"')


def steady_package_id(folder, script):
    """The loader's package id taken from the data file's bytes instead of chance."""
    data = os.path.join(folder, "glissade.data")
    if not os.path.exists(data):
        return script
    with open(data, "rb") as source:
        digest = hashlib.sha256(source.read()).digest()
    steady = str(uuid.UUID(bytes=digest[:16], version=4)).encode()
    return PACKAGE_ID.sub(b'"package_uuid":"' + steady + b'"', script)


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
                content = source.read()
            if name.endswith(".js"):
                content = steady_package_id(folder, content)
            archive.writestr(entry, content, compresslevel=9)
    os.replace(partial, output)


if __name__ == "__main__":
    main()

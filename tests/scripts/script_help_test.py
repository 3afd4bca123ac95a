#!/usr/bin/env python3
"""Every shell script of the source tree prints, for --help, its marked help block and nothing of
its code: the comment lines after its line "#:help" up to the first line that is not a comment
(scripts/print-help.sh prints them). Each script is started by a relative path from outside the
source tree, as a user might, so that a help that reads the wrong file shows.

Sourced files (no #! line) take no options; the launcher templates (*.in) pass theirs to the
game. A script is only started once its marker is found, as the marker promises that --help
is handled before the script does anything."""
import argparse
import os
import re
import subprocess
import sys

MARKER = "#:help"
SHELL = re.compile(r"^#!\s*/(usr/)?bin/(env\s+)?(ba)?sh\b")


def shell_scripts(source):
    for folder, subfolders, files in os.walk(source):
        relative = os.path.relpath(folder, source)
        # Hidden folders, and the build and output folders at the top, are not sources.
        subfolders[:] = sorted(
            name for name in subfolders
            if not name.startswith(".") and not (relative == "." and (name.startswith("build") or name == "dist")))
        for name in sorted(files):
            if name.endswith(".in"):
                continue
            path = os.path.join(folder, name)
            with open(path, "rb") as file:
                first = file.readline().decode("utf-8", "replace")
            if SHELL.match(first):
                yield os.path.relpath(path, source)


def help_block(lines):
    """The lines --help must print, or None when the script has no marker."""
    if MARKER not in lines:
        return None
    block = []
    for line in lines[lines.index(MARKER) + 1:]:
        if not line.startswith("#"):
            break
        block.append(re.sub(r"^# ?", "", line))
    return block


def check(source, script):
    """The faults of one script's --help, as sentences."""
    with open(os.path.join(source, script), encoding="utf-8") as file:
        lines = file.read().split("\n")
    block = help_block(lines)
    if block is None:
        return [f"has no {MARKER} line marking its help"]
    if not any(line.strip() for line in block):
        return [f"its {MARKER} block is empty"]
    interpreter = "sh" if lines[0].rstrip().endswith("/sh") else "bash"
    parent, top = os.path.split(os.path.abspath(source))
    try:
        run = subprocess.run([interpreter, os.path.join(top, script), "--help"], cwd=parent,
                             capture_output=True, text=True, timeout=60)
    except subprocess.TimeoutExpired:
        return ["--help did not end within 60 s"]
    faults = []
    if run.returncode != 0:
        faults.append(f"--help exits with status {run.returncode}: {run.stderr.strip()}")
    printed = run.stdout.split("\n")
    if printed and printed[-1] == "":
        printed.pop()
    if printed != block:
        faults.append("--help prints\n" + run.stdout + "instead of its block\n" + "\n".join(block))
    code = {line.strip() for line in lines[1:] if line.strip() and not line.lstrip().startswith("#")}
    for line in printed:
        if line.strip() in code:
            faults.append(f"--help prints a line of its code: {line}")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source", required=True, help="the root of the source tree")
    source = parser.parse_args().source
    scripts = list(shell_scripts(source))
    if not scripts:
        print(f"no shell scripts found under {source}")
        return 1
    failed = 0
    for script in scripts:
        faults = check(source, script)
        print(f"{script}: {'ok' if not faults else 'FAILED'}")
        for fault in faults:
            print("  " + fault.replace("\n", "\n    "))
        failed += bool(faults)
    print(f"{len(scripts) - failed} of {len(scripts)} scripts print their help block")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

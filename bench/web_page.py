#!/usr/bin/env python3
"""The browser's page in headless Chromium on this machine: the size of its files gzipped, the
time from asking for the page to the title on its canvas, and the processor the browser uses
while the title waits (the game rests between frames). A benchmark, run by hand, never by the
tests; its headline figure, the idle processor, comes last.

    /usr/bin/python3 bench/web_page.py --zip dist/glissade-VERSION-web.zip [--seconds 10]
"""

import argparse
import gzip
import os
import sys
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import web_game as G  # noqa: E402  (the page's server and the browser)

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def descendants(root):
    """The process and every process below it, from /proc."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    parent = int(stat.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo += children.get(pid, [])
    return found


def processor_seconds(pids):
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except (OSError, IndexError, ValueError):
            pass
    return total / CLOCK_TICKS


def title_shown(browser):
    return any(browser.canvas().pixels)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--zip", required=True)
    parser.add_argument("--seconds", type=float, default=10.0, help="how long to watch the idle title")
    G.add_browser_options(parser)
    options = parser.parse_args()
    options.art = None

    with zipfile.ZipFile(options.zip) as archive:
        packed = sum(len(gzip.compress(archive.read(name), 9)) for name in archive.namelist())
    print("page's files gzipped: %.0f KB" % (packed / 1024))

    server = G.Server(options.zip)
    browser = G.Browser(options)
    try:
        started = time.monotonic()
        browser.driver.get(server.url)
        browser.wait_for("the title", lambda: browser.driver.execute_script(
            "return typeof Module !== 'undefined' && Module.calledRun === true") and title_shown(browser), 60)
        print("from asking for the page to the title: %.2f s" % (time.monotonic() - started))
        time.sleep(2)  # past the start's own work
        pids = descendants(browser.driver.service.process.pid)
        before, clock = processor_seconds(pids), time.monotonic()
        time.sleep(options.seconds)
        used = processor_seconds(descendants(browser.driver.service.process.pid)) - before
        print("browser's processor while the title waits: %.1f%% of one core" %
              (100 * used / (time.monotonic() - clock)))
    finally:
        browser.close()
        server.close()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The browser's page in headless Chromium on this machine: the size of its files gzipped, the
time from asking for the page to the title on its canvas, and the processor the browser uses
while the title waits (the game rests between frames), beside what it uses for a page that
only reads the pads. A benchmark, run by hand, never by the tests; its headline figure, the
idle processor, comes last.

    /usr/bin/python3 bench/web_page.py --zip dist/glissade-VERSION-web.zip [--seconds 10] [--windows 3]
"""

import argparse
import gzip
import os
import shutil
import sys
import tempfile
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


# A page of the game's size that does nothing but ask the browser for its pads once: what the
# browser spends on any page that reads pads (Chromium then keeps polling them until the page
# goes), the floor under the game's own figure.
PADS_ONLY_PAGE = b"""<!DOCTYPE html><html><head><meta charset="utf-8"><title>pads only</title></head>
<body><canvas width="960" height="720"></canvas><script>navigator.getGamepads();</script></body></html>
"""


def idle_share(browser, seconds, windows):
    """The browser's processor over a few windows of seconds each, as a share of one core: the
    middle one, which a stray spike of the machine's does not move."""
    shares = []
    for _ in range(windows):
        pids = descendants(browser.driver.service.process.pid)
        before, clock = processor_seconds(pids), time.monotonic()
        time.sleep(seconds)
        used = processor_seconds(descendants(browser.driver.service.process.pid)) - before
        shares.append(100 * used / (time.monotonic() - clock))
    return sorted(shares)[len(shares) // 2]


def pads_only_share(options):
    folder = tempfile.mkdtemp(prefix="glissade-bench-")
    try:
        page_zip = os.path.join(folder, "pads-only.zip")
        with zipfile.ZipFile(page_zip, "w") as archive:
            archive.writestr("index.html", PADS_ONLY_PAGE)
        server = G.Server(page_zip)
        browser = G.Browser(options)
        try:
            browser.driver.get(server.url)
            time.sleep(2)
            return idle_share(browser, options.seconds, options.windows)
        finally:
            browser.close()
            server.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--zip", required=True)
    parser.add_argument("--seconds", type=float, default=10.0, help="how long each look at the idle title lasts")
    parser.add_argument("--windows", type=int, default=3, help="how many looks, of which the middle one counts")
    G.add_browser_options(parser)
    options = parser.parse_args()
    if options.seconds <= 0 or options.windows < 1:
        parser.error("--seconds needs a positive number and --windows at least 1")
    options.art = None

    with zipfile.ZipFile(options.zip) as archive:
        packed = sum(len(gzip.compress(archive.read(name), 9)) for name in archive.namelist())
    print("page's files gzipped: %.0f KB" % (packed / 1024), flush=True)
    print("a page that only reads the pads, idle: %.1f%% of one core" % pads_only_share(options), flush=True)

    server = G.Server(options.zip)
    browser = G.Browser(options)
    try:
        started = time.monotonic()
        browser.driver.get(server.url)
        browser.wait_for("the title", lambda: browser.driver.execute_script(
            "return typeof Module !== 'undefined' && Module.calledRun === true") and title_shown(browser), 60)
        print("from asking for the page to the title: %.2f s" % (time.monotonic() - started), flush=True)
        time.sleep(2)  # past the start's own work
        print("browser's processor while the title waits: %.1f%% of one core" %
              idle_share(browser, options.seconds, options.windows))
    finally:
        browser.close()
        server.close()


if __name__ == "__main__":
    main()

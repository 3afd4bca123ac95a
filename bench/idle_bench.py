#!/usr/bin/env python3
"""Processor time the real game takes while it waits for the player.

Starts the game in its own virtual X display (Xvfb), as the whole-game tests do, and
leaves it alone for a few seconds in each of three places: the title menu, a level in
play, and the in-game menu over it. For each it reads the game's processor time (user
and system, from /proc/PID/stat) before and after and prints it as a share of one core.
The last line is the headline: the worst of the three.

    idle_bench.py --binary B --assets DIR --font F [--seconds S] [--buttons LAYOUT]

A game that waits by sleeping takes next to nothing here; one that spins on its clock
and redraws on every pass takes all the processor it is given.
"""

import argparse
import os
import shutil
import sys
import time
import types

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import whole_game as W  # noqa: E402  (the whole-game tests' display, keys and screen checks)

# A moment between the screen showing a place and the measurement: the screenshot that
# found it and any key still being released are over by then.
SETTLE_SECONDS = 1.0


def processor_seconds(pid):
    """User plus system time of the process so far, in seconds."""
    with open("/proc/%d/stat" % pid) as stat:
        text = stat.read()
    # The command name in parentheses may hold spaces: the fields that follow it are counted from its end.
    fields = text[text.rindex(")") + 2:].split()
    utime, stime = int(fields[11]), int(fields[12])
    return (utime + stime) / os.sysconf("SC_CLK_TCK")


def idle_share(session, seconds):
    """The game's processor time over `seconds` of no input, in percent of one core."""
    time.sleep(SETTLE_SECONDS)
    pid = session.game.pid
    started, used_before = time.monotonic(), processor_seconds(pid)
    time.sleep(seconds)
    elapsed, used = time.monotonic() - started, processor_seconds(pid) - used_before
    if session.game.poll() is not None:
        raise W.ScenarioFailed("the game ended during the measurement")
    return 100.0 * used / elapsed


def measure(options):
    level = W.TWO_TURNS
    board = level.board()
    session = W.Session(options, "idle_bench", [("idle", [level])])
    figures = []
    try:
        session.start_game(options.launcher + [options.binary, "--buttons", options.buttons])
        screens = session.screens
        # Our layouts' titles carry the line that says how to open the controls card.
        screens.title_hint = options.buttons != "gp2x"

        session.wait_for_screen("the title screen", screens.title(0))
        figures.append(("title", idle_share(session, options.seconds)))

        W.choose(session, lambda shot: screens.title_pointer_line(shot) is not None)
        W.skip_wait(session, screens.play(board, (0, 0)))
        figures.append(("play", idle_share(session, options.seconds)))

        W.open_game_menu(session, board, (0, 0))
        figures.append(("menu", idle_share(session, options.seconds)))
    finally:
        session.close()
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", required=True, help="the glissade program")
    parser.add_argument("--assets", required=True, help="the folder of the game's BMP images")
    parser.add_argument("--font", required=True, help="the VeraBd.ttf font file")
    parser.add_argument("--seconds", type=float, default=5.0, help="length of each measurement (default 5)")
    parser.add_argument("--buttons", default="pc", help="the button layout the game starts with (default pc)")
    arguments = parser.parse_args()
    if arguments.seconds <= 0:
        parser.error("--seconds needs a positive number")
    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if not shutil.which(tool):
            print("idle_bench.py: %s is not installed (packages xvfb, xdotool, imagemagick)" % tool, file=sys.stderr)
            return 2
    options = types.SimpleNamespace(binary=os.path.abspath(arguments.binary), font=arguments.font,
                                    art=W.Art(arguments.assets), launcher=[], seconds=arguments.seconds,
                                    buttons=arguments.buttons)
    try:
        figures = measure(options)
    except W.ScenarioFailed as failure:
        print("idle_bench.py: %s" % failure, file=sys.stderr)
        return 1
    for place, share in figures:
        print("%-5s %5.1f%% of one core over %.0f s without input" % (place, share, options.seconds))
    print("idle processor: %.1f%% of one core (worst of title, play, menu)" % max(share for _, share in figures))
    return 0


if __name__ == "__main__":
    sys.exit(main())

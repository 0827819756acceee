#!/usr/bin/env python3
"""Menus and help keys on a desktop with a window manager (openbox): no sequence of the menu
keys, F1 and Shift+F1 may leave a state the user cannot see that swallows keys. F1 in an open
menu opens its topic and the menus still open afterwards, by key and by click; after Alt+E and
Escape the keys, Ctrl+C and F1 reach the calculator; context-help mode entered after a click on
the display or a key label explains the next key instead of keying it; the help window opens
wholly on the screen and Escape closes it.

    menus_help_e2e.py --numira PATH --artifacts DIR [--screen WxH]
"""
import argparse
import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from numira_e2e import Desktop, Failure, check, wait_for, window_geometry  # noqa: E402

# Places on the face of 640 x 480, relative to the window (menu bar included).
FOUR_KEY = (413, 238)
DISPLAY = (230, 50)
LABEL_OF_SEVEN = (413, 113)  # the gold label above the 7 key
EDIT_MENU = (58, 8)
SHOW_MENU = (98, 8)


def window_manager(d):
    """Starts openbox unless a window manager already runs on the display."""
    def running():
        return "window id" in d.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout
    if not running():
        d.start("openbox")
        wait_for(running, 10, "the window manager")


def help_windows(d):
    result = d.run("xdotool", "search", "--onlyvisible", "--name", "^Numira Help - ")
    return result.stdout.split()


def close_help(d):
    for w in help_windows(d):
        d.run("xdotool", "windowactivate", "--sync", w)
        d.key("Escape")
    wait_for(lambda: not help_windows(d), 5, "Escape to close the help window")
    d.focus()


def screen_size(d):
    out = d.run("xdotool", "getdisplaygeometry").stdout.split()
    return int(out[0]), int(out[1])


def frame_extents(d, window):
    out = d.run("xprop", "-id", window, "_NET_FRAME_EXTENTS").stdout
    if "=" not in out:
        return (0, 0, 0, 0)
    return tuple(int(v) for v in out.split("=", 1)[1].split(","))


def check_wholly_on_screen(d, window, what):
    x, y, width, height = window_geometry(d, window)
    left, right, top, bottom = frame_extents(d, window)
    screen_w, screen_h = screen_size(d)
    check(x - left >= 0 and y - top >= 0 and x + width + right <= screen_w
          and y + height + bottom <= screen_h,
          "%s at %d,%d %dx%d (frame %s) is not wholly on %dx%d" %
          (what, x, y, width, height, (left, right, top, bottom), screen_w, screen_h))


def menus_and_help(d):
    window_manager(d)
    # The face at 640 x 480 on every screen, so that the places above hold.
    state = os.path.join(d.config, "numira")
    os.makedirs(state, exist_ok=True)
    with open(os.path.join(state, "NUMIRA.INI"), "w") as f:
        f.write("[Location]\nX=16\nY=16\nWidth=640\nHeight=480\n")
    d.start_numira()
    time.sleep(3)  # the splash closes
    d.focus()
    d.type("12")
    d.key("Return")

    # F1 in the open File menu: the topic of the item highlighted, then the menus still work.
    d.key("alt+f")
    time.sleep(0.3)
    d.key("Down", "F1")
    helper = wait_for(lambda: d.windows("Numira Help - File / Save As..."), 5,
                      "the topic of Save As")[0]
    time.sleep(0.5)
    check_wholly_on_screen(d, helper, "the help window")
    d.screenshot("menus-help-f1-in-menu.png")
    close_help(d)
    d.key("alt+e")
    time.sleep(0.3)
    d.key("c")  # Copy
    d.copied_x("12")
    check(not help_windows(d), "Alt+E opened help instead of the Edit menu")
    d.click(SHOW_MENU)
    time.sleep(0.3)
    d.key("s")  # Stack...
    wait_for(lambda: d.windows("Stack"), 5, "the stack viewer from a click on Show")
    d.focus()

    # Alt+E then Escape: nothing is left holding the keys.
    d.key("alt+e")
    time.sleep(0.3)
    d.key("Escape")
    time.sleep(0.3)
    d.screenshot("menus-help-after-escape.png")
    d.type("7")
    d.copied_x("7")
    d.key("F1")
    wait_for(lambda: d.windows("Numira Help - Index"), 5, "F1 after Alt+E, Escape")
    close_help(d)

    # A click on the display or on a key label, then Shift+F1 and a click on the 4 key: its
    # topic, and the calculator unchanged.
    for place, what in ((DISPLAY, "display"), (LABEL_OF_SEVEN, "key label")):
        d.click(place)
        time.sleep(0.3)
        d.key("shift+F1")
        d.click(FOUR_KEY)
        wait_for(lambda: d.windows("Numira Help - The 4 key"), 5,
                 "the topic of the 4 key after a click on the " + what)
        close_help(d)
        d.copied_x("7")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--numira", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--screen", default="1024x768")
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    d = Desktop(os.path.abspath(args.numira), args.artifacts, args.screen + "x24")
    try:
        menus_and_help(d)
    except Failure as e:
        print("FAILED:", e, file=sys.stderr)
        return 1
    finally:
        d.close()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

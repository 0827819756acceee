#!/usr/bin/env python3
"""Every window as a user sees it under a window manager (openbox on a 1024 x 768 screen),
compared with the committed pictures of tests/e2e/golden/: the splash, the three register
viewers, both editors, About, the amortization schedule and its graph, and the help window.
Each picture is the window's client area (the X window the program made, without the window
manager's frame), taken from a fresh configuration after fixed inputs. A pixel differs when a
channel is off by more than TOLERANCE; a window matches when no more than ALLOWED pixels differ
outside its masked rectangles. A window is taken again until it matches or MATCH_SECONDS pass,
since a loaded machine may not have painted it yet. A picture that does not match is kept in
the artifacts directory with a picture of its differences.

    goldens_e2e.py --numira PATH --artifacts DIR [--qt MAJOR.MINOR] [--scale 2]

Where Qt's widgets draw a window differently in another Qt version (its scroll bars, its list
rows), the picture of that version is in golden/qtMAJOR.MINOR/ and is compared in place of the
common one; only such windows have one there, taken (from the artifacts directory of a failed
run) under that version.

NUMIRA_UPDATE_GOLDEN=1 writes the golden pictures instead, after a change to a window: each
where it is read from. With
--scale 2 (QT_SCALE_FACTOR=2 on a 2048 x 1536 screen) the windows are only taken into the
artifacts directory, to be looked at: the goldens are of scale 1.
"""
import argparse
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from numira_e2e import (Desktop, Failure, check, check_client_size, visible_named,  # noqa: E402
                        wait_for)
from xvfb import window_picture  # noqa: E402

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden")
# As the face's pictures: anti-aliased text may come out a shade off between runs.
TOLERANCE = 8
ALLOWED = 0
MATCH_SECONDS = 5

# About's figures of the machine, which change from run to run, in the box's dialog units
# (x, y, width, height): the free memory and disk space lines and the free system resources
# line (counts of the windows and drawing objects the program holds), all beside their labels;
# and the version line, which changes with every release.
ABOUT_UNITS = (180, 110)
ABOUT_MASKS = ((93, 64, 85, 29), (4, 40, 172, 10))


def units_to_pixels(rectangles, units, pixels):
    sx, sy = pixels[0] / units[0], pixels[1] / units[1]
    return [(int(x * sx), int(y * sy), int((x + w) * sx + 0.999) - int(x * sx),
             int((y + h) * sy + 0.999) - int(y * sy)) for x, y, w, h in rectangles]


def read_ppm(path):
    """(width, height, RGB bytes) of a picture, read through ImageMagick."""
    data = subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "ppm:-"],
                          capture_output=True, timeout=30).stdout
    fields, start = [], 0
    while len(fields) < 4:  # P6, width, height, maximum, each followed by one blank
        while data[start:start + 1].isspace():
            start += 1
        end = start
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[start:end])
        start = end
    check(fields[0] == b"P6" and fields[3] == b"255", "not a picture: " + path)
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[start + 1:start + 1 + width * height * 3]


def differing_pixels(actual, golden, masks):
    """The (x, y) of the pixels that differ, outside the masks; None when the sizes differ."""
    (w, h, a), (gw, gh, g) = actual, golden
    if (w, h) != (gw, gh):
        return None
    masked = lambda x, y: any(mx <= x < mx + mw and my <= y < my + mh
                              for mx, my, mw, mh in masks)
    found = []
    for y in range(h):
        row = y * w * 3
        if a[row:row + w * 3] == g[row:row + w * 3]:
            continue
        for x in range(w):
            i = row + x * 3
            if (abs(a[i] - g[i]) > TOLERANCE or abs(a[i + 1] - g[i + 1]) > TOLERANCE
                    or abs(a[i + 2] - g[i + 2]) > TOLERANCE) and not masked(x, y):
                found.append((x, y))
    return found


def write_differences(actual, pixels, path):
    """The differences in red on a pale copy of the window."""
    w, h, a = actual
    pale = bytearray(v // 4 + 191 for v in a)
    for x, y in pixels:
        pale[(y * w + x) * 3:(y * w + x) * 3 + 3] = b"\xff\x00\x00"
    subprocess.run(["convert", "-size", "%dx%d" % (w, h), "-depth", "8", "rgb:-", path],
                   input=bytes(pale), timeout=30)


class Goldens:
    def __init__(self, d, compare, qt_version=None):
        self.d = d
        self.compare = compare
        self.qt_version = qt_version
        self.update = bool(os.environ.get("NUMIRA_UPDATE_GOLDEN"))
        self.failures = []
        os.makedirs(d.artifacts, exist_ok=True)

    def take(self, window, path):
        return window_picture(self.d.env, window, path)

    def expect(self, name, window, masks=()):
        """Takes `window`'s client area as `name` and compares it with its golden picture."""
        shot = os.path.join(self.d.artifacts, "golden-" + name + ".png")
        golden_path = os.path.join(GOLDEN, name + ".png")
        if self.qt_version:
            of_version = os.path.join(GOLDEN, "qt" + self.qt_version, name + ".png")
            if os.path.exists(of_version):
                golden_path = of_version
        time.sleep(0.5)  # drawn: the goldens are written once and must be whole
        if not self.compare:
            check(self.take(window, shot), "no picture of " + name)
            return
        if self.update:
            check(self.take(window, golden_path), "no picture of " + name)
            return
        check(os.path.exists(golden_path), "no golden picture " + golden_path)
        golden = read_ppm(golden_path)
        deadline = time.monotonic() + MATCH_SECONDS
        actual = None
        while True:
            if not self.take(window, shot):
                # The window went (the splash closes by itself): judge the last picture.
                check(actual is not None, "no picture of " + name)
                break
            actual = read_ppm(shot)
            pixels = differing_pixels(actual, golden, masks)
            if pixels is not None and len(pixels) <= ALLOWED:
                os.remove(shot)
                return
            if time.monotonic() > deadline:
                break
            time.sleep(0.3)
        if pixels is None:
            self.failures.append("%s is %dx%d, its golden picture %dx%d (%s)" %
                                 (name, actual[0], actual[1], golden[0], golden[1], shot))
            return
        diff = os.path.join(self.d.artifacts, "golden-" + name + "-differences.png")
        write_differences(actual, pixels, diff)
        self.failures.append("%s: %d pixels differ from %s by more than %d; the window is in "
                             "%s, the differences in %s" % (name, len(pixels), golden_path,
                                                            TOLERANCE, shot, diff))


def activate(d, window):
    d.run("xdotool", "windowactivate", "--sync", window)
    time.sleep(0.3)


def every_window(d, scale, qt_version):
    g = Goldens(d, scale == 1, qt_version)
    # The pointer out of every window: nothing is drawn as under it.
    d.run("xdotool", "mousemove", "0", str(int(d.screen_height) - 1))

    # The splash, while it is on the screen (it closes after a few seconds).
    d.start(d.numira)
    splash = wait_for(lambda: visible_named(d, "numira"), 15, "the splash")[0]
    g.expect("splash", splash)
    wait_for(lambda: not visible_named(d, "numira"), 10, "the splash to close")
    d.window = wait_for(lambda: d.windows("Numira"), 15, "the main window")[0]
    activate(d, d.window)

    # Two statistics points, then the loan and its payment: figures in every viewer.
    d.type("2")
    d.key("Return")
    d.type("3u")
    d.type("4")
    d.key("Return")
    d.type("5u")
    d.type("360n.5i100000p0vm")
    time.sleep(0.3)

    # The viewers leave the keyboard with the calculator; each is closed by its menu entry
    # before the next opens, so that none covers another.
    for title, letter, name in (("Stack", "s", "stack"), ("Financial Registers", "f", "finreg"),
                                ("Statistics Registers", "t", "statreg")):
        d.key("alt+s", letter)
        viewer = check_client_size(d, title, scale)
        g.expect(name, viewer)
        activate(d, d.window)
        d.key("alt+s", letter)
        wait_for(lambda: not d.windows(title), 10, title + " to close")

    # The editors, the keyboard moved from the first edit (its caret blinks) to the last
    # button by Shift+Tab, where the focus cue shows.
    for title, keys, name in (("Edit Registers...", ("alt+e", "s"), "edit-registers"),
                              ("Edit Cash Flows", ("alt+e", "f"), "edit-cash-flows")):
        activate(d, d.window)
        d.key(*keys)
        editor = check_client_size(d, title, scale)
        activate(d, editor)
        d.key("shift+Tab")
        g.expect(name, editor)
        d.key("Escape")
        wait_for(lambda: not d.windows(title), 10, title + " to close")

    # About, its figures of the machine masked.
    activate(d, d.window)
    d.key("alt+h", "a")
    about = check_client_size(d, "About...", scale)
    masks = units_to_pixels(ABOUT_MASKS, ABOUT_UNITS, [v * scale for v in (405, 220)])
    g.expect("about", about, masks)
    activate(d, about)
    d.key("Return")
    wait_for(lambda: not d.windows("About..."), 10, "About to close")

    # The schedule of the loan and its graph.
    activate(d, d.window)
    d.key("alt+s", "a")
    schedule = check_client_size(d, "Amortization Schedule", scale)
    g.expect("schedule", schedule)
    activate(d, schedule)
    d.key("alt+g")
    graph = check_client_size(d, "Amortization Graph", scale)
    g.expect("graph", graph)
    activate(d, graph)
    d.key("Escape")
    wait_for(lambda: not d.windows("Amortization Graph"), 10, "the graph to close")
    activate(d, schedule)
    d.key("Escape")
    wait_for(lambda: not d.windows("Amortization Schedule"), 10, "the schedule to close")

    # The help window's index, the keyboard in the topic (the search field's caret blinks).
    activate(d, d.window)
    d.key("F1")
    helper = wait_for(lambda: d.windows("Numira Help - Index"), 10, "the help index")[0]
    activate(d, helper)
    d.key("Tab", "Tab")
    g.expect("help", helper)

    d.key("Escape")
    activate(d, d.window)
    d.key("ctrl+q")
    check(not g.failures, "\n  ".join(["windows unlike their golden pictures:"] + g.failures))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--numira", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--scale", type=int, default=1, choices=(1, 2))
    parser.add_argument("--qt", help="the Qt version the program runs on, as MAJOR.MINOR")
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    d = Desktop(os.path.abspath(args.numira), args.artifacts,
                "%dx%dx24" % (1024 * args.scale, 768 * args.scale))
    d.screen_height = 768 * args.scale
    if args.scale != 1:
        d.env["QT_SCALE_FACTOR"] = str(args.scale)
    try:
        every_window(d, args.scale, args.qt)
    except (Failure, subprocess.TimeoutExpired) as e:
        print("FAILED:", e, file=sys.stderr)
        return 1
    finally:
        d.close()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

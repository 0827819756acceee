#!/usr/bin/env python3
"""The calculator on a Wayland desktop: weston's headless backend with XWayland, WAYLAND_DISPLAY
and DISPLAY both set and the toolkit's platform left to the program, as the default desktop of a
distribution gives it. With an X server answering the calculator and the converter are X11
clients (found on DISPLAY), the stack viewer opens beside the main window and a saved placement
comes back at the next start. Without an X display the calculator runs on Wayland and says once
that the compositor places its windows; a platform the user names is taken as it is.

    wayland_e2e.py CASE --numira PATH --conv PATH --artifacts DIR

CASE is "xwayland", "wayland-only" or "chosen". Every wait is bounded; the compositor and every
program started are stopped at the end, whatever happens.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The shared waits and checks of the end-to-end tests.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from numira_e2e import Failure, check, wait_for  # noqa: E402

NOTE = "on Wayland the compositor places the windows"
SOCKET = "numira-wayland-0"
# weston 14 tells frames with an invisible shadow this wide on every side, which its own
# placement leaves out.
WESTON_SHADOW = 32


class Compositor:
    """weston on its headless backend with XWayland, in a runtime directory of its own, an empty
    configuration directory, and the programs started on them."""

    def __init__(self, artifacts):
        self.artifacts = artifacts
        self.home = tempfile.mkdtemp(prefix="numira-wayland-")
        self.config = os.path.join(self.home, "config")
        self.runtime = os.path.join(self.home, "runtime")
        os.makedirs(self.config)
        os.makedirs(self.runtime, mode=0o700)
        self.processes = []
        self.log = os.path.join(self.home, "weston.log")
        check(shutil.which("weston"), "weston is not installed (scripts/install-deps)")
        check(shutil.which("Xwayland"), "Xwayland is not installed (scripts/install-deps)")
        # XWayland listens in the common socket directory, which an X server normally makes
        # itself; weston expects it to be there.
        if not os.path.isdir("/tmp/.X11-unix"):
            os.makedirs("/tmp/.X11-unix", exist_ok=True)
            os.chmod("/tmp/.X11-unix", 0o1777)
        base = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, XDG_CONFIG_HOME=self.config,
                    LC_ALL="C.UTF-8")
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"):
            base.pop(name, None)
        self.weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--xwayland", "--socket=" + SOCKET,
             "--width=1024", "--height=768", "--idle-time=0", "--log=" + self.log],
            env=base, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        display = wait_for(self.x_display, 15, "weston to start XWayland's listening socket")
        # A Wayland session as a desktop sets it up: the toolkit then prefers Wayland.
        self.env = dict(base, WAYLAND_DISPLAY=SOCKET, DISPLAY=display, XDG_SESSION_TYPE="wayland")
        # The first X client starts XWayland; weston's window manager then marks the root.
        wait_for(lambda: "window id" in self.run("xprop", "-root",
                                                 "_NET_SUPPORTING_WM_CHECK").stdout,
                 20, "XWayland and weston's X window manager")

    def x_display(self):
        if self.weston.poll() is not None:
            raise Failure("weston ended with status %s:\n%s" % (self.weston.returncode,
                                                                self.weston_log()))
        match = re.search(r"xserver listening on display (:\d+)", self.weston_log())
        return match and match.group(1)

    def weston_log(self):
        try:
            with open(self.log) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def close(self):
        for p in self.processes:
            if p.poll() is None:
                p.kill()
                p.wait()
        self.weston.terminate()
        try:
            self.weston.wait(5)
        except subprocess.TimeoutExpired:
            self.weston.kill()
            self.weston.wait()
        shutil.rmtree(self.home, ignore_errors=True)

    def run(self, *argv, seconds=10):
        return subprocess.run(list(argv), env=self.env, capture_output=True, text=True,
                              timeout=seconds)

    def start(self, argv, **changes):
        env = dict(self.env)
        for name, value in changes.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        # Standard error goes to a file: a pipe could be held open by whatever the program
        # leaves behind.
        errors = tempfile.NamedTemporaryFile("w+", dir=self.home, delete=False)
        p = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=errors)
        p.errors = lambda: open(errors.name).read()
        self.processes.append(p)
        return p

    def windows(self, title):
        """The visible X windows of exactly this title (xdotool's own match ignores case)."""
        result = self.run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % title)
        return [w for w in result.stdout.split()
                if self.run("xdotool", "getwindowname", w).stdout.rstrip("\n") == title]

    def geometry(self, window):
        """(x, y, width, height) of a window's client area on the root, as xwininfo reports it
        (xdotool's answer is off by the frame of a reparenting window manager)."""
        out = self.run("xwininfo", "-id", window).stdout
        values = [int(re.search(r"%s:\s+(-?\d+)" % k, out).group(1))
                  for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
        return tuple(values)

    def asked_location(self, window):
        """The place the program asked for the window (WM_NORMAL_HINTS' user position)."""
        out = self.run("xprop", "-id", window, "WM_NORMAL_HINTS").stdout
        found = re.search(r"user specified location: (-?\d+), (-?\d+)", out)
        return (int(found.group(1)), int(found.group(2))) if found else None

    def frame_as_told(self, window):
        """(x, y, width, height) of the window with its frame, as the window manager tells the
        program: the client area grown by _NET_FRAME_EXTENTS; where no extents are told, the
        place and size the program asked for (it cannot know the frame)."""
        out = self.run("xprop", "-id", window, "_NET_FRAME_EXTENTS").stdout
        extents = re.search(r"= (\d+), (\d+), (\d+), (\d+)", out)
        if not extents:
            size = re.search(r"user specified size: (\d+) by (\d+)",
                             self.run("xprop", "-id", window, "WM_NORMAL_HINTS").stdout)
            return self.asked_location(window) + (int(size.group(1)), int(size.group(2)))
        left, right, top, bottom = (int(v) for v in extents.groups())
        x, y, width, height = self.geometry(window)
        return (x - left, y - top, width + left + right, height + top + bottom)

    def shadow_left_out(self, window, placed, asked):
        """WESTON_SHADOW when the window manager told the window a frame with weston 14's
        shadow but placed its visible frame at `asked`, else 0. The program saves its place as
        the frame it is told, and restores it by asking for that place: there a saved place is
        the shadow up and left of the one asked, and the window moves so at every start. weston
        ignores a move of a mapped X window and tells no frame before the window maps, so the
        program cannot learn the shadow; the tests tolerate exactly this case."""
        out = self.run("xprop", "-id", window, "_NET_FRAME_EXTENTS").stdout
        extents = re.search(r"= (\d+), (\d+), (\d+), (\d+)", out)
        if not extents:
            return 0
        left, _, top, _ = (int(v) for v in extents.groups())
        left_out = (left - (placed[0] - asked[0]), top - (placed[1] - asked[1]))
        return WESTON_SHADOW if left_out == (WESTON_SHADOW, WESTON_SHADOW) else 0

    def placed(self, window):
        """The geometry once the compositor's window manager has put the window in its frame,
        moved the frame from the origin (late, when the compositor is busy; a frame left there
        for five seconds is one the compositor placed by its own rule) and the place has held
        for a second."""
        root = re.search(r"Root window id: (0x[0-9a-f]+)",
                         self.run("xwininfo", "-tree", "-id", window).stdout).group(1)
        wait_for(lambda: "Parent window id: %s " % root not in
                 self.run("xwininfo", "-tree", "-id", window).stdout, 10, "the window's frame")
        try:
            wait_for(lambda: not self.at_origin(window), 5, "the frame to leave the origin")
        except Failure:
            pass
        seen = [self.geometry(window)]

        def holds():
            time.sleep(0.2)
            seen.append(self.geometry(window))
            return len(seen) > 5 and len(set(seen[-5:])) == 1

        wait_for(holds, 10, "the window to stay in place")
        return seen[-1]

    def at_origin(self, window):
        """True when the window's frame is at the root's origin: weston's window manager leaves
        there a window the compositor placed by its own rule."""
        out = self.run("xwininfo", "-id", window).stdout
        absolute = re.findall(r"Absolute upper-left [XY]:\s+(-?\d+)", out)
        relative = re.findall(r"Relative upper-left [XY]:\s+(-?\d+)", out)
        return absolute == relative

    def ini(self):
        with open(os.path.join(self.config, "numira", "NUMIRA.INI")) as f:
            return f.read()

    def screenshot(self, window, name):
        """One window as the compositor frames it (a rootless X server has no root image)."""
        os.makedirs(self.artifacts, exist_ok=True)
        frame = re.search(r"Parent window id: (0x[0-9a-f]+)",
                          self.run("xwininfo", "-tree", "-id", window).stdout).group(1)
        self.run("import", "-window", frame, os.path.join(self.artifacts, name))


def stop(p, what):
    p.send_signal(signal.SIGTERM)
    check(p.wait(10) == 0, "%s ended with status %s" % (what, p.returncode))
    return p.errors()


def location_text(x, y):
    return "[Location]\nX=%d\nY=%d\nWidth=500\nHeight=400\n" % (x, y)


def save_location(c, x, y):
    state = os.path.join(c.config, "numira")
    os.makedirs(state, exist_ok=True)
    location = location_text(x, y)
    with open(os.path.join(state, "NUMIRA.INI"), "w") as f:
        f.write(location)
    return location


def start_main(c, numira, viewer=False):
    """Starts the calculator and answers (process, main window, its geometry), with the stack
    viewer opened from the Show menu when asked (and its geometry too). weston's window manager
    places a window by its own rule when it reads the window's properties in an order the
    program does not control (a viewer's owner, named just after it shows, first of all); such
    a start is made again, up to three times."""
    for attempt in range(4):
        p = c.start([numira])
        main = wait_for(lambda: c.windows("Numira"), 15, "the main window on the X display")[0]
        placed = c.placed(main)
        windows = [main]
        if viewer:
            c.run("xdotool", "key", "--delay", "100", "alt+s", "s")
            windows.append(wait_for(lambda: c.windows("Stack"), 10, "the stack viewer")[0])
            placed = (c.placed(main), c.placed(windows[1]))
            c.screenshot(main, "xwayland-main.png")
            c.screenshot(windows[1], "xwayland-stack-viewer.png")
        if attempt == 3 or not any(c.at_origin(w) for w in windows):
            return p, main, placed
        stop(p, "numira")


def placed_at(c, numira, x, y):
    """Starts the calculator with a saved placement at (x, y), and answers how far from it the
    compositor shows the window's client area: the frame it puts around the window."""
    save_location(c, x, y)
    p, main, place = start_main(c, numira)
    # The saved size is the window's with its frame as told (none where none is told).
    told = c.frame_as_told(main)
    check(told[2:] == (500, 400), "the main window's frame is %r, not 500 x 400" % (told,))
    shadow = c.shadow_left_out(main, place, (x, y))
    stop(p, "numira")
    location = location_text(x - shadow, y - shadow)
    check(location in c.ini(), "the saved placement %r is now %r" % (location, c.ini()))
    return place[0] - x, place[1] - y


def xwayland(c, numira, conv):
    save_location(c, 37, 53)
    # The stack viewer from the Show menu asks for the place at the main window's right edge,
    # as the window manager tells that window's frame. Where it then shows is the compositor's
    # rule: weston 14 tells frames with their invisible 32-pixel shadow but places a window's
    # visible frame at the place asked, so there the viewer lands 32 pixels right of and above
    # the edge, as any program that keeps to the window manager's word would.
    p, main, (placed, place) = start_main(c, numira, viewer=True)
    viewer = c.windows("Stack")[0]
    frame = c.frame_as_told(main)
    asked = c.asked_location(viewer)
    check(asked == (frame[0] + frame[2], frame[1]),
          "the viewer asked for %r, not the right edge of the main window's frame %r"
          % (asked, frame))
    if "=" not in c.run("xprop", "-id", main, "_NET_FRAME_EXTENTS").stdout:
        # A window manager that tells no frame (weston 10) frames both windows alike: the
        # viewer's client area is then beside the main window's.
        check(place[:2] == (placed[0] + placed[2], placed[1]),
              "the viewer is at %r, not beside the main window at %r" % (place, placed))
    # The converter chooses its display as the calculator does.
    q = c.start([conv])
    wait_for(lambda: c.windows("Numira Conversion Calculator"), 15,
             "the converter on the X display")
    q.terminate()
    q.wait(10)
    shadow = c.shadow_left_out(main, placed, (37, 53))
    errors = stop(p, "numira")
    check(NOTE not in errors, "an X11 client said: %r" % errors)
    check(location_text(37 - shadow, 53 - shadow) in c.ini(),
          "the saved placement is now %r" % c.ini())
    # At the next start the placement saved at the end is restored: the same place to the
    # pixel (but for weston 14's shadow), and another saved place moves the window by just as
    # much, where a compositor placing the window by its own rule would put it anywhere.
    p, main, again = start_main(c, numira)
    expected = (placed[0] - shadow, placed[1] - shadow) + placed[2:]
    check(again == expected, "after the restart the main window is at %r, not %r"
          % (again, expected))
    stop(p, "numira")
    frame = (placed[0] - 37, placed[1] - 53)
    check(0 <= frame[0] <= 64 and 0 <= frame[1] <= 96,
          "the window is %r from its saved place" % (frame,))
    moved = placed_at(c, numira, 301, 207)
    check(moved == frame, "saved at (301, 207) the window is %r from it, not %r" % (moved, frame))


def wayland_only(c, numira, conv):
    # The X display gone, the compositor still there: a Wayland client that says so once.
    p = c.start([numira], DISPLAY=None)
    time.sleep(3)
    check(p.poll() is None, "numira ended with status %s" % p.returncode)
    errors = stop(p, "numira")
    check(errors.count(NOTE) == 1, "standard error was %r" % errors)
    check(os.path.exists(os.path.join(c.config, "numira", "NUMIRA.FIN")), "no state saved")
    # With neither display there is nothing to open, and the error says so.
    p = c.start([numira], DISPLAY=None, WAYLAND_DISPLAY=None)
    check(p.wait(10) == 1 and "no display to open" in p.errors(),
          "numira without a display ended with status %s" % p.returncode)
    q = c.start([conv], DISPLAY=None, WAYLAND_DISPLAY="no-such-compositor")
    check(q.wait(10) == 1 and "no display to open" in q.errors(),
          "numira-conv without a display ended with status %s" % q.returncode)


def chosen(c, numira, conv):
    # The user's platform holds though an X server answers: no window appears on DISPLAY.
    p = c.start([numira], QT_QPA_PLATFORM="wayland")
    time.sleep(4)
    check(p.poll() is None, "numira ended with status %s" % p.returncode)
    check(not c.windows("Numira"), "numira is an X11 client though Wayland was chosen")
    errors = stop(p, "numira")
    check(NOTE not in errors, "standard error was %r" % errors)


CASES = {"xwayland": xwayland, "wayland-only": wayland_only, "chosen": chosen}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--numira", required=True)
    parser.add_argument("--conv", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    c = None
    try:
        c = Compositor(args.artifacts)
        CASES[args.case](c, os.path.abspath(args.numira), os.path.abspath(args.conv))
    except (Failure, subprocess.TimeoutExpired) as e:
        if c:
            for p in c.processes:
                sys.stderr.write(p.errors())
        print("FAILED:", e, file=sys.stderr)
        return 1
    finally:
        if c:
            c.close()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

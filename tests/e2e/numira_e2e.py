#!/usr/bin/env python3
"""The calculator as a user meets it, on an X server of its own (Xvfb on a free display): keys
typed with xdotool, a key clicked at its place on the face, x copied with Ctrl+C and read with
xclip, a number pasted from xclip, the window closed by its Off key, the state and settings files
checked, the state found again at the next start, a second copy activating the first, a data file
named on the command line, the option Always on Top kept from the settings; the help window
opened by F1, by context-help mode and by F1 in an open menu; the state saved when the program is
ended by a signal or loses its display, and the placement kept exactly over five restarts. Every
case runs under a window manager (openbox), as on a user's desktop: the dialogs' client areas are
checked against their template sizes with the frame around them, the splash has no frame, and
the boxes of a bad data file at start open above the splash. Screenshots of the face and of the help window are kept under the build directory.

    numira_e2e.py CASE --numira PATH --artifacts DIR

CASE is "session", "command-line", "desktop" (the conventions of a Linux desktop: a
comma-decimal locale, Ctrl+Q, --help and --version, where the file dialogs start, a file handed
to the running copy), "hidpi" (a scale factor of 2), "viewers", "editors", "splash-about",
"converter", "converter-locales" (the converter's Copy and the calculator's Paste in a comma
and a point locale), "screen-reader" (the face through the accessibility bus, read with pyatspi),
"help", "schedule", "start-up-boxes" (the boxes of a bad data file above the splash),
"ended-from-outside" or "placement". Every wait is bounded; the X server and every program
started are stopped at the end, whatever happens.
"""
import argparse
import ctypes
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

# The X server of a test of its own, shared by the tests and the benchmark.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xvfb import start_xvfb, stop_xvfb  # noqa: E402

# Places on a face of 640 x 480 with the window manager's frame (the first start on a 1024 x 768
# screen), relative to the client window: the centres of the 7, 5 and Off keys.
SEVEN_KEY = (412, 136)
FIVE_KEY = (474, 226)
OFF_KEY = (40, 405)
FILE_MENU = (20, 8)
# The search field of the help window at its narrowest, relative to that window.
SEARCH_FIELD = (256, 21)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise Failure("timed out waiting for " + what)


class Desktop:
    """An Xvfb server on a free display, an empty configuration directory, and the programs
    started on them."""

    def __init__(self, numira, artifacts, screen="1024x768x24"):
        self.numira = numira
        self.artifacts = artifacts
        self.home = tempfile.mkdtemp(prefix="numira-e2e-")
        self.config = os.path.join(self.home, "config")
        os.makedirs(self.config)
        self.processes = []
        self.xvfb, display = start_xvfb(screen)
        check(display, "Xvfb did not start")
        runtime = os.path.join(self.home, "runtime")
        os.makedirs(runtime, mode=0o700)
        # The C locale's separators (the defaults): the typed and pasted numbers mean the same
        # whatever locale the tests run in.
        self.env = dict(os.environ, DISPLAY=":" + display,
                        XDG_CONFIG_HOME=self.config, XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8")
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        # The window manager of a user's desktop, which frames and places the windows.
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        wait_for(lambda: self.run("xprop", "-root",
                                  "_NET_SUPPORTING_WM_CHECK").stdout.count("window id"),
                 10, "the window manager")

    def close(self):
        for p in self.processes:
            if p.poll() is None:
                p.kill()
                p.wait()
        self.wm.kill()
        self.wm.wait()
        stop_xvfb(self.xvfb)
        shutil.rmtree(self.home, ignore_errors=True)

    def run(self, *argv, input_text=None, seconds=10):
        return subprocess.run(list(argv), env=self.env, input=input_text, capture_output=True,
                              text=True, timeout=seconds)

    def start(self, *argv):
        p = subprocess.Popen(list(argv), env=self.env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
        self.processes.append(p)
        return p

    def windows(self, title):
        """The visible windows of exactly this title (xdotool's own match ignores case)."""
        result = self.run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % title)
        return [w for w in result.stdout.split()
                if self.run("xdotool", "getwindowname", w).stdout.rstrip("\n") == title]

    # --- The calculator ---------------------------------------------------------------------

    def start_numira(self, *args):
        p = self.start(self.numira, *args)
        window = wait_for(lambda: self.windows("Numira"), 15, "the main window")[0]
        self.window = window
        self.focus()
        return p

    def icon_sizes(self, window):
        """The sizes of the icons the window offers the desktop (_NET_WM_ICON)."""
        text = self.run("xprop", "-id", window, "_NET_WM_ICON").stdout
        return re.findall(r"Icon \((\d+ x \d+)\)", text)

    def focus(self):
        self.run("xdotool", "windowfocus", "--sync", self.window)

    def type(self, text):
        self.run("xdotool", "type", "--delay", "60", "--", text)

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "60", *keys)

    def click(self, place):
        self.run("xdotool", "mousemove", "--window", self.window, str(place[0]), str(place[1]),
                 "click", "1")

    def clipboard(self):
        result = self.run("xclip", "-o", "-selection", "clipboard", seconds=5)
        return result.stdout if result.returncode == 0 else None

    def copied_x(self, expected):
        """Ctrl+C, then the clipboard as xclip reads it, once it shows `expected`. Ctrl+C is
        pressed again every second: a window that has just got its input back from a dialog may
        not have taken the first."""
        self.key("ctrl+c")
        seen = []

        def matches():
            text = self.clipboard()
            seen.append(text)
            if text != expected and len(seen) % 10 == 0:
                self.key("ctrl+c")
            return text == expected

        try:
            wait_for(matches, 5, "x on the clipboard")
        except Failure:
            raise Failure("clipboard holds %r, not %r" % (seen[-1], expected))

    def paste(self, text):
        server = subprocess.Popen(["xclip", "-i", "-selection", "clipboard"], env=self.env,
                                  stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        self.processes.append(server)
        server.stdin.write(text.encode())
        server.stdin.close()
        wait_for(lambda: self.clipboard() == text, 5, "xclip to own the clipboard")
        self.key("ctrl+v")

    def close_by_off_key(self, p):
        self.click(OFF_KEY)
        check(p.wait(10) == 0, "numira ended with status %s" % p.returncode)

    def screenshot(self, name):
        os.makedirs(self.artifacts, exist_ok=True)
        path = os.path.join(self.artifacts, name)
        self.run("import", "-window", "root", path)
        check(os.path.getsize(path) > 1000, "no screenshot")
        return path

    def file(self, name):
        with open(os.path.join(self.config, "numira", name)) as f:
            return f.read()


class Replacements:
    """The files renamed into a directory (each an atomic replacement) while the block runs, as
    inotify reports them."""

    def __init__(self, directory):
        self.directory = directory

    def __enter__(self):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        check(self.fd >= 0, "no inotify")
        # Both halves of a rename, so that no two events in a row are alike: the kernel merges
        # those.
        IN_MOVED_FROM, IN_MOVED_TO = 0x40, 0x80
        mask = IN_MOVED_FROM | IN_MOVED_TO
        check(self.libc.inotify_add_watch(self.fd, self.directory.encode(), mask) >= 0,
              "cannot watch " + self.directory)
        return self

    def count(self, name):
        names = []
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                break
            at = 0
            while at < len(data):
                _, mask, _, length = struct.unpack_from("iIII", data, at)
                if mask & 0x80:
                    names.append(data[at + 16:at + 16 + length].rstrip(b"\0").decode())
                at += 16 + length
        self.seen = getattr(self, "seen", []) + names
        return self.seen.count(name)

    def __exit__(self, *exc):
        os.close(self.fd)


def data_file(path, x):
    """A data file of the program with every value 0 but x."""
    lines = ["Data file for: numira ", "20"] + ["0"] * 20 + ["21"] + ["0"] * 21 + ["100"]
    lines += ["0"] * 100 + ["0", x, "0", "0", "0"] + ["0"] * 5 + ["2", "0"]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def session(d):
    # A first start: typed keys, a financial solve, a click, copy and paste.
    p = d.start_numira()
    d.type("12")
    d.key("Return")
    d.type("3+")
    d.copied_x("15")
    d.type("10n5i1000pm")
    d.copied_x("-129.504574965457")
    d.click(SEVEN_KEY)
    d.copied_x("7")
    d.paste("$2.50 ")
    d.type("+")
    d.copied_x("9.5")
    d.screenshot("numira-face.png")
    d.close_by_off_key(p)

    ini = d.file("NUMIRA.INI")
    check("[Location]\nX=16\nY=16\nWidth=640\nHeight=480\n" in ini, "placement: " + ini)
    check("[Options]\nAlwaysOnTop=0\nKeyClicks=0\nUseAsWinCalc=0\n" in ini, "options: " + ini)
    state = d.file("NUMIRA.FIN").split("\n")
    check(len(state) == 158 and state[-1] == "", "the state file has %d lines" % len(state))
    check(state[146:148] == ["9.5", "-129.504574965457"], "x and y: %r" % state[146:148])
    check(state[150:152] == ["10", "0.05"], "n and i: %r" % state[150:152])

    # The next start finds the state; a second copy only activates the first.
    p = d.start_numira()
    d.copied_x("9.5")
    second = d.run(d.numira, seconds=15)
    check(second.returncode == 0, "the second copy ended with %d" % second.returncode)
    check(p.poll() is None, "the first copy ended")
    check(len(d.windows("Numira")) == 1, "more than one main window")
    d.focus()
    d.copied_x("9.5")
    d.close_by_off_key(p)

    # A data file named on the command line wins over the state file; its path may be far longer
    # than 262 characters, up to the system's 4095 bytes (beyond them: command-line).
    folder = os.path.join(d.home, "d" * 150, "e" * 150)
    os.makedirs(folder)
    path = os.path.join(folder, "loan.FIN")
    check(len(path) > 310, "the path is only %d characters" % len(path))
    data_file(path, "123.25")
    p = d.start_numira(path)
    d.copied_x("123.25")
    d.close_by_off_key(p)
    check(d.file("NUMIRA.FIN").split("\n")[146] == "123.25", "the loaded x was not kept")


def command_line(d):
    # A path longer than the platform allows ends the program silently.
    result = d.run(d.numira, "x" * 4096, seconds=15)
    check(result.returncode == 0, "a long command line ended with %d" % result.returncode)
    check(not d.windows("Numira"), "a window was shown")

    # A file of another program is reported before the window is shown; the state file's
    # values stay. The window is kept on top, as the settings say.
    state = os.path.join(d.config, "numira")
    os.makedirs(state, exist_ok=True)
    data_file(os.path.join(state, "NUMIRA.FIN"), "4")
    with open(os.path.join(state, "NUMIRA.INI"), "w") as f:
        f.write("[Options]\nAlwaysOnTop=1\n")
    foreign = os.path.join(d.home, "foreign.FIN")
    with open(foreign, "w") as f:
        f.write("Data file for: otherprog \n20\n")
    p = d.start(d.numira, foreign)
    box = wait_for(lambda: d.windows("NUMIRA"), 15, "the message box")[0]
    check(not d.windows("Numira"), "the main window came before the box")
    d.run("xdotool", "windowfocus", "--sync", box)
    d.key("Return")
    d.window = wait_for(lambda: d.windows("Numira"), 15, "the main window")[0]
    d.focus()
    d.copied_x("4")
    # Without a window manager the state property is written after the window maps; the
    # toolkit makes the window anew for it, so it is looked up again (the splash's time on the
    # screen lets the test find the window before it is put on top).
    wait_for(lambda: any("_NET_WM_STATE_ABOVE"
                         in d.run("xprop", "-id", w, "_NET_WM_STATE").stdout
                         for w in d.windows("Numira")), 15,
             "the window to be kept on top")
    d.window = d.windows("Numira")[0]
    d.close_by_off_key(p)
    check("AlwaysOnTop=1" in d.file("NUMIRA.INI"), "the option was not kept")

    # No display: one line that names the console, status 1.
    # The same when DISPLAY names a server that does not answer.
    env = {k: v for k, v in d.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    for extra in ({}, {"DISPLAY": ":4321"}):
        result = subprocess.run([d.numira], env={**env, **extra}, capture_output=True, text=True,
                                timeout=10)
        check(result.returncode == 1,
              "with %r numira ended with %d" % (extra, result.returncode))
        check("numira-keys" in result.stderr and result.stderr.count("\n") == 1,
              "with %r it said %r" % (extra, result.stderr))


def desktop(d):
    # --help and --version answer on the terminal, even without a display, and show no window.
    no_display = {k: v for k, v in d.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    for option, start in (("--help", "usage: numira"), ("--version", "numira ")):
        for env in (d.env, no_display):
            result = subprocess.run([d.numira, option], env=env, capture_output=True, text=True,
                                    timeout=10)
            check(result.returncode == 0 and result.stdout.startswith(start),
                  "%s said %r, status %d" % (option, result.stdout, result.returncode))
    check(not d.windows("Numira"), "--help showed a window")

    # A comma-decimal locale: "," and the keypad's decimal key key the point, Copy writes the
    # decimal comma, and what it copied pastes back as the same number.
    settings = os.path.join(d.config, "numira")
    os.makedirs(settings)
    with open(os.path.join(settings, "win.ini"), "w") as f:
        f.write("[intl]\nsThousand=.\nsDecimal=,\n")
    documents = os.path.join(d.home, "Documents")
    os.makedirs(documents)
    with open(os.path.join(d.config, "user-dirs.dirs"), "w") as f:
        f.write('XDG_DOCUMENTS_DIR="%s"\n' % documents)
    data_file(os.path.join(documents, "loan.FIN"), "123.25")

    p = d.start_numira()
    check(len(d.icon_sizes(d.window)) >= 4, "the window's icons: %r" % d.icon_sizes(d.window))
    d.type("1234,5")
    d.key("Return")
    d.copied_x("1234,5")
    d.type("2")
    d.key("KP_Decimal")
    d.type("5+")
    d.copied_x("1237")
    d.paste("1.234,5")
    d.type("+")
    d.copied_x("2471,5")
    d.key("ctrl+v")  # the copy pasted back: the same number, not ten times larger
    d.type("-")
    d.copied_x("0")

    # The Open dialog starts in the documents directory: a bare name is found there.
    d.key("alt+f", "o")
    dialog = wait_for(lambda: d.windows("Open"), 15, "the Open dialog")[0]
    check(len(d.icon_sizes(dialog)) >= 4, "the dialog's icons: %r" % d.icon_sizes(dialog))
    d.run("xdotool", "windowfocus", "--sync", dialog)
    d.type("loan.FIN")
    d.screenshot("numira-open-dialog.png")
    d.key("Return")
    wait_for(lambda: not d.windows("Open"), 10, "the Open dialog to close")
    d.focus()
    d.copied_x("123,25")
    d.screenshot("numira-comma-decimal.png")

    # A data file named to a second copy, relative to its own directory, is opened by the first.
    data_file(os.path.join(documents, "other.FIN"), "77.5")
    second = subprocess.run([d.numira, "other.FIN"], env=d.env, cwd=documents,
                            capture_output=True, text=True, timeout=15)
    check(second.returncode == 0, "the second copy ended with %d" % second.returncode)
    check(p.poll() is None and len(d.windows("Numira")) == 1, "not the one first copy")
    d.focus()
    d.copied_x("77,5")

    # Ctrl+Q closes the window as Exit does: the state is saved, the status is 0.
    d.key("ctrl+q")
    check(p.wait(10) == 0, "numira ended with status %s" % p.returncode)
    check(d.file("NUMIRA.FIN").split("\n")[146] == "77.5", "the state was not saved")
    check("DataDirectory=%s\n" % documents in d.file("NUMIRA.INI"),
          "the directory was not kept: " + d.file("NUMIRA.INI"))


def hidpi(d):
    # A scale factor of 2: the face keeps its logical layout at twice the pixels (the screen of
    # 1600 x 1200 is 800 x 600 to the program, ten sixteenths of which is 500 wide), and the
    # screenshot shows its text and lines drawn at the screen's resolution.
    d.env["QT_SCALE_FACTOR"] = "2"
    p = d.start_numira()
    wait_for(lambda: frame_extents(d, d.window)[2] > 0, 10, "the main window's frame")
    # The frame's sides of one pixel are half a unit each, which the program sees as a whole one.
    width = outer_geometry(d, d.window)[2]
    check(998 <= width <= 1000, "the window is %d pixels wide with its frame %r"
          % (width, frame_extents(d, d.window)))
    d.type("1234.5")
    d.copied_x("1234.5")
    d.screenshot("numira-scale-2.png")
    # A dialog's client area is its template's size at twice the pixels.
    d.key("alt+h", "a")
    about = check_client_size(d, "About...", 2)
    d.run("xdotool", "windowfocus", "--sync", about)
    d.key("Return")
    wait_for(lambda: not d.windows("About..."), 10, "the About box to close")
    d.focus()
    d.key("ctrl+q")
    check(p.wait(10) == 0, "numira ended with status %s" % p.returncode)


def ended_from_outside(d):
    # A termination signal is a close: the normal shut-down runs and saves, status 0.
    for number, name in ((4321, "SIGTERM"), (876, "SIGHUP"), (55, "SIGINT")):
        p = d.start_numira()
        d.type(str(number))
        d.copied_x(str(number))
        p.send_signal(getattr(signal, name))
        check(p.wait(10) == 0, "after %s numira ended with %s" % (name, p.returncode))
        x = d.file("NUMIRA.FIN").split("\n")[146]
        check(x == str(number), "after %s the state file holds x = %r" % (name, x))
        check("[Fonts]" in d.file("NUMIRA.INI"), "after %s the settings were not written" % name)

    # The same from a box at start-up, before the main window exists: a pipe named on the
    # command line is reported ("... is not a regular file"), and the signal ends the program
    # with the state and the settings written all the same.
    pipe = os.path.join(d.config, "pipe.FIN")
    os.mkfifo(pipe)
    for name in ("NUMIRA.FIN", "NUMIRA.INI"):
        os.remove(os.path.join(d.config, "numira", name))
    p = d.start(d.numira, pipe)
    wait_for(lambda: d.windows("NUMIRA"), 15, "the start-up box")
    p.send_signal(signal.SIGTERM)
    try:
        status = p.wait(10)
    except subprocess.TimeoutExpired:
        status = "still running"
    check(status == 0, "after SIGTERM in the start-up box numira ended with %s" % status)
    check(d.file("NUMIRA.FIN").count("\n") == 157, "the state was not saved")
    check("[Fonts]" in d.file("NUMIRA.INI"), "the settings were not written")
    os.remove(pipe)

    # The X server going away: the state file is written before the program ends.
    p = d.start_numira()
    d.type("909")
    d.copied_x("909")
    d.xvfb.kill()
    d.xvfb.wait(5)
    p.wait(10)
    x = d.file("NUMIRA.FIN").split("\n")[146]
    check(x == "909", "after the display went away the state file holds x = %r" % x)


def placement(d):
    # The window manager puts a frame around the window: five restarts end where the first one
    # began, because the place saved and the place restored are the same rectangle.
    state = os.path.join(d.config, "numira")
    os.makedirs(state, exist_ok=True)
    location = "[Location]\nX=101\nY=100\nWidth=500\nHeight=400\n"
    with open(os.path.join(state, "NUMIRA.INI"), "w") as f:
        f.write(location)
    for run in range(5):
        p = d.start_numira()
        p.send_signal(signal.SIGTERM)
        check(p.wait(10) == 0, "numira ended with status %s" % p.returncode)
        ini = d.file("NUMIRA.INI")
        check(location in ini, "after start %d the placement is %r" % (run + 1, ini))


def window_geometry(d, window):
    """(x, y, width, height) of a window's client area, as xdotool reports it."""
    out = d.run("xdotool", "getwindowgeometry", "--shell", window).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def frame_extents(d, window):
    """The window manager's frame (left, right, top, bottom); zeros for none."""
    out = d.run("xprop", "-id", window, "_NET_FRAME_EXTENTS").stdout
    found = re.search(r"=\s*(\d+), (\d+), (\d+), (\d+)", out)
    return tuple(int(v) for v in found.groups()) if found else (0, 0, 0, 0)


def outer_geometry(d, window):
    """(x, y, width, height) of a window with the window manager's frame."""
    x, y, width, height = window_geometry(d, window)
    left, right, top, bottom = frame_extents(d, window)
    return (x - left, y - top, width + left + right, height + top + bottom)


# The client areas of the dialogs: each template's size in dialog units, in pixels at a scale
# factor of 1, as measured without a window manager.
CLIENT_SIZES = {"Stack": (252, 136), "Financial Registers": (319, 136),
                "Statistics Registers": (303, 136), "Edit Registers...": (464, 289),
                "Edit Cash Flows": (558, 425), "About...": (405, 220),
                "Amortization Schedule": (686, 418), "Amortization Graph": (585, 346)}


def check_client_size(d, title, scale=1):
    """Waits for the dialog titled `title`, framed by the window manager, and checks that its
    client area is the template's size; answers the window."""
    window = wait_for(lambda: d.windows(title), 10, title)[0]
    wait_for(lambda: frame_extents(d, window)[2] > 0, 10, "the frame of " + title)
    expected = tuple(v * scale for v in CLIENT_SIZES[title])
    try:
        wait_for(lambda: window_geometry(d, window)[2:] == expected, 5, "the size of " + title)
    except Failure:
        raise Failure("%s is %r inside, not %r" % (title, window_geometry(d, window)[2:],
                                                   expected))
    return window


def crop_differs(before, after, box):
    """True when the two screenshots differ inside box (x, y, width, height)."""
    geometry = "%dx%d+%d+%d" % (box[2], box[3], box[0], box[1])
    result = subprocess.run(["compare", "-metric", "AE", "-extract", geometry, before, after,
                             "null:"], capture_output=True, text=True, timeout=20)
    return float(result.stderr.split()[0]) > 0


def viewers(d):
    # The stack viewer from the menu by keyboard: it opens at the main window's right and leaves
    # the keyboard with the calculator, so Enter is the calculator's ENTER.
    p = d.start_numira()
    d.key("alt+s", "s")
    viewer = check_client_size(d, "Stack")
    main = outer_geometry(d, d.window)
    beside = outer_geometry(d, viewer)
    check(beside[0] == main[0] + main[2] and beside[1] == main[1],
          "the viewer is at %r beside the main window at %r" % (beside, main))
    place = window_geometry(d, viewer)
    time.sleep(0.3)
    before = d.screenshot("stack-viewer-before.png")
    d.type("5")
    d.key("Return")
    d.type("7")
    d.copied_x("7")
    time.sleep(0.3)
    after = d.screenshot("stack-viewer.png")
    # The rows Y and X: the lower half of the viewer, above its button.
    rows = (place[0], place[1] + place[3] * 5 // 10, place[2], place[3] * 3 // 10)
    check(crop_differs(before, after, rows), "the viewer's x and y did not change")
    check(d.windows("Stack"), "the stack viewer closed")
    d.key("alt+s", "f")
    check_client_size(d, "Financial Registers")
    d.focus()
    d.key("alt+s", "t")
    check_client_size(d, "Statistics Registers")
    time.sleep(0.3)
    d.screenshot("register-viewers.png")
    # The menu entry again closes the viewer.
    d.key("alt+s", "s")
    wait_for(lambda: not d.windows("Stack"), 10, "the stack viewer to close")
    d.close_by_off_key(p)


def editors(d):
    p = d.start_numira()
    # The storage registers: 42 into register 0, OK by Enter, then RCL 0.
    d.key("alt+e", "s")
    editor = check_client_size(d, "Edit Registers...")
    d.run("xdotool", "windowfocus", "--sync", editor)
    d.type("42")
    time.sleep(0.2)
    d.screenshot("register-editor.png")
    d.key("Return")
    wait_for(lambda: not d.windows("Edit Registers..."), 10, "the register editor to close")
    d.focus()
    d.type("r0")
    d.copied_x("42")

    # The cash flows: -1000, 500, 600 with k = 2 at 10 %, Calculate, Copy.
    d.key("alt+e", "f")
    editor = check_client_size(d, "Edit Cash Flows")
    d.run("xdotool", "windowfocus", "--sync", editor)
    d.type("-1000")
    d.key("Tab", "Tab")       # the count of flow 0, then flow 1
    d.type("500")
    d.key("Tab", "Tab")       # the count of flow 1, then (rows 2.. disabled) the last flow
    d.type("2")
    d.key("Tab")              # the discount rate; leaving the last flow enables row 2
    d.type("10")
    d.key("shift+Tab", "shift+Tab", "shift+Tab")  # back through the last flow, count 2, flow 2
    d.type("600")
    d.key("Tab", "Tab", "Tab", "Tab", "Tab", "Tab")  # count 2, k, rate, OK, Cancel, Clear All
    d.key("Tab", "Return")    # Calculate
    d.key("Tab", "Return")    # Copy
    expected = "Period\tCash Flow\r\n0\t-1000\r\n1\t500\r\n2\t600\r\n"
    seen = []

    def copied():
        text = d.clipboard()
        seen.append(text)
        return text is not None and text.replace("\r\n", "\n") == expected.replace("\r\n", "\n")

    try:
        wait_for(copied, 5, "the flows on the clipboard")
    except Failure:
        raise Failure("clipboard holds %r" % seen[-1])
    time.sleep(0.3)
    d.screenshot("cash-flow-editor.png")
    d.key("Escape")
    wait_for(lambda: not d.windows("Edit Cash Flows"), 10, "the cash-flow editor to close")
    d.focus()
    d.close_by_off_key(p)



# The menu bar's titles, relative to the main window.
OPTIONS_MENU = (153, 9)
HELP_MENU = (205, 9)


def visible_titles(d):
    """The names of the visible windows, from one listing of them all: xdotool's search by the
    name misses the splash, whose name comes from the program's."""
    listed = d.run("xdotool", "search", "--onlyvisible", "--name", ".*").stdout.split()
    return [(w, d.run("xdotool", "getwindowname", w).stdout.rstrip("\n")) for w in listed]


def visible_named(d, title):
    """The visible windows named exactly `title`."""
    return [w for w, name in visible_titles(d) if name == title]


def splash_about(d):
    # The splash (the X window named after the program) is mapped before the main window, shown
    # over it, and gone within 4 s; About opens from the Help menu and closes with Enter.
    p = d.start(d.numira)
    first = {}
    deadline = time.monotonic() + 15
    # Both are looked for in one listing at a time: looked for one after the other, the splash
    # could be missed in a listing taken just before it showed, and the main window found in
    # the next one, as it shows a moment later.
    while "Numira" not in first and time.monotonic() < deadline:
        seen = time.monotonic()
        names = {name for _, name in visible_titles(d)}
        for title in ("numira", "Numira"):
            if title not in first and title in names:
                first[title] = seen
        time.sleep(0.02)
    check("numira" in first, "no splash window appeared")
    check("Numira" in first, "no main window appeared")
    check(first["numira"] <= first["Numira"], "the main window appeared before the splash")
    # No frame from the window manager: a splash screen, bordered by its own black line, centred,
    # with the whole template inside.
    splash = visible_named(d, "numira")
    check(splash, "the splash closed at once")
    check(frame_extents(d, splash[0]) == (0, 0, 0, 0),
          "the splash has a frame %r" % (frame_extents(d, splash[0]),))
    kind = d.run("xprop", "-id", splash[0], "_NET_WM_WINDOW_TYPE").stdout
    check("_NET_WM_WINDOW_TYPE_SPLASH" in kind, "the splash is of the type " + kind)
    x, y, width, height = window_geometry(d, splash[0])
    check((width, height) == (308, 192), "the splash is %dx%d" % (width, height))
    check((x, y) == ((1024 - width) // 2, (768 - height) // 2), "the splash is at %d,%d" % (x, y))
    time.sleep(0.3)
    if visible_named(d, "numira"):
        shot = d.screenshot("splash.png")
        for edge in ((x, y + height - 1, width, 1), (x + width - 1, y, 1, height)):
            check(colours_in(shot, edge) == {"0,0,0"}, "the splash's border at %r" % (edge,))
    wait_for(lambda: not visible_named(d, "numira"), 4 - (time.monotonic() - first["numira"]),
             "the splash to close within 4 s")
    d.window = d.windows("Numira")[0]
    d.focus()
    d.click(HELP_MENU)
    time.sleep(0.3)
    d.key("a")
    check_client_size(d, "About...")
    time.sleep(0.5)
    d.screenshot("about.png")
    d.key("Return")
    wait_for(lambda: not d.windows("About..."), 10, "the About box to close")
    d.close_by_off_key(p)


def intersect(a, b):
    """The overlap of two rectangles (x, y, width, height), or None."""
    x, y = max(a[0], b[0]), max(a[1], b[1])
    right, bottom = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    return (x, y, right - x, bottom - y) if right > x and bottom > y else None


def screen_rect(d, window):
    """(x, y, width, height) of a window with the window manager's frame, on the screen, as the
    X server reports it (xdotool counts a frame's offset twice)."""
    out = d.run("xwininfo", "-id", window).stdout
    value = lambda name: int(re.search(name + r":\s+(-?\d+)", out).group(1))
    left, right, top, bottom = frame_extents(d, window)
    return (value("Absolute upper-left X") - left, value("Absolute upper-left Y") - top,
            value("Width") + left + right, value("Height") + top + bottom)


def start_up_boxes(d):
    # A box shown while the splash is up (a file of no data, a damaged state file, a pipe named)
    # opens above the splash: stacked over it, and its text and button are what the screen shows
    # where the two overlap, as it does once the splash is moved aside. The splash still keeps
    # only its 2.5 s from its last paint: long past, it closes with the box.
    state = os.path.join(d.config, "numira")
    os.makedirs(state, exist_ok=True)
    text = os.path.join(d.home, "x.txt")
    with open(text, "w") as f:
        f.write("hello\n")
    damaged = "Data file for: numira \n20\n0\n0\n"
    pipe = os.path.join(d.home, "pipe.FIN")
    os.mkfifo(pipe)
    # "... is not a NUMIRA data file", "... has been corrupted", "... is not a regular file".
    for name, args, fin in (("not-data", [text], None), ("damaged", [], damaged),
                            ("pipe", [pipe], None)):
        if fin is None:
            if os.path.exists(os.path.join(state, "NUMIRA.FIN")):
                os.remove(os.path.join(state, "NUMIRA.FIN"))
        else:
            with open(os.path.join(state, "NUMIRA.FIN"), "w") as f:
                f.write(fin)
        p = d.start(d.numira, *args)
        box = wait_for(lambda: d.windows("NUMIRA"), 15, "the box of " + name)[0]
        splash = wait_for(lambda: visible_named(d, "numira"), 5, "the splash of " + name)[0]
        started = time.monotonic()
        time.sleep(0.5)
        ids = [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", d.run(
            "xprop", "-root", "_NET_CLIENT_LIST_STACKING").stdout)]
        check(int(box) in ids and int(splash) in ids, "%s: not both stacked: %r" % (name, ids))
        check(ids.index(int(box)) > ids.index(int(splash)),
              "%s: the box is under the splash" % name)
        area = screen_rect(d, box)
        overlap = intersect(area, screen_rect(d, splash))
        check(overlap, "%s: the box and the splash do not overlap" % name)
        before = d.screenshot("start-up-box-%s.png" % name)
        d.run("xdotool", "windowmove", splash, "0", "0")
        wait_for(lambda: not intersect(area, screen_rect(d, splash)), 5,
                 "the splash to move aside")
        time.sleep(0.3)
        after = d.screenshot("start-up-box-%s-alone.png" % name)
        check(not crop_differs(before, after, area), "%s: the splash covered the box" % name)
        time.sleep(max(0, 3 - (time.monotonic() - started)))
        d.run("xdotool", "windowfocus", "--sync", box)
        d.key("Return")
        closed = time.monotonic()
        wait_for(lambda: not d.windows("NUMIRA"), 5, "%s: the box to close" % name)
        wait_for(lambda: not visible_named(d, "numira"), 5, "%s: the splash to close" % name)
        check(time.monotonic() - closed < 1.5,
              "%s: the splash stayed %.1f s after the box" % (name, time.monotonic() - closed))
        d.window = wait_for(lambda: d.windows("Numira"), 15, "the main window")[0]
        p.send_signal(signal.SIGTERM)
        check(p.wait(10) == 0, "%s: numira ended with status %s" % (name, p.returncode))


def converter(d):
    # Options / Use Conversion Calculator starts numira-conv beside the program; 12 % nominal,
    # compounded monthly, is 12.6825030131970 % effective, which Copy hands to the calculator.
    conv = os.path.join(os.path.dirname(d.numira), "numira-conv")
    check(os.access(conv, os.X_OK), "no numira-conv beside numira")
    p = d.start_numira()
    wait_for(lambda: not visible_named(d, "numira"), 10, "the splash to close")
    d.focus()
    d.click(OPTIONS_MENU)
    time.sleep(0.3)
    d.key("u")
    title = "Numira Conversion Calculator"
    converter_window = wait_for(lambda: d.windows(title), 10, "the conversion calculator")[0]
    d.run("xdotool", "windowfocus", "--sync", converter_window)
    time.sleep(0.3)
    d.type("12")
    d.key("Return")  # Copy
    expected = ((1 + 0.12 / 12) ** 12 - 1) * 100
    copied = wait_for(lambda: d.clipboard(), 5, "the converted value on the clipboard")
    check(abs(float(copied) - expected) < 1e-9, "the converter copied %r" % copied)
    time.sleep(0.3)
    d.screenshot("converter.png")
    # Pasted, then 1 added, so that what Ctrl+C copies cannot be the converter's own text.
    d.focus()
    d.key("ctrl+v")
    d.type("1+")
    d.key("ctrl+c")

    def sum_copied():
        try:
            return abs(float(d.clipboard()) - (expected + 1)) < 1e-9
        except (TypeError, ValueError):
            return False

    wait_for(sum_copied, 5, "x + 1 = %r on the clipboard" % (expected + 1))
    d.close_by_off_key(p)



def compiled_locales(d, names):
    """A directory with the locales `names` (e.g. "de_DE") compiled by localedef, for LOCPATH."""
    directory = os.path.join(d.home, "locales")
    os.makedirs(directory, exist_ok=True)
    for name in names:
        result = d.run("localedef", "-i", name, "-f", "UTF-8",
                       os.path.join(directory, name + ".UTF-8"), seconds=60)
        check(result.returncode == 0, "localedef %s: %s" % (name, result.stderr))
    return directory


def converter_locales(d):
    # Under a window manager, as a user switches: the converter's Copy (Alt+O) and, back in the
    # calculator, its Paste agree in a comma and in a point locale, and the calculator takes the
    # keyboard again at once (no click first).
    wm = d.start("openbox")
    wait_for(lambda: d.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout.count("window id"),
             10, "the window manager")
    locpath = compiled_locales(d, ["de_DE", "en_US"])
    base = dict(d.env)
    title = "Numira Conversion Calculator"
    for locale, decimal in (("de_DE.UTF-8", ","), ("en_US.UTF-8", ".")):
        d.env = dict(base, LOCPATH=locpath, LANG=locale, LC_ALL=locale)
        p = d.start_numira()
        wait_for(lambda: not visible_named(d, "numira"), 10, "the splash to close")
        d.focus()
        d.click(OPTIONS_MENU)
        time.sleep(0.3)
        d.key("u")
        converter_window = wait_for(lambda: d.windows(title), 10, "the conversion calculator")[0]
        d.run("xdotool", "windowactivate", "--sync", converter_window)
        time.sleep(0.3)
        # 12.5 % nominal, compounded monthly, is 13.2416... % effective.
        d.type("12%s5" % decimal)
        expected = ((1 + 0.125 / 12) ** 12 - 1) * 100
        d.screenshot("converter-%s.png" % locale.split(".")[0])
        d.key("alt+o")

        def copied():
            text = d.clipboard() or ""
            digits = re.fullmatch(r"13%s\d{13}" % re.escape(decimal), text)
            return digits and abs(float(text.replace(decimal, ".")) - expected) < 1e-12 and text

        try:
            shown = wait_for(copied, 5, "the converted value")
        except Failure:
            raise Failure("the converter copied %r, not %r" % (d.clipboard(), expected))
        # Back to the calculator as the window manager does it; no click, no focus by hand.
        d.key("alt+Tab")
        wait_for(lambda: d.run("xdotool", "getactivewindow").stdout.strip() == d.window, 5,
                 "the calculator to be active again")
        time.sleep(0.3)
        d.key("ctrl+v")
        d.type("1+")
        d.key("ctrl+c")
        total = ("%.15G" % (float(shown.replace(decimal, ".")) + 1)).replace(".", decimal)
        wait_for(lambda: d.clipboard() == total, 5,
                 "x + 1 = %r on the clipboard (%r there)" % (total, d.clipboard()))
        d.run("xdotool", "windowclose", converter_window)
        d.screenshot("converter-back-%s.png" % locale.split(".")[0])
        d.key("ctrl+q")  # the frame moves the face: no click at a place
        check(p.wait(10) == 0, "numira ended with status %s" % p.returncode)
    d.env = base
    wm.terminate()


# The 39 keys as a screen reader names them, row by row.
SPOKEN_KEYS = [
    "n", "i", "Present value", "Payment", "Future value", "Change sign", "7", "8", "9", "Divide",
    "y to the x", "Reciprocal", "Percent of total", "Delta percent", "Percent", "Enter exponent",
    "4", "5", "6", "Multiply",
    "Run stop", "Single step", "Roll down", "x exchange y", "Clear x", "Enter", "1", "2", "3",
    "Subtract",
    "On", "f", "g", "Store", "Recall", "0", "Decimal point", "Sigma plus", "Add",
]


def python_with_pyatspi():
    for python in (sys.executable, "/usr/bin/python3"):
        if subprocess.run([python, "-c", "import pyatspi"], capture_output=True).returncode == 0:
            return python
    raise Failure("no Python with pyatspi (python3-pyatspi)")


def screen_reader(d):
    # The accessibility bus lives in a D-Bus session of the test's own: the test runs again
    # inside one, where it reads the calculator through pyatspi as a screen reader does.
    result = subprocess.run(
        ["dbus-run-session", "--", python_with_pyatspi(), os.path.abspath(__file__),
         "screen-reader-on-bus", "--numira", d.numira, "--artifacts", d.artifacts],
        capture_output=True, text=True, timeout=150)
    sys.stderr.write(result.stderr[-3000:])
    check(result.returncode == 0, "the screen reader's view failed (status %d): %s"
          % (result.returncode, result.stdout[-2000:]))


def screen_reader_on_bus(d):
    import pyatspi
    from gi.repository import GLib

    d.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    d.env["DBUS_SESSION_BUS_ADDRESS"] = os.environ["DBUS_SESSION_BUS_ADDRESS"]
    p = d.start_numira()
    wait_for(lambda: not visible_named(d, "numira"), 10, "the splash to close")

    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        for k in range(desktop.childCount):
            app = desktop.getChildAtIndex(k)
            if app is not None and app.name == "numira":
                return app
        return None

    app = wait_for(application, 15, "numira on the accessibility bus")

    def every(node, depth=0):
        yield node
        if depth < 12:
            for k in range(node.childCount):
                child = node.getChildAtIndex(k)
                if child is not None:
                    yield from every(child, depth + 1)

    def find(predicate):
        return next((n for n in every(app) if predicate(n)), None)

    display = wait_for(lambda: find(lambda n: n.description == "Display"), 10, "the display")
    changes = []

    def heard(event):
        if event.source == display:
            changes.append(event.type)

    for kind in ("object:property-change:accessible-name", "object:text-changed"):
        pyatspi.Registry.registerEventListener(heard, kind)

    def shows(text):
        GLib.MainContext.default().iteration(False)
        content = display.queryText()
        return display.name == text and content.getText(0, content.characterCount) == text

    d.focus()
    d.type("12.5")
    d.key("Return")
    d.type("3+")
    wait_for(lambda: shows("15.50"), 10, "15.50 on the display (it reads %r)" % display.name)
    wait_for(lambda: GLib.MainContext.default().iteration(False) or changes, 5,
             "a change event of the display")

    # Every key by its spoken name, each a button with a Press action; pressing 7 through it
    # keys 7.
    buttons = {n.name: n for n in every(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    for name in SPOKEN_KEYS:
        check(name in buttons, "no key named %r (keys: %r)" % (name, sorted(buttons)))
        action = buttons[name].queryAction()
        names = [action.getName(k) for k in range(action.nActions)]
        check("Press" in names, "%r has the actions %r" % (name, names))
    check(len(buttons) == len(SPOKEN_KEYS), "other keys: %r" % sorted(set(buttons) - set(SPOKEN_KEYS)))
    seven = buttons["7"].queryAction()
    seven.doAction([seven.getName(k) for k in range(seven.nActions)].index("Press"))
    wait_for(lambda: shows("7."), 10, "7. on the display after Press (it reads %r)" % display.name)

    # The labels are texts named by what they show.
    labels = {n.name for n in every(app) if n.getRole() == pyatspi.ROLE_LABEL}
    for name in ("AMORT", "12 x", "BOND", "CLEAR", "Sigma", "dt DYS"):
        check(name in labels, "no label %r" % name)
    check("" not in labels, "an unnamed label")
    d.key("ctrl+q")
    check(p.wait(10) == 0, "numira ended with status %s" % p.returncode)


def help_window(d):
    # The calculator at the left edge, its help window beside it (both places as kept in the
    # settings file: the help window's is its inside, its title bar above it on the screen), so
    # that neither covers the other.
    state = os.path.join(d.config, "numira")
    os.makedirs(state, exist_ok=True)
    with open(os.path.join(state, "NUMIRA.INI"), "w") as f:
        f.write("[Location]\nX=0\nY=16\nWidth=640\nHeight=480\n"
                "[Help]\nX=630\nY=20\nWidth=385\nHeight=740\n")
    p = d.start_numira()
    d.key("alt+s", "s")  # the stack viewer stays open to the end
    wait_for(lambda: d.windows("Stack"), 10, "the stack viewer")
    d.focus()
    d.type("12")
    d.key("Return")

    # F1: the index.
    d.key("F1")
    helper = wait_for(lambda: d.windows("Numira Help - Index"), 10, "the help index")[0]
    time.sleep(0.5)
    d.screenshot("numira-help-index.png")

    # Typing into the help window's search field while the calculator's loop runs.
    d.run("xdotool", "mousemove", "--window", helper, str(SEARCH_FIELD[0]), str(SEARCH_FIELD[1]),
          "click", "1")
    d.type("mortgage")
    d.key("Return")
    wait_for(lambda: d.windows("Numira Help - Search"), 5, "the search results")

    # Shift+F1, then a click on the 5 key: its topic, and the calculator unchanged.
    d.focus()
    d.key("shift+F1")
    d.click(FIVE_KEY)
    wait_for(lambda: d.windows("Numira Help - The 5 key"), 5, "the topic of the 5 key")
    time.sleep(0.5)
    d.screenshot("numira-help-topic.png")
    d.focus()
    d.copied_x("12")
    d.click(FIVE_KEY)
    d.copied_x("5")

    # F1 in the open File menu explains the item highlighted, Save As, and does not open it.
    d.run("xdotool", "mousemove", "--window", d.window, str(FILE_MENU[0]), str(FILE_MENU[1]),
          "click", "1")
    time.sleep(0.3)
    d.key("Down", "Down", "F1")
    wait_for(lambda: d.windows("Numira Help - File / Save As..."), 5, "the topic of Save As")
    check(not d.windows("Save As"), "the Save As dialog opened")

    # Closing the calculator with the viewer open closes its help window, which keeps its place;
    # the settings file is replaced once for all of it.
    d.run("xdotool", "windowsize", helper, "390", "700")  # a new place to keep
    time.sleep(0.5)
    d.focus()
    with Replacements(state) as replaced:
        d.close_by_off_key(p)
        check(replaced.count("NUMIRA.INI") == 1,
              "NUMIRA.INI was replaced %d times at the close" % replaced.count("NUMIRA.INI"))
    check("[Help]\nX=630\nY=20\nWidth=390\nHeight=700\n" in d.file("NUMIRA.INI"),
          "the help window's place was not kept: " + d.file("NUMIRA.INI"))



def clipboard_as(d, target):
    result = d.run("xclip", "-o", "-selection", "clipboard", "-t", target, seconds=5)
    return result.stdout if result.returncode == 0 else ""


def colours(path):
    """The colours of a screenshot, as "r,g,b" texts."""
    return colours_in(path, None)


def colours_in(path, box):
    """The colours of a screenshot inside box (x, y, width, height; None for all)."""
    crop = ["-crop", "%dx%d+%d+%d" % (box[2], box[3], box[0], box[1])] if box else []
    result = subprocess.run(["convert", path] + crop + ["-format", "%c", "histogram:info:-"],
                            capture_output=True, text=True, timeout=30)
    found = set()
    for line in result.stdout.splitlines():
        inside = line.split("(", 1)[1].split(")", 1)[0] if "(" in line else ""
        found.add(",".join(v.strip().split(".")[0] for v in inside.split(",")[:3]))
    return found


def open_schedule(d):
    d.focus()
    d.key("alt+s", "a")
    window = check_client_size(d, "Amortization Schedule")
    focus_dialog(d, window)
    return window


def focus_dialog(d, window):
    """Without a window manager the keys go where the pointer is: into the dialog with it."""
    time.sleep(0.5)
    d.run("xdotool", "mousemove", "--window", window, "5", "5")
    d.run("xdotool", "windowfocus", "--sync", window)
    time.sleep(0.3)


def schedule(d):
    # The 6 % loan, its schedule opened from the menu with the keyboard and copied.
    p = d.start_numira()
    d.type("100000p.5i360n")
    window = open_schedule(d)
    time.sleep(0.5)
    d.screenshot("schedule-window.png")
    d.key("alt+c")
    wait_for(lambda: "text/csv" in clipboard_as(d, "TARGETS"), 5, "the copy")
    d.key("Escape")
    wait_for(lambda: not d.windows("Amortization Schedule"), 10, "the window to close")

    # Pasted after the window closed, then again after the registers changed: the same.
    first_row = '"1","100000","-99.5505","-500","99900.4",'
    for attempt in ("after closing", "after changing x and n"):
        csv = clipboard_as(d, "text/csv").split("\n")
        check(len(csv) == 373 and csv[12] == first_row and csv[371].startswith('"360",'),
              "CSV %s: %d lines, row 1 %r" % (attempt, len(csv), csv[12:13]))
        text = clipboard_as(d, "UTF8_STRING").split("\n")
        check(len(text) == 372 and text[11].split("\t")[0].strip() == "1"
              and "100,000.00" in text[11], "text %s: %r" % (attempt, text[11:12]))
        check(clipboard_as(d, "text/plain") == "\n".join(text), "text/plain differs")
        d.focus()
        d.type("5")
        d.key("Return")
        d.type("12n")

    # Opening the window again ends a copy not yet pasted; the graph shows its two areas and
    # the curve.
    d.type("360n")
    open_schedule(d)
    d.key("alt+c")
    time.sleep(0.5)  # the copy done before the window closes
    d.key("Escape")
    wait_for(lambda: not d.windows("Amortization Schedule"), 10, "the window to close")
    window = open_schedule(d)
    left = clipboard_as(d, "text/csv")
    check(left == "", "the copy outlived a new schedule window: %r" % left[:300])
    d.key("alt+g")
    check_client_size(d, "Amortization Graph")
    time.sleep(0.5)
    seen = colours(d.screenshot("schedule-graph.png"))
    for colour, what in (("255,0,0", "interest red"), ("0,255,0", "principal green"),
                         ("0,0,180", "balance blue")):
        check(colour in seen, "no %s in the graph" % what)
    d.key("Escape")
    wait_for(lambda: not d.windows("Amortization Graph"), 10, "the graph to close")

    # Printed to a PDF file through the Print dialog.
    pdf = os.path.join(d.home, "schedule.pdf")
    focus_dialog(d, window)
    d.key("alt+p")
    dialog = wait_for(lambda: d.windows("Print"), 10, "the Print dialog")[0]
    focus_dialog(d, dialog)
    d.key("alt+f", "ctrl+a")
    d.type(pdf)
    d.key("Return")
    wait_for(lambda: os.path.exists(pdf) and not d.windows("Printing..."), 20, "the PDF")
    time.sleep(0.5)
    printed = d.run("pdftotext", "-layout", pdf, "-").stdout
    rows = [line.split() for line in printed.splitlines()]
    check("Page 1 of 6" in printed and "Page 6 of 6" in printed, "footers: " + printed[-200:])
    check(["1", "100,000.00", "-99.55", "-500.00", "99,900.45"] in rows, "no first row")
    check(["360", "596.57", "-596.57", "-2.98", "0.00"] in rows, "no last row")
    focus_dialog(d, window)
    d.key("Escape")
    wait_for(lambda: not d.windows("Amortization Schedule"), 10, "the window to close")
    d.focus()
    d.close_by_off_key(p)



def tape(d):
    # Under openbox: a loan keyed, the tape opened from the Show menu and read back with its
    # Copy; then Ctrl+Z twice and Ctrl+Y once in the calculator, read with Copy and RCL.
    d.start("openbox")
    wait_for(lambda: d.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout.count("window id"),
             10, "the window manager")
    p = d.start_numira()
    d.type("360n6g")
    d.type("i")
    d.type("200000p")
    d.type("m")
    d.copied_x("-1199.1010503055")
    d.key("alt+s", "p")
    tape_window = wait_for(lambda: d.windows("Tape"), 10, "the Tape window")[0]
    time.sleep(0.5)
    d.screenshot("tape.png")
    lines = [("360.00", "n"), ("0.50", "g 12/"), ("200,000.00", "PV"), ("-1,199.10", "PMT")]
    # Text on the desktop's clipboard ends its lines as the desktop does.
    expected = "".join("%22s  %s\n" % line for line in lines)
    d.run("xdotool", "windowactivate", "--sync", tape_window)
    time.sleep(0.3)
    d.key("ctrl+c")
    seen = []
    try:
        wait_for(lambda: seen.append((d.clipboard() or "").replace("\r\n", "\n"))
                 or seen[-1] == expected, 5, "the tape copied")
    except Failure:
        raise Failure("the clipboard holds %r, not %r" % (seen[-1], expected))
    d.focus()
    d.run("xdotool", "windowactivate", "--sync", d.window)
    time.sleep(0.3)
    d.key("ctrl+z", "ctrl+z", "ctrl+y")
    d.copied_x("200000")
    d.type("rm")
    d.copied_x("0")
    d.type("rp")
    d.copied_x("200000")
    d.type("rn")
    d.copied_x("360")
    time.sleep(0.3)
    d.screenshot("tape-after-undo.png")
    # Ended from outside, it writes the tape's file when it writes the state file.
    p.send_signal(signal.SIGTERM)
    check(p.wait(10) == 0, "numira ended with status %s" % p.returncode)
    saved = d.file("NUMIRA.TAP").split("\n")
    check(saved[0] == "NUMIRA TAPE 1" and "-1,199.10\tPMT" in saved and "0.50\tUndo" in saved,
          "the tape's file: %r" % saved)



CASES = {"session": session, "command-line": command_line, "desktop": desktop, "hidpi": hidpi,
         "viewers": viewers,
         "editors": editors, "splash-about": splash_about, "converter": converter,
         "converter-locales": converter_locales, "screen-reader": screen_reader,
         "screen-reader-on-bus": screen_reader_on_bus, "help": help_window, "schedule": schedule,
         "start-up-boxes": start_up_boxes, "ended-from-outside": ended_from_outside,
         "placement": placement, "tape": tape}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--numira", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    d = Desktop(os.path.abspath(args.numira), args.artifacts,
                "1600x1200x24" if args.case == "hidpi" else "1024x768x24")
    try:
        CASES[args.case](d)
    except (Failure, subprocess.TimeoutExpired) as e:
        for p in d.processes:
            if p.poll() is not None and p.stderr:
                sys.stderr.write(p.stderr.read() or "")
        print("FAILED:", e, file=sys.stderr)
        return 1
    finally:
        d.close()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The calculator as a user meets it, on an X server of its own (Xvfb on a free display): keys
typed with xdotool, a key clicked at its place on the face, x copied with Ctrl+C and read with
xclip, a number pasted from xclip, the window closed by its Off key, the state and settings files
checked, the state found again at the next start, a second copy activating the first, a data file
named on the command line, the option Always on Top kept from the settings, and the state saved
when the program is ended by a signal or loses its display, and the placement kept exactly over
five restarts under a window manager. A screenshot of the face is kept under the build directory.

    numira_e2e.py CASE --numira PATH --artifacts DIR

CASE is "session", "command-line", "ended-from-outside" or "placement". Every wait is bounded; the X server and every program
started are stopped at the end, whatever happens.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Places on a face of 640 x 480 (the first start on a 1024 x 768 screen), relative to the
# window: the centres of the 7 key and of the Off key.
SEVEN_KEY = (413, 143)
OFF_KEY = (40, 427)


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

    def __init__(self, numira, artifacts):
        self.numira = numira
        self.artifacts = artifacts
        self.home = tempfile.mkdtemp(prefix="numira-e2e-")
        self.config = os.path.join(self.home, "config")
        os.makedirs(self.config)
        self.processes = []
        read, write = os.pipe()
        # -noreset: without it the server resets when its last client leaves, and a program
        # started in that moment cannot connect (a restart in the session test).
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        check(number.strip(), "Xvfb did not start")
        runtime = os.path.join(self.home, "runtime")
        os.makedirs(runtime, mode=0o700)
        # The C locale's separators (the defaults): the typed and pasted numbers mean the same
        # whatever locale the tests run in.
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip(),
                        XDG_CONFIG_HOME=self.config, XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8")
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)

    def close(self):
        for p in self.processes:
            if p.poll() is None:
                p.kill()
                p.wait()
        self.xvfb.terminate()
        try:
            self.xvfb.wait(5)
        except subprocess.TimeoutExpired:
            self.xvfb.kill()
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

    def focus(self):
        self.run("xdotool", "windowfocus", "--sync", self.window)

    def type(self, text):
        self.run("xdotool", "type", "--delay", "60", text)

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "60", *keys)

    def click(self, place):
        self.run("xdotool", "mousemove", "--window", self.window, str(place[0]), str(place[1]),
                 "click", "1")

    def clipboard(self):
        result = self.run("xclip", "-o", "-selection", "clipboard", seconds=5)
        return result.stdout if result.returncode == 0 else None

    def copied_x(self, expected):
        """Ctrl+C, then the clipboard as xclip reads it, once it shows `expected`."""
        self.key("ctrl+c")
        seen = []

        def matches():
            text = self.clipboard()
            seen.append(text)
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

    # A data file named on the command line wins over the state file.
    path = os.path.join(d.home, "loan.FIN")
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
    # Without a window manager the state property is written after the window maps.
    wait_for(lambda: "_NET_WM_STATE_ABOVE"
             in d.run("xprop", "-id", d.window, "_NET_WM_STATE").stdout, 5,
             "the window to be kept on top")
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
    # Under a window manager, which puts a frame around the window: five restarts end where the
    # first one began, because the place saved and the place restored are the same rectangle.
    wm = d.start("openbox")
    wait_for(lambda: d.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout.count("window id"),
             10, "the window manager")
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
    wm.terminate()


CASES = {"session": session, "command-line": command_line, "ended-from-outside": ended_from_outside,
         "placement": placement}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--numira", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    d = Desktop(os.path.abspath(args.numira), args.artifacts)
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

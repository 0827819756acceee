#!/usr/bin/env python3
"""Where the window program's start-up goes: the program runs under strace (files opened,
sockets connected, threads made, with wall-clock stamps) on an Xvfb of its own with openbox,
until its main window is shown; each step is reported as the time from exec to its first and
last system call, followed by the longest quiet stretches and what came before them.

    python3 bench/startup_steps.py [--build BUILD_DIR] [--runs N] [--log FILE] [--no-wm] [--floor]

--floor traces the minimal Qt program of bench/ instead, for what any Qt program spends.

Steps are told apart by what they touch: the shared libraries, the X server's socket, Qt's
plugins, fontconfig and font files, the sound server's socket, the session bus (the
accessibility bridge), the single-instance lock and socket, the settings and state files, the
help file. strace slows every system call it stops at, so the times are longer than without it;
compare steps with one another, and runs of the same build, not with measure_window.py.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measure_window import find_window, start_wm  # noqa: E402
from xvfb import start_xvfb, stop_xvfb  # noqa: E402

# (step, pattern on the strace line), the first that matches names the line's step.
STEPS = [
    ("sound server", re.compile(r"pulse|libpulse|libsndfile|libFLAC|libvorbis|libopus|"
                                r"libmp3lame|libmpg123|libasyncns")),
    ("printing", re.compile(r"libQt6PrintSupport|libcups|libgssapi|libkrb5|libavahi")),
    ("network", re.compile(r"libQt6Network")),
    ("accessibility / session bus", re.compile(r"at-spi|dbus|bus_address|libatspi")),
    ("X server", re.compile(r"\.X11-unix|libxcb|libX11|Xauthority")),
    ("fontconfig and fonts", re.compile(r"fontconfig|/fonts/|\.ttf|\.otf|\.pfb|\.t1|\.pcf")),
    ("Qt plugins", re.compile(r"/plugins/")),
    ("icons and themes", re.compile(r"/icons/|/themes/|\.theme|mime")),
    ("single instance", re.compile(r"numira-\d+-[0-9a-f]+")),
    ("settings and state", re.compile(r"NUMIRA\.(INI|FIN|TAP)|win\.ini")),
    ("help file", re.compile(r"numira\.hlp")),
    ("other shared libraries", re.compile(r"\.so[.\"]")),
    ("threads made", re.compile(r"\bclone3?\(")),
]
LINE = re.compile(r"^(\d+)\s+(\d+\.\d+)\s+(.*)$")


def run_once(args, env, log):
    config = tempfile.mkdtemp(prefix="numira-steps-")
    runtime = tempfile.mkdtemp(prefix="numira-steps-run-")
    os.chmod(runtime, 0o700)
    penv = dict(env, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=runtime)
    began = time.time()
    process = subprocess.Popen(
        ["strace", "-f", "-ttt", "-o", log, "-e", "trace=execve,openat,connect,clone,clone3",
         args.program], env=penv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = None
    while shown is None and time.time() - began < 30:
        if find_window(penv, args.title):
            shown = time.time()
        else:
            time.sleep(0.002)
    time.sleep(0.3)
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    shutil.rmtree(config, ignore_errors=True)
    shutil.rmtree(runtime, ignore_errors=True)
    return shown


def analyse(log, shown):
    events = []
    with open(log) as f:
        for line in f:
            m = LINE.match(line)
            if m:
                events.append((float(m.group(2)), m.group(3)))
    events.sort()
    start = next((t for t, text in events if text.startswith("execve(")), events[0][0])
    if shown is not None:
        events = [(t, text) for t, text in events if t <= shown]
    steps = {}
    for t, text in events:
        name = next((n for n, pattern in STEPS if pattern.search(text)), None)
        if name:
            first, last, count = steps.get(name, (t, t, 0))
            steps[name] = (first, t, count + 1)
    print("| step | first (ms) | last (ms) | calls |")
    print("|---|---|---|---|")
    for name, (first, last, count) in sorted(steps.items(), key=lambda kv: kv[1][0]):
        print("| %s | %.1f | %.1f | %d |" % (name, (first - start) * 1e3, (last - start) * 1e3,
                                            count))
    if shown is not None:
        print("| main window shown | %.1f | | |" % ((shown - start) * 1e3))
    gaps = sorted(((events[k + 1][0] - events[k][0], k) for k in range(len(events) - 1)),
                  reverse=True)[:8]
    print("\nlongest quiet stretches (ms after exec: length, the call before it)")
    for gap, k in sorted(gaps, key=lambda g: g[1]):
        print("  %7.1f: %6.1f ms  %s" % ((events[k][0] - start) * 1e3, gap * 1e3,
                                        events[k][1][:110]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--log", help="keep the strace log of the last run in this file")
    parser.add_argument("--no-wm", action="store_true")
    parser.add_argument("--floor", action="store_true", help="trace bench/floor_window instead")
    args = parser.parse_args()
    if not shutil.which("strace"):
        raise SystemExit("strace is needed")
    build = os.path.abspath(args.build)
    args.program = os.path.join(build, "bench", "floor_window") if args.floor else os.path.join(
        build, "numira")
    args.title = "Floor" if args.floor else "Numira"
    xvfb, number = start_xvfb("1024x768x24")
    if not number:
        raise SystemExit("Xvfb did not start")
    env = dict(os.environ, DISPLAY=":" + number)
    env.pop("QT_QPA_PLATFORM", None)
    wm = start_wm(env) if not args.no_wm and shutil.which("openbox") else None
    log = args.log or tempfile.mktemp(prefix="numira-strace-")
    try:
        for k in range(args.runs):
            shown = run_once(args, env, log)
            print("\nrun %d" % (k + 1))
            analyse(log, shown)
    finally:
        if wm:
            wm.terminate()
            wm.wait(5)
        stop_xvfb(xvfb)
        if not args.log and os.path.exists(log):
            os.remove(log)


if __name__ == "__main__":
    main()

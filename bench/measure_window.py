#!/usr/bin/env python3
"""Measures the window program from outside, under Xvfb, beside the floor of this machine (the
minimal Qt program bench/floor_window) in the same run. Input goes through XTest and repaints are
seen as XDamage rectangles (bench/xdamage_probe); a start ends when bench/window_shown sees the
window shown. Reported:

- start to main window shown; resident memory 3 s after start; processor time while idle;
- key to the end of its repaint, with the 50 ms key flash and with it taken out; click to the end
  of its repaint; processor time per key; damage rectangles and damaged area per key; the same
  keys again in a large window;
- steps per second of a program loop (1 + GTO 01) in the window and in the console, and the
  damage rectangles per second while it runs;
- what a pause of a second (g R/S) costs while it waits: processor time and context switches.

Both programs run under openbox, as on a desktop, unless --no-wm is given (or openbox is missing).

    python3 bench/measure_window.py [--build BUILD_DIR] [--keys N] [--idle SECONDS] [--json FILE]
                                    [--no-wm]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# The X server of a test of its own, shared by the tests and the benchmark.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
from xvfb import start_xvfb, stop_xvfb  # noqa: E402

FLASH_MS = 50.0
DIGITS = ["1", "2", "3", "4", "5", "6", "7", "8", "c"]  # c is CLx: the display never fills up


def find_window(env, name):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name], env=env,
                         capture_output=True, text=True).stdout.split()
    return int(out[0]) if out else None




def cpu_ms(pid):
    """Processor time of every thread of the process (schedstat), in milliseconds."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except FileNotFoundError:
            pass
    return total / 1e6


def switches(pid):
    """Context switches of every thread of the process."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/status" % (pid, task)) as f:
                for line in f:
                    if line.split(":")[0] in ("voluntary_ctxt_switches",
                                              "nonvoluntary_ctxt_switches"):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass
    return total


def rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


class Program:
    """A window program started on the server with an empty configuration directory."""

    def __init__(self, command, name, env, watcher=None):
        self.config = tempfile.mkdtemp(prefix="numira-measure-")
        self.env = dict(env, XDG_CONFIG_HOME=self.config)
        # The watcher is up before the program starts, so that it is not timed with it.
        watching = None
        if watcher:
            watching = subprocess.Popen([watcher, name, "20000"], env=env, stdout=subprocess.PIPE,
                                        text=True)
            time.sleep(0.05)
        self.began = time.monotonic()
        self.process = subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.window = None
        if watching:
            out = watching.communicate()[0].split()
            self.window = int(out[0]) if out else None
            if self.window is None:
                self.stop()
                raise SystemExit("%s showed no window" % name)
        while self.window is None:
            if time.monotonic() - self.began > 20:
                self.stop()
                raise SystemExit("%s showed no window" % name)
            self.window = find_window(env, name)
            if self.window is None:
                time.sleep(0.002)
        self.shown = time.monotonic() - self.began
        subprocess.run(["xdotool", "windowfocus", "--sync", str(self.window)], env=env)

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.config, ignore_errors=True)


def probe(args, env, *command):
    out = subprocess.run([args.probe, *map(str, command)], env=env, capture_output=True,
                         text=True, timeout=600).stdout.split()
    return {out[k]: float(out[k + 1]) for k in range(0, len(out) - 1, 2)}


def key_figures(args, env, program, quiet, prefix):
    """Keys typed into the program: latency, processor time and damage per key."""
    before = cpu_ms(program.process.pid)
    r = probe(args, env, program.window, "keys", quiet, args.keys, *DIGITS)
    cpu = cpu_ms(program.process.pid) - before
    return {prefix + "key_last_ms": r["last_ms"], prefix + "key_first_ms": r["first_ms"],
            prefix + "key_cpu_ms": cpu / args.keys, prefix + "key_rects": r["rects"],
            prefix + "key_area": r["area"]}


def click_figures(args, env, program, x, y, quiet):
    r = probe(args, env, program.window, "click", quiet, args.keys, x, y)
    return {"click_last_ms": r["last_ms"], "click_rects": r["rects"], "click_area": r["area"]}


def type_keys(env, *keys):
    subprocess.run(["xdotool", "key", "--delay", "120", *keys], env=env)


def window_loop(args, env, program):
    """Keys the loop 1 + GTO 01, runs it for a while, stops it with a key and reads x (one pass
    adds 1 to x and takes three steps) through the clipboard."""
    type_keys(env, "f", "ctrl+r", "1", "plus", "g", "Down", "0", "1", "f", "ctrl+r", "c")
    time.sleep(0.3)
    cpu0 = cpu_ms(program.process.pid)
    began = time.monotonic()
    type_keys(env, "ctrl+r")
    watched = probe(args, env, program.window, "watch", args.run)
    type_keys(env, "ctrl+r")
    seconds = time.monotonic() - began
    cpu = cpu_ms(program.process.pid) - cpu0
    time.sleep(0.3)
    type_keys(env, "ctrl+c")
    time.sleep(0.3)
    text = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=env,
                          capture_output=True, text=True).stdout
    passes = float(text.strip().replace(",", "") or 0)
    return {"loop_steps_per_s": 3 * passes / seconds, "loop_rects_per_s": watched["rects"] /
            args.run, "loop_cpu_share": cpu / (seconds * 1e3)}


def pause_figures(env, program):
    """g R/S pauses for a second with messages processed: what the pause costs while it sleeps."""
    subprocess.run(["xdotool", "key", "g", "ctrl+r"], env=env)
    time.sleep(0.2)
    cpu0, switches0 = cpu_ms(program.process.pid), switches(program.process.pid)
    time.sleep(0.5)
    cpu, count = cpu_ms(program.process.pid) - cpu0, switches(program.process.pid) - switches0
    time.sleep(0.5)
    return {"pause_cpu_ms_per_s": cpu * 2, "pause_switches_per_s": count * 2}


def console_loop(args):
    steps = 3000000
    began = time.monotonic()
    subprocess.run([args.keys_program, "--max-steps", str(steps), "P/R", "1", "+", "GTO", "0",
                    "1", "P/R", "CLx", "R/S"], capture_output=True)
    return {"console_steps_per_s": steps / (time.monotonic() - began)}


def start_wm(env):
    """openbox on the server, once it has said it manages the screen."""
    wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                             capture_output=True, text=True).stdout
        if "window id" in out:
            return wm
        time.sleep(0.05)
    wm.terminate()
    raise SystemExit("openbox did not start")


def measure(args, env):
    figures = {}
    shown = []
    for _ in range(args.starts):
        p = Program([args.numira], "Numira", env, args.watcher)
        shown.append(p.shown * 1e3)
        p.stop()
    figures["start_ms"] = statistics.median(shown)

    floor = Program([args.floor], "Floor", env, args.watcher)
    f = {"start_ms": floor.shown * 1e3}
    time.sleep(max(0.0, 3.0 - (time.monotonic() - floor.began)))
    f["rss_mib"] = rss_mib(floor.process.pid)
    f.update(key_figures(args, env, floor, 40, ""))
    f.update(click_figures(args, env, floor, 320, 240, 40))
    floor.stop()

    p = Program([args.numira], "Numira", env)
    time.sleep(max(0.0, 3.0 - (time.monotonic() - p.began)))
    figures["rss_mib"] = rss_mib(p.process.pid)
    idle0 = cpu_ms(p.process.pid)
    time.sleep(args.idle)
    figures["idle_cpu_ms"] = cpu_ms(p.process.pid) - idle0
    figures.update(key_figures(args, env, p, 150, ""))
    figures["key_noflash_ms"] = figures["key_last_ms"] - FLASH_MS
    # The 5 key: row 2, column 8 of the keypad, below a menu bar of about 22 pixels.
    figures.update(click_figures(args, env, p, 476, int(22 + 0.48 * (480 - 22)), 60))
    figures.update(window_loop(args, env, p))
    figures.update(pause_figures(env, p))
    subprocess.run(["xdotool", "windowsize", "--sync", str(p.window), "1000", "740"], env=env)
    time.sleep(1.0)
    figures.update(key_figures(args, env, p, 150, "large_"))
    figures["large_key_noflash_ms"] = figures["large_key_last_ms"] - FLASH_MS
    p.stop()
    figures.update(console_loop(args))
    return figures, f


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--keys", type=int, default=60)
    parser.add_argument("--idle", type=float, default=5.0)
    parser.add_argument("--run", type=float, default=3.0)
    parser.add_argument("--starts", type=int, default=3)
    parser.add_argument("--json")
    parser.add_argument("--no-wm", action="store_true", help="no window manager on the server")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    args.numira = os.path.join(build, "numira")
    args.keys_program = os.path.join(build, "numira-keys")
    args.floor = os.path.join(build, "bench", "floor_window")
    args.probe = os.path.join(build, "bench", "xdamage_probe")
    # A start is timed by the watcher where it was built, by xdotool's search otherwise.
    args.watcher = os.path.join(build, "bench", "window_shown")
    if not os.path.exists(args.watcher):
        args.watcher = None

    xvfb, number = start_xvfb("1024x768x24")
    if not number:
        raise SystemExit("Xvfb did not start")
    display = ":" + number
    runtime = tempfile.mkdtemp(prefix="numira-runtime-")
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime)
    env.pop("QT_QPA_PLATFORM", None)
    wm = start_wm(env) if not args.no_wm and shutil.which("openbox") else None
    try:
        n, f = measure(args, env)
    finally:
        if wm:
            wm.terminate()
            wm.wait(5)
        stop_xvfb(xvfb)
        shutil.rmtree(runtime, ignore_errors=True)

    if args.json:
        with open(args.json, "w") as out:
            json.dump({"numira": n, "floor": f}, out, indent=1)

    def row(text, value, floor=None, unit="ms", fmt="%.2f"):
        line = "| %s | %s %s |" % (text, fmt % value, unit)
        if floor is not None:
            line += " %s %s | %.2f |" % (fmt % floor, unit, value / floor if floor else 0)
        else:
            line += " | |"
        print(line)

    print("| measurement (Xvfb 1024x768%s, %s, %d keys) | Numira | floor (Qt) | ratio |"
          % ("" if wm is None else " + openbox", os.uname().machine, args.keys))
    print("|---|---|---|---|")
    row("start to main window shown", n["start_ms"], f["start_ms"], fmt="%.0f")
    row("resident memory 3 s after start", n["rss_mib"], f["rss_mib"], "MiB", "%.1f")
    row("processor time while idle for %.0f s" % args.idle, n["idle_cpu_ms"])
    row("key to end of repaint, with the 50 ms flash", n["key_last_ms"], f["key_last_ms"])
    row("key to end of repaint, flash taken out", n["key_noflash_ms"], f["key_last_ms"])
    row("  the same in a 1000x740 window", n["large_key_noflash_ms"], f["key_last_ms"])
    row("click to end of repaint", n["click_last_ms"], f["click_last_ms"])
    row("processor time per key", n["key_cpu_ms"], f["key_cpu_ms"])
    row("  the same in a 1000x740 window", n["large_key_cpu_ms"], f["key_cpu_ms"])
    row("damage rectangles per key", n["key_rects"], f["key_rects"], "", "%.1f")
    row("damaged area per key", n["key_area"], f["key_area"], "px", "%.0f")
    row("  the same in a 1000x740 window", n["large_key_area"], f["key_area"], "px", "%.0f")
    row("damaged area per click", n["click_area"], f["click_area"], "px", "%.0f")
    row("program loop in the window", n["loop_steps_per_s"], unit="steps/s", fmt="%.0f")
    row("program loop in the console", n["console_steps_per_s"], unit="steps/s", fmt="%.0f")
    print("| window / console | %.4f | | |" % (n["loop_steps_per_s"] / n["console_steps_per_s"]))
    row("damage rectangles per second while it runs", n["loop_rects_per_s"], unit="", fmt="%.0f")
    row("processor share while it runs", n["loop_cpu_share"], unit="", fmt="%.2f")
    row("a pause (g R/S): processor time per second", n["pause_cpu_ms_per_s"])
    row("a pause (g R/S): context switches per second", n["pause_switches_per_s"], unit="",
        fmt="%.0f")


if __name__ == "__main__":
    main()

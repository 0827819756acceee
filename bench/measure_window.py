#!/usr/bin/env python3
"""Measures the window program under Xvfb: the time from start to the main window shown, the
resident memory after start, the processor time an idle calculator uses over 10 seconds, and the
time from a key event to the end of its repaint (the window_latency benchmark, run on the same
server).

    python3 bench/measure_window.py [--build BUILD_DIR] [--idle SECONDS] [--starts N]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise SystemExit("Xvfb did not start")
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


def window_shown(env):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Numira$"], env=env,
                         capture_output=True, text=True).stdout
    return bool(out.split())


def cpu_ns(pid):
    """Processor time of every thread of the process, in nanoseconds (from schedstat)."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
            total += int(f.read().split()[0])
    return total


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def one_start(numira, env):
    """Starts numira with an empty configuration; answers the process and the seconds it took
    until its main window was visible."""
    config = tempfile.mkdtemp(prefix="numira-measure-")
    run_env = dict(env, XDG_CONFIG_HOME=config)
    begin = time.monotonic()
    p = subprocess.Popen([numira], env=run_env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    while not window_shown(env):
        if time.monotonic() - begin > 20:
            p.kill()
            raise SystemExit("numira showed no window")
        time.sleep(0.002)
    return p, time.monotonic() - begin, config


def stop(p, config):
    p.terminate()
    try:
        p.wait(5)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
    shutil.rmtree(config, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--idle", type=float, default=10.0)
    parser.add_argument("--starts", type=int, default=5)
    args = parser.parse_args()
    numira = os.path.abspath(os.path.join(args.build, "numira"))
    latency = os.path.abspath(os.path.join(args.build, "bench", "window_latency"))

    xvfb, display = start_xvfb()
    runtime = tempfile.mkdtemp(prefix="numira-runtime-")
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime)
    env.pop("QT_QPA_PLATFORM", None)
    try:
        shown = []
        for _ in range(args.starts):
            p, seconds, config = one_start(numira, env)
            shown.append(seconds)
            stop(p, config)

        p, _, config = one_start(numira, env)
        time.sleep(1.0)
        rss = rss_kib(p.pid)
        ns0, ticks0 = cpu_ns(p.pid), cpu_ticks(p.pid)
        time.sleep(args.idle)
        ns1, ticks1 = cpu_ns(p.pid), cpu_ticks(p.pid)
        stop(p, config)

        result = subprocess.run(
            [latency, "--benchmark_format=json", "--benchmark_min_time=1"], env=env,
            capture_output=True, text=True, timeout=300)
        benchmarks = {b["name"]: b for b in json.loads(result.stdout)["benchmarks"]}
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(runtime, ignore_errors=True)

    tick_ms = 1000.0 / os.sysconf("SC_CLK_TCK")
    print("| measurement (Xvfb, %s) | value |" % os.uname().machine)
    print("|---|---|")
    print("| start to main window shown (median of %d) | %.0f ms (%.0f to %.0f) |"
          % (len(shown), statistics.median(shown) * 1000, min(shown) * 1000, max(shown) * 1000))
    print("| resident memory 1 s after start | %.1f MiB |" % (rss / 1024.0))
    print("| processor time while idle for %.0f s | %.3f ms (%d ticks of %.0f ms) |"
          % (args.idle, (ns1 - ns0) / 1e6, ticks1 - ticks0, tick_ms))
    for name, text in (("BM_ClickToRepaint", "click on a key to the end of its repaint"),
                       ("BM_KeystrokeToRepaint",
                        "keystroke to the end of its repaint (with the 50 ms key flash)")):
        b = benchmarks[name]
        print("| %s | %.2f ms (processor %.2f ms) |" % (text, b["real_time"], b["cpu_time"]))


if __name__ == "__main__":
    main()

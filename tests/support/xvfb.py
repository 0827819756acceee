"""An X server of a test's own: Xvfb on a display it chooses itself (-displayfd), and its end."""
import os
import subprocess
import time


def start_xvfb(screen="1024x768x24"):
    """Starts Xvfb and answers (process, display number as text), the number empty when the
    server did not say it within ten seconds. -noreset: without it the server resets when its
    last client leaves, and a program started in that moment cannot connect."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"],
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
    return xvfb, number.decode().strip()


def stop_xvfb(xvfb):
    xvfb.terminate()
    try:
        xvfb.wait(5)
    except subprocess.TimeoutExpired:
        xvfb.kill()

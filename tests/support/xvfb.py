"""An X server of a test's own: Xvfb on a display it chooses itself (-displayfd), its end, and
pictures of its windows."""
import os
import re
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


def window_picture(env, window, path, seconds=30):
    """Takes X window `window` (its client area) into the picture file `path`; answers whether it
    could. The root window cut to the window's place, as ImageMagick 6 and 7 both take it
    unattended: ImageMagick 7's `import -window ID` of a window that has just gone falls back to
    asking for a click on the window to take, and waits for it."""
    info = subprocess.run(["xwininfo", "-id", str(window)], env=env, capture_output=True,
                          text=True, timeout=10)
    fields = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)$",
                             info.stdout, re.M))
    if info.returncode != 0 or len(fields) != 4:
        return False
    area = "%sx%s%+d%+d" % (fields["Width"], fields["Height"], int(fields["Absolute upper-left X"]),
                            int(fields["Absolute upper-left Y"]))
    taken = subprocess.run(["import", "-window", "root", "-crop", area, "+repage", path], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=seconds)
    return taken.returncode == 0 and os.path.exists(path) and os.path.getsize(path) > 0

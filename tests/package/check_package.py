#!/usr/bin/env python3
"""The Debian package as a user gets it: built with CPack from the build tree into a directory of
its own, its fields and file list checked, unpacked with dpkg-deb into a scratch root, and the
unpacked programs run from there: numira-keys on a calculation and each program's version;
numira on an X server of its own (Xvfb) under openbox, started from a folder outside the build
tree with no variable of its environment naming it, and a PulseAudio server of the test's own:
Key Clicks heard through the unpacked sound plugin, the Print dialog loading the unpacked print
plugin, F1 and a help topic from the installed help file, the converter started from its menu
item, keys typed and x copied. /proc/PID/exe and /proc/PID/maps must show the unpacked programs
and plugins and no file of the build tree. The desktop entry, the AppStream metadata, the manual
pages and the MIME package go through their validators, the MIME package also through
update-mime-database and gio, which must name the data file type for a file by its name and for
one by its first line; lintian must find no error.

    check_package.py --build DIR --version V --app-id ID --artifacts DIR

Every failure is reported, not only the first; the window of the unpacked calculator is kept as
numira.png in the artifacts directory.
"""
import argparse
import gzip
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

# The X server of a test of its own, shared by the tests and the benchmark.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xvfb import start_xvfb, stop_xvfb, window_picture  # noqa: E402

ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
MIME_TYPE = "application/x-numira-data"
# Places on the face of 640 x 480 under the window manager's frame, relative to the client
# window: the Off key, the 5 key.
OFF_KEY = (40, 405)
FIVE_KEY = (474, 226)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def run(argv, **kwargs):
    kwargs.setdefault("capture_output", True)
    kwargs.setdefault("text", True)
    kwargs.setdefault("timeout", 120)
    return subprocess.run(argv, **kwargs)


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return None


def expected_files(app_id):
    files = {
        "usr/bin/numira", "usr/bin/numira-keys", "usr/bin/numira-conv",
        "usr/share/numira/numira.hlp",
        "usr/lib/numira/plugins/numira-sound.so", "usr/lib/numira/plugins/numira-print.so",
        "usr/share/applications/%s.desktop" % app_id,
        "usr/share/metainfo/%s.metainfo.xml" % app_id,
        "usr/share/mime/packages/%s.xml" % app_id,
        "usr/share/man/man1/numira.1.gz", "usr/share/man/man1/numira-keys.1.gz",
        "usr/share/man/man1/numira-conv.1.gz",
        "usr/share/doc/numira/copyright", "usr/share/doc/numira/changelog.gz",
    }
    files |= {"usr/share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, app_id) for s in ICON_SIZES}
    return files


def build_package(build, out):
    result = run(["cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out],
                 timeout=300)
    if not check(result.returncode == 0, "cpack failed:\n" + result.stdout + result.stderr):
        return None
    return [os.path.join(out, f) for f in os.listdir(out) if f.endswith(".deb")]


def check_fields(deb, version):
    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    check(os.path.basename(deb) == "numira_%s_%s.deb" % (version, arch),
          "package file is %s" % os.path.basename(deb))
    fields = {}
    for name in ("Package", "Version", "Architecture", "Maintainer", "Section", "Depends",
                 "Description"):
        fields[name] = run(["dpkg-deb", "-f", deb, name]).stdout.strip()
    check(fields["Package"] == "numira", "Package: %r" % fields["Package"])
    check(fields["Version"] == version, "Version: %r, not %r" % (fields["Version"], version))
    check(fields["Architecture"] == arch, "Architecture: %r" % fields["Architecture"])
    check(fields["Section"] in ("math", "utils"), "Section: %r" % fields["Section"])
    check("<" in fields["Maintainer"] and "@" in fields["Maintainer"],
          "Maintainer: %r" % fields["Maintainer"])
    depends = fields["Depends"]
    # Worked out from the binaries by dpkg-shlibdeps, besides the fonts named by hand.
    # The plugins' libpulse0 and libqt6printsupport6 among them: the plugins are scanned as the
    # programs are.
    for package in ("libc6", "libqt6widgets6", "libqt6printsupport6", "libpulse0",
                    "fonts-urw-base35"):
        check(package in depends, "Depends lacks %s: %r" % (package, depends))
    check(len(fields["Description"].splitlines()) > 3, "Description has no extended text")


def check_file_list(deb, app_id):
    listing = run(["dpkg-deb", "-c", deb]).stdout.splitlines()
    files = {line.split()[-1].lstrip("./") for line in listing if line.startswith("-")}
    expected = expected_files(app_id)
    check(files == expected, "file list: missing %s, unexpected %s"
          % (sorted(expected - files), sorted(files - expected)))


# Libraries the calculator loads only when first used, through its plugins: never linked to the
# program itself.
LOADED_ON_FIRST_USE = ("libpulse", "libQt6Network", "libQt6PrintSupport")


def check_tree(root, build, version, app_id):
    share = os.path.join(root, "usr", "share")
    needed = run(["readelf", "-d", os.path.join(root, "usr", "bin", "numira")]).stdout
    for library in LOADED_ON_FIRST_USE:
        check(library not in needed, "usr/bin/numira is linked to %s" % library)
    with open(os.path.join(build, "numira.hlp"), "rb") as built:
        hlp = os.path.join(share, "numira", "numira.hlp")
        check(os.path.isfile(hlp) and open(hlp, "rb").read() == built.read(),
              "share/numira/numira.hlp is not the help file of the build")
    # Nothing installed may point into the tree it was built from.
    marker = os.path.realpath(build).encode()
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                data = f.read()
            if path.endswith(".gz"):
                data = gzip.decompress(data)
            check(marker not in data, "%s names the build directory" % os.path.relpath(path, root))
    for size in ICON_SIZES:
        path = os.path.join(share, "icons", "hicolor", "%dx%d" % (size, size), "apps",
                            app_id + ".png")
        with open(path, "rb") as f:
            head = f.read(24)
        check(head[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", head[16:24]) == (size, size),
              "the %d-pixel icon is not a PNG of that size" % size)

    bin_dir = os.path.join(root, "usr", "bin")
    for program in ("numira-keys", "numira-conv"):
        out = run([os.path.join(bin_dir, program), "--version"]).stdout
        check(out == "%s %s\n" % (program, version), "%s --version says %r" % (program, out))
    keys = run([os.path.join(bin_dir, "numira-keys"), "--intl", ",", ".", "360", "n", "0.5", "i",
                "100000", "PV", "PMT"])
    check(keys.returncode == 0 and keys.stdout == "-599.55\n",
          "the unpacked numira-keys gave %r (status %d)" % (keys.stdout, keys.returncode))


def check_validators(root, app_id, version):
    share = os.path.join(root, "usr", "share")
    desktop = os.path.join(share, "applications", app_id + ".desktop")
    result = run(["desktop-file-validate", desktop])
    # Hints are advice; errors and warnings are faults.
    check(result.returncode == 0 and "error:" not in result.stdout
          and "warning:" not in result.stdout, "desktop-file-validate:\n" + result.stdout)
    entry = dict(line.split("=", 1) for line in open(desktop).read().splitlines() if "=" in line)
    check(entry.get("Exec") == "numira %f", "Exec=%r" % entry.get("Exec"))
    check(entry.get("Icon") == app_id, "Icon=%r" % entry.get("Icon"))
    # The validator only hints at a missing main category: the menus need one.
    check("Office" in entry.get("Categories", "").split(";"),
          "Categories=%r has no main category" % entry.get("Categories"))
    check(MIME_TYPE in entry.get("MimeType", "").split(";"), "MimeType=%r" % entry.get("MimeType"))

    metainfo = os.path.join(share, "metainfo", app_id + ".metainfo.xml")
    result = run(["appstreamcli", "validate", "--no-net", metainfo])
    check(result.returncode == 0, "appstreamcli validate:\n" + result.stdout + result.stderr)
    component = ET.parse(metainfo).getroot()
    check(component.findtext("id") == app_id, "the metadata's id is not " + app_id)
    check(component.findtext("launchable") == app_id + ".desktop", "the launchable is wrong")
    releases = [r.get("version") for r in component.iter("release")]
    check(releases[:1] == [version], "the newest release is %r, not %s" % (releases, version))
    check(component.findtext("project_license") == "MIT", "project_license is not MIT")

    for page in ("numira", "numira-keys", "numira-conv"):
        result = run(["mandoc", "-T", "lint", "-W", "warning",
                      os.path.join(share, "man", "man1", page + ".1.gz")])
        check(result.returncode == 0 and not result.stdout,
              "mandoc -T lint %s(1):\n%s%s" % (page, result.stdout, result.stderr))

    package = os.path.join(share, "mime", "packages", app_id + ".xml")
    result = run(["xmllint", "--noout", package])
    check(result.returncode == 0, "xmllint %s:\n%s" % (package, result.stderr))


def check_mime_types(root, data_file, scratch):
    """The compiled MIME database of the unpacked tree, asked through gio as a file manager
    would: by the name's suffix in either case, and by the first line of a file without one."""
    mime = os.path.join(root, "usr", "share", "mime")
    env = dict(os.environ, XDG_DATA_DIRS=os.path.join(root, "usr", "share"),
               XDG_DATA_HOME=os.path.join(scratch, "data-home"))
    result = run(["update-mime-database", mime], env=env)
    if not check(result.returncode == 0 and not result.stderr.strip(),
                 "update-mime-database:\n" + result.stderr):
        return
    files = os.path.join(scratch, "files")
    os.makedirs(files)
    with open(os.path.join(files, "LOAN.FIN"), "w") as f:
        f.write("20\n")
    with open(os.path.join(files, "loan.fin"), "w") as f:
        f.write("20\n")
    if data_file:
        shutil.copy(data_file, os.path.join(files, "saved-state"))
    for name in sorted(os.listdir(files)):
        result = run(["gio", "info", "-a", "standard::content-type", os.path.join(files, name)],
                     env=env)
        check("standard::content-type: " + MIME_TYPE in result.stdout,
              "gio gives %s the type %r" % (name, result.stdout.strip().splitlines()[-1:]))


def mapped_files(pid):
    """The files a process has mapped, from /proc/PID/maps."""
    try:
        with open("/proc/%s/maps" % pid) as f:
            lines = f.read().splitlines()
    except OSError:
        return set()
    return {line.split(None, 5)[5] for line in lines
            if len(line.split(None, 5)) == 6 and line.split(None, 5)[5].startswith("/")}


def check_loaded_from(pid, what, root, build):
    """What a process runs and has mapped comes from the unpacked tree (or the system), never
    from the build tree."""
    exe = os.readlink("/proc/%s/exe" % pid)
    check(exe.startswith(os.path.join(root, "usr", "bin") + "/"), "%s runs %s" % (what, exe))
    marker = os.path.realpath(build) + "/"
    from_build = sorted(f for f in mapped_files(pid) if os.path.realpath(f).startswith(marker))
    check(not from_build, "%s has mapped files of the build tree: %s" % (what, from_build))


def plugin_mapped(pid, root, name):
    return os.path.join(root, "usr", "lib", "numira", "plugins", name) in mapped_files(pid)


def start_sound_server(scratch, env):
    """A PulseAudio server of the test's own: a null sink in the click's format, its socket in the
    scratch directory, and parec recording the sink's monitor into a file. Answers the processes
    and the recording's path; PULSE_SERVER in `env` points at the server."""
    socket = os.path.join(scratch, "pulse-native")
    env["PULSE_SERVER"] = "unix:" + socket
    log = open(os.path.join(scratch, "pulse.log"), "w")
    server = subprocess.Popen(
        ["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--system=no",
         "--use-pid-file=no", "--realtime=no", "--high-priority=no", "--log-target=stderr",
         "--load=module-null-sink sink_name=numira_test format=u8 rate=11025 norewinds=1 "
         "channels=1",
         "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket],
        env=env, stdout=subprocess.DEVNULL, stderr=log)
    processes = [server]
    if not check(wait_for(lambda: run(["pactl", "info"], env=env, timeout=5).returncode == 0, 10),
                 "the sound server did not start"):
        return processes, None
    recording = os.path.join(scratch, "recording.raw")
    with open(recording, "wb") as out:
        processes.append(subprocess.Popen(
            ["parec", "--device=numira_test.monitor", "--format=u8", "--rate=11025",
             "--channels=1", "--latency-msec=20", "--raw"],
            env=env, stdout=out, stderr=log))
    check(wait_for(lambda: os.path.getsize(recording) > 0, 10), "parec recorded nothing")
    return processes, recording


def loud_samples(recording, since):
    with open(recording, "rb") as f:
        f.seek(since)
        return sum(abs(b - 0x80) > 30 for b in f.read())


def check_window(root, build, scratch, artifacts):
    """The unpacked calculator on an X server of its own under a window manager, started from a
    folder outside the build tree with nothing in its environment that names it: it finds what an
    installed program finds beside it. Key Clicks play through its sound plugin (heard on a sound
    server of the test's own), the Print dialog loads its print plugin, F1 opens the help file,
    the Options menu starts the converter; /proc shows that every program and plugin is the
    unpacked one. Keys typed, x copied, the window closed by its Off key, which writes the state
    file. Returns that file."""
    xvfb, display = start_xvfb()
    processes = []
    try:
        if not check(display, "Xvfb did not start"):
            return None
        config = os.path.join(scratch, "config")
        runtime = os.path.join(scratch, "runtime")
        home = os.path.join(scratch, "home")
        os.makedirs(os.path.join(config, "numira"))
        os.makedirs(runtime, mode=0o700)
        os.makedirs(home)
        # The calculator at the left edge and its help window beside it, so that neither covers
        # the other.
        with open(os.path.join(config, "numira", "NUMIRA.INI"), "w") as f:
            f.write("[Location]\nX=0\nY=16\nWidth=640\nHeight=480\n"
                    "[Help]\nX=630\nY=0\nWidth=385\nHeight=740\n")
        # Nothing of the build tree within reach: no variable naming it (a path to search, a
        # library or plugin folder, a font configuration of the tests).
        markers = {os.path.realpath(build), os.path.abspath(build)}
        env = {k: v for k, v in os.environ.items() if not any(m in v for m in markers)}
        env.update(DISPLAY=":" + display, HOME=home, XDG_CONFIG_HOME=config,
                   XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8")
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "FONTCONFIG_FILE"):
            env.pop(name, None)

        def x(*argv):
            return run(list(argv), env=env, timeout=10)

        def named(title):
            """The visible windows named exactly `title` (xdotool's own match ignores case and
            misses the splash, whose name comes from the program's)."""
            found = x("xdotool", "search", "--onlyvisible", "--name", ".*").stdout.split()
            return [w for w in found if x("xdotool", "getwindowname", w).stdout == title + "\n"]

        processes.append(subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL))
        if not check(wait_for(lambda: "window id" in x("xprop", "-root",
                                                        "_NET_SUPPORTING_WM_CHECK").stdout, 10),
                     "openbox did not start"):
            return None
        sound, recording = start_sound_server(scratch, env)
        processes += sound

        # Started from a folder outside the build tree, as a desktop starts it.
        numira = subprocess.Popen([os.path.join(root, "usr", "bin", "numira")], env=env,
                                  cwd=home, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                  text=True)
        processes.append(numira)
        found = wait_for(lambda: named("Numira"), 15)
        if not check(found, "the unpacked numira showed no window"):
            return None
        window = found[0]
        # The splash is the window named after the program; keys go to the face once it is gone.
        check(wait_for(lambda: not named("numira"), 10), "the splash stayed")

        def shown_titles():
            found = x("xdotool", "search", "--onlyvisible", "--name", ".+").stdout.split()
            return [x("xdotool", "getwindowname", w).stdout.strip() for w in found]

        def focus():
            x("xdotool", "windowfocus", "--sync", window)
            time.sleep(0.2)

        # Options / Key Clicks, then keys: each click plays through the sound plugin.
        check(not plugin_mapped(numira.pid, root, "numira-sound.so"),
              "the sound plugin was loaded before the Options menu opened")
        focus()
        x("xdotool", "key", "--delay", "300", "alt+o", "k")
        heard_before = os.path.getsize(recording) if recording else 0
        # The monthly payment of a loan of 100000 over 360 months at 0.5 percent a month.
        x("xdotool", "type", "--delay", "60", "360n.5i100000pm")
        check(plugin_mapped(numira.pid, root, "numira-sound.so"),
              "Key Clicks did not load the unpacked sound plugin")
        if recording:
            check(wait_for(lambda: loud_samples(recording, heard_before) > 100, 5),
                  "no key click was heard")
        x("xdotool", "key", "--delay", "60", "ctrl+c")
        copied = wait_for(lambda: x("xclip", "-o", "-selection", "clipboard").stdout
                          .startswith("-599.55"), 5)
        check(copied, "the unpacked numira did not compute and copy the payment")
        os.makedirs(artifacts, exist_ok=True)
        check(window_picture(env, window, os.path.join(artifacts, "numira.png")),
              "no picture of the unpacked numira's window")

        # Options / Use Conversion Calculator starts the converter that lies beside the program.
        focus()
        x("xdotool", "key", "--delay", "300", "alt+o", "u")
        converter = wait_for(lambda: named("Numira Conversion Calculator"), 10)
        if check(converter, "the Options menu started no conversion calculator"):
            pid = x("xdotool", "getwindowpid", converter[0]).stdout.strip()
            if check(pid.isdigit(), "the conversion calculator has no process id"):
                exe = os.readlink("/proc/%s/exe" % pid)
                check(exe == os.path.join(root, "usr", "bin", "numira-conv"),
                      "the menu started %s" % exe)
                check_loaded_from(pid, "the conversion calculator", root, build)
                os.kill(int(pid), signal.SIGTERM)
                wait_for(lambda: not named("Numira Conversion Calculator"), 5)

        # F1: the index of the help file of the unpacked tree (in share/numira, not beside the
        # program); then help mode and a click on the 5 key: its topic.
        focus()
        x("xdotool", "key", "F1")
        check(wait_for(lambda: named("Numira Help - Index"), 10),
              "F1 showed no help index but %s" % shown_titles())
        focus()
        x("xdotool", "key", "shift+F1")
        x("xdotool", "mousemove", "--window", window, str(FIVE_KEY[0]), str(FIVE_KEY[1]),
          "click", "1")
        check(wait_for(lambda: named("Numira Help - The 5 key"), 10),
              "the unpacked numira showed no help topic")

        # The schedule's Print dialog loads the print plugin.
        check(not plugin_mapped(numira.pid, root, "numira-print.so"),
              "the print plugin was loaded before the Print dialog opened")
        focus()
        x("xdotool", "key", "--delay", "300", "alt+s", "a")
        schedule = wait_for(lambda: named("Amortization Schedule"), 10)
        if check(schedule, "the Show menu opened no schedule"):
            x("xdotool", "windowfocus", "--sync", schedule[0])
            time.sleep(0.3)
            x("xdotool", "key", "alt+p")
            dialog = wait_for(lambda: named("Print"), 10)
            if check(dialog, "the schedule opened no Print dialog"):
                check(plugin_mapped(numira.pid, root, "numira-print.so"),
                      "the Print dialog did not load the unpacked print plugin")
                x("xdotool", "windowfocus", "--sync", dialog[0])
                x("xdotool", "key", "Escape")
                wait_for(lambda: not named("Print"), 10)
            x("xdotool", "windowfocus", "--sync", schedule[0])
            x("xdotool", "key", "Escape")
            check(wait_for(lambda: not named("Amortization Schedule"), 10),
                  "the schedule stayed open")
        check_loaded_from(numira.pid, "numira", root, build)

        focus()
        x("xdotool", "mousemove", "--window", window, str(OFF_KEY[0]), str(OFF_KEY[1]), "click", "1")
        try:
            status = numira.wait(10)
        except subprocess.TimeoutExpired:
            status = None
        check(status == 0, "numira ended with %s: %s" % (status, numira.stderr.read()
                                                          if status is not None else ""))
        state = os.path.join(config, "numira", "NUMIRA.FIN")
        return state if check(os.path.isfile(state), "numira kept no state file") else None
    finally:
        for p in reversed(processes):
            if p.poll() is None:
                p.kill()
                p.wait()
        stop_xvfb(xvfb)


def check_lintian(deb):
    result = run(["lintian", "--fail-on", "error", "--display-level", ">=warning", deb],
                 timeout=300)
    report = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
    check(result.returncode == 0, "lintian:\n" + "\n".join(report) + result.stderr)
    for line in report:
        print("lintian " + line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()

    scratch = tempfile.mkdtemp(prefix="numira-package-")
    try:
        debs = build_package(args.build, os.path.join(scratch, "out"))
        if debs is not None and check(len(debs) == 1, "cpack made %s" % debs):
            deb = debs[0]
            check_fields(deb, args.version)
            check_file_list(deb, args.app_id)
            root = os.path.join(scratch, "root")
            result = run(["dpkg-deb", "-x", deb, root])
            if check(result.returncode == 0, "dpkg-deb -x: " + result.stderr):
                check_tree(root, args.build, args.version, args.app_id)
                check_validators(root, args.app_id, args.version)
                state = check_window(root, args.build, os.path.join(scratch, "window"),
                                     args.artifacts)
                check_mime_types(root, state, scratch)
            check_lintian(deb)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for message in failures:
        print("FAIL: " + message)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

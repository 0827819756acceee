#!/usr/bin/env python3
"""The Debian package as a user gets it: built with CPack from the build tree into a directory of
its own, its fields and file list checked, unpacked with dpkg-deb into a scratch root, and the
unpacked programs run from there: numira-keys on a calculation, numira on an X server of its own
(Xvfb) with typed keys and the clipboard, a help topic shown from the installed help file, the
converter started from its menu item, each program's version. The desktop entry, the AppStream
metadata, the manual pages and the MIME package go through their validators, the MIME package
also through update-mime-database and gio, which must name the data file type for a file by its
name and for one by its first line; lintian must find no error.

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
# Places on the face of 640 x 480: the Off key, the 5 key, the Options menu.
OFF_KEY = (40, 427)
FIVE_KEY = (474, 238)
OPTIONS_MENU = (153, 9)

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


def check_window(root, scratch, artifacts):
    """The unpacked calculator on an X server of its own: the converter started from the menu,
    keys typed, x copied, a help topic shown, the window closed by its Off key, which writes the
    state file. Returns that file."""
    xvfb, display = start_xvfb()
    processes = []
    try:
        if not check(display, "Xvfb did not start"):
            return None
        config = os.path.join(scratch, "config")
        runtime = os.path.join(scratch, "runtime")
        os.makedirs(os.path.join(config, "numira"))
        os.makedirs(runtime, mode=0o700)
        # The calculator at the left edge and its help window beside it, so that neither covers
        # the other.
        with open(os.path.join(config, "numira", "NUMIRA.INI"), "w") as f:
            f.write("[Location]\nX=0\nY=16\nWidth=640\nHeight=480\n"
                    "[Help]\nX=630\nY=0\nWidth=385\nHeight=740\n")
        env = dict(os.environ, DISPLAY=":" + display, XDG_CONFIG_HOME=config,
                   XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8")
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("WAYLAND_DISPLAY", None)

        def x(*argv):
            return run(list(argv), env=env, timeout=10)

        def named(title):
            """The visible windows named exactly `title` (xdotool's own match ignores case and
            misses the splash, whose name comes from the program's)."""
            found = x("xdotool", "search", "--onlyvisible", "--name", ".*").stdout.split()
            return [w for w in found if x("xdotool", "getwindowname", w).stdout == title + "\n"]

        # Started from somewhere else than its own directory, as a desktop starts it.
        numira = subprocess.Popen([os.path.join(root, "usr", "bin", "numira")], env=env,
                                  cwd=scratch, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                  text=True)
        processes.append(numira)
        found = wait_for(lambda: named("Numira"), 15)
        if not check(found, "the unpacked numira showed no window"):
            return None
        window = found[0]
        # The splash is the window named after the program; keys go to the face once it is gone.
        check(wait_for(lambda: not named("numira"), 10), "the splash stayed")

        # Options / Use Conversion Calculator starts the converter that lies beside the program.
        x("xdotool", "windowfocus", "--sync", window)
        x("xdotool", "mousemove", "--window", window, str(OPTIONS_MENU[0]), str(OPTIONS_MENU[1]),
          "click", "1")
        time.sleep(0.3)
        x("xdotool", "key", "u")
        converter = wait_for(lambda: named("Numira Conversion Calculator"), 10)
        if check(converter, "the Options menu started no conversion calculator"):
            pid = x("xdotool", "getwindowpid", converter[0]).stdout.strip()
            if check(pid.isdigit(), "the conversion calculator has no process id"):
                exe = os.readlink("/proc/%s/exe" % pid)
                check(exe == os.path.join(root, "usr", "bin", "numira-conv"),
                      "the menu started %s" % exe)
                os.kill(int(pid), signal.SIGTERM)

        x("xdotool", "windowfocus", "--sync", window)
        # The monthly payment of a loan of 100000 over 360 months at 0.5 percent a month.
        x("xdotool", "type", "--delay", "60", "360n.5i100000pm")
        x("xdotool", "key", "--delay", "60", "ctrl+c")
        copied = wait_for(lambda: x("xclip", "-o", "-selection", "clipboard").stdout
                          .startswith("-599.55"), 5)
        check(copied, "the unpacked numira did not compute and copy the payment")
        os.makedirs(artifacts, exist_ok=True)
        check(window_picture(env, window, os.path.join(artifacts, "numira.png")),
              "no picture of the unpacked numira's window")

        # Help mode and a click on the 5 key: its topic, from the help file of the unpacked tree
        # (in share/numira, not beside the program).
        x("xdotool", "key", "shift+F1")
        x("xdotool", "mousemove", "--window", window, str(FIVE_KEY[0]), str(FIVE_KEY[1]),
          "click", "1")
        check(wait_for(lambda: named("Numira Help - The 5 key"), 10),
              "the unpacked numira showed no help topic")
        x("xdotool", "windowfocus", "--sync", window)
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
        for p in processes:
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
                state = check_window(root, os.path.join(scratch, "window"), args.artifacts)
                check_mime_types(root, state, scratch)
            check_lintian(deb)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for message in failures:
        print("FAIL: " + message)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The manuals held against the programs: for numira, numira-keys and numira-conv, what each
program's own --help says (its options, the exit statuses of its "Exit status:" paragraph, its
number of significant digits) is what its manual page and the README say (the README's
synopsis of a program names its options too), and -h prints the same text as --help. The AppStream description states the same digits.

    manuals_test.py BINARY_DIR SOURCE_DIR
"""
import os
import re
import subprocess
import sys

PROGRAMS = ("numira", "numira-keys", "numira-conv")
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def usage(binary_dir, program, option):
    # No display: the texts must answer without one.
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    result = subprocess.run([os.path.join(binary_dir, program), option], env=env,
                            capture_output=True, text=True, timeout=10)
    check(result.returncode == 0, "%s %s ended with %d" % (program, option, result.returncode))
    return result.stdout


def statuses_of_usage(text):
    """The statuses of the usage's "Exit status:" paragraph: "0 done, 1 ..., 2 ..."."""
    match = re.search(r"Exit status:(.*?)(?:\n\n|\Z)", text, re.S)
    if not match:
        return set()
    paragraph = " ".join(match.group(1).split())
    return {int(n) for n in re.findall(r"(?:^|, )(\d+) ", paragraph)}


def digits_of(text):
    return set(re.findall(r"(\w+)\s+significant\s+digits", " ".join(text.split())))


def man_text(source_dir, program):
    with open(os.path.join(source_dir, "package", "man", program + ".1.in")) as f:
        return f.read()


def man_section(page, name):
    match = re.search(r"^\.SH %s\n(.*?)(?=^\.SH |\Z)" % re.escape(name), page, re.S | re.M)
    return match.group(1) if match else ""


def plain(roff):
    return roff.replace("\\-", "-").replace("\\&", "")


def readme_statuses(source_dir):
    """The README's table of exit statuses: program -> statuses."""
    with open(os.path.join(source_dir, "README.md")) as f:
        text = f.read()
    section = text.split("## Exit statuses", 1)[1].split("\n## ", 1)[0]
    table = {}
    program = None
    for line in section.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 3 or not cells[1].isdigit():
            continue
        if cells[0]:
            program = cells[0].strip("`")
        table.setdefault(program, set()).add(int(cells[1]))
    return table


def readme_synopsis_options(source_dir, program):
    """The options of the synopsis block under the README's "## PROGRAM" heading, or None."""
    with open(os.path.join(source_dir, "README.md")) as f:
        text = f.read()
    match = re.search(r"^## %s\n+```\n(.*?)```" % re.escape(program), text, re.S | re.M)
    if not match:
        return None
    return set(re.findall(r"(?<![\w-])(--?[a-z][a-z-]*)", match.group(1)))


def main():
    binary_dir, source_dir = sys.argv[1], sys.argv[2]
    readme = readme_statuses(source_dir)
    digits = set()
    for program in PROGRAMS:
        text = usage(binary_dir, program, "--help")
        check(usage(binary_dir, program, "-h") == text, "%s -h is not --help" % program)
        page = man_text(source_dir, program)

        statuses = statuses_of_usage(text)
        check(0 in statuses and len(statuses) >= 2,
              "%s --help names the statuses %r" % (program, sorted(statuses)))
        page_statuses = {int(n) for n in
                         re.findall(r"^\.B (\d+)$", man_section(page, "EXIT STATUS"), re.M)}
        check(page_statuses == statuses, "%s(1) names the statuses %r, --help %r"
              % (program, sorted(page_statuses), sorted(statuses)))
        check(readme.get(program) == statuses, "the README names the statuses %r of %s, --help %r"
              % (sorted(readme.get(program, ())), program, sorted(statuses)))

        options = set(re.findall(r"(?<![\w-])(--?[a-z][a-z-]*)", text.split("Exit status:")[0]))
        options = {o for o in options if re.search(r"^\s+(?:-h, )?%s\b" % re.escape(o), text,
                                                    re.M)}
        check({"-h", "--help", "--version"} <= options, "%s --help lists %r" % (program, options))
        page_options = set(re.findall(r"(?<![\w-])(--?[a-z][a-z-]*)",
                                      plain(man_section(page, "OPTIONS"))))
        check(options <= page_options, "%s(1) lacks the options %r"
              % (program, sorted(options - page_options)))
        synopsis = readme_synopsis_options(source_dir, program)
        working = options - {"-h", "--help", "--version"}
        check(synopsis is None or working <= synopsis, "the README's synopsis of %s lacks %r"
              % (program, sorted(working - (synopsis or set()))))

        said = digits_of(text)
        check(len(said) <= 1, "%s --help states %r significant digits" % (program, said))
        digits |= said
        check(digits_of(plain(page)) <= said and (not said or digits_of(plain(page))),
              "%s(1) states %r significant digits, --help %r"
              % (program, digits_of(plain(page)), said))

    check(len(digits) == 1, "the programs state %r significant digits" % digits)
    with open(os.path.join(source_dir, "package", "numira.metainfo.xml.in")) as f:
        check(digits_of(f.read()) == digits, "the AppStream description's digits differ")
    with open(os.path.join(source_dir, "README.md")) as f:
        check(digits_of(f.read()) <= digits, "the README's digits differ from %r" % digits)

    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    if not failures:
        print("passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

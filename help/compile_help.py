#!/usr/bin/env python3
"""Compiles the help sources help/*.md into the one help file numira.hlp.

Sources
-------
Each source file starts with a line ``<!-- group: NAME -->`` that names the group its topics are
listed under in the index. Files are read in the order of their names, and the groups and topics
keep that order.

A topic starts with a level-1 heading whose line ends with its context numbers in braces, one or
more decimal numbers separated by blanks:

    # The 5 key {28}
    # Date functions {4316 4326}

Everything up to the next such heading (or the end of the file) is the topic's body, in Markdown.
A topic links to another by context number: ``[the ENTER key](#36)``. A body line that is exactly
``{{index}}`` is replaced by the list of all topics, group by group. Worked examples are fenced
blocks of class ``keys``: console tokens, and on the last line ``→`` and the display text.

The first topic that carries the line ``{{index}}`` is the index; the topic numbered
HELP_ON_HELP is the help on using help.

File format (UTF-8 text, LF line ends)
--------------------------------------
    NUMIRA-HELP 1
    index <number of the index topic>
    help-on-help <number of the topic on using help>
    topic <number> [<number> ...]
    title <title>
    group <group>
    lines <count>
    <count lines of Markdown body>
    topic ...

The header lines come first, in this order; then one record per topic. Titles and groups are one
line each. Bodies are kept as written, except that ``{{index}}`` is expanded and trailing blank
lines are dropped.

The compiler stops with a message naming the source line for a heading without numbers, a number
used twice, a file without its group line, or a missing index. Links to numbers that have no
topic are left for the tests to report.

Usage: compile_help.py OUTPUT SOURCE.md ...
"""

import re
import sys

HELP_ON_HELP = 6003
HEADING = re.compile(r"^# (.*?)\s*\{([^}]*)\}\s*$")
GROUP = re.compile(r"^<!--\s*group:\s*(.*?)\s*-->\s*$")


class HelpError(Exception):
    pass


def parse_source(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    if not lines or not GROUP.match(lines[0]):
        raise HelpError(f"{path}:1: the file must start with <!-- group: NAME -->")
    group = GROUP.match(lines[0]).group(1)
    topics = []
    fenced = False
    for number, line in enumerate(lines[1:], start=2):
        if line.startswith("```"):
            fenced = not fenced
        heading = None if fenced else HEADING.match(line)
        if heading:
            title, numbers = heading.group(1), heading.group(2).split()
            if not numbers or not all(n.isdigit() for n in numbers):
                raise HelpError(f"{path}:{number}: context numbers must be decimal: {line}")
            topics.append({"title": title, "numbers": [int(n) for n in numbers],
                           "group": group, "body": [], "where": f"{path}:{number}"})
        elif not fenced and line.startswith("# "):
            raise HelpError(f"{path}:{number}: a topic heading needs its numbers in braces")
        elif topics:
            topics[-1]["body"].append(line)
        elif line.strip():
            raise HelpError(f"{path}:{number}: text before the first topic")
    return topics


def index_lines(topics):
    out = []
    group = None
    for topic in topics:
        if topic["group"] != group:
            group = topic["group"]
            out += ["", f"## {group}", ""]
        out.append(f"- [{topic['title']}](#{topic['numbers'][0]})")
    return out[1:]


def compile_help(sources):
    topics = []
    for path in sources:
        topics += parse_source(path)
    seen = {}
    for topic in topics:
        for n in topic["numbers"]:
            if n in seen:
                raise HelpError(f"{topic['where']}: number {n} is already used at {seen[n]}")
            seen[n] = topic["where"]
    index = next((t for t in topics if "{{index}}" in t["body"]), None)
    if index is None:
        raise HelpError("no topic holds the line {{index}}")
    if HELP_ON_HELP not in seen:
        raise HelpError(f"no topic numbered {HELP_ON_HELP} (help on using help)")
    out = ["NUMIRA-HELP 1", f"index {index['numbers'][0]}", f"help-on-help {HELP_ON_HELP}"]
    listing = index_lines(topics)
    for topic in topics:
        body = []
        for line in topic["body"]:
            body += listing if line == "{{index}}" else [line]
        while body and not body[0].strip():
            body.pop(0)
        while body and not body[-1].strip():
            body.pop()
        out.append("topic " + " ".join(str(n) for n in topic["numbers"]))
        out.append("title " + topic["title"])
        out.append("group " + topic["group"])
        out.append(f"lines {len(body)}")
        out += body
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) < 3:
        sys.stderr.write("usage: compile_help.py OUTPUT SOURCE.md ...\n")
        return 2
    try:
        text = compile_help(sorted(argv[2:]))
    except (HelpError, OSError) as e:
        sys.stderr.write(f"compile_help: {e}\n")
        return 1
    with open(argv[1], "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Fails when a folder of game/ includes a folder it may not include.

The allowed includes are written once, in the table of docs/FOLDERS.md: each folder of game/ and
the folders it may include. The table must name every folder of game/ and must itself point one
way (no circle through it). Then every `#include "game/<folder>/..."` in a source or header under
game/ is checked against its own folder's row. The few includes that are waiting for pending work
are listed by file and header in the same document, under "Known exceptions".

Usage: check-folder-includes.py [SOURCE_DIR]   (exit 1 and one line per finding when any is found)
"""
import os
import re
import sys

DOC = "docs/FOLDERS.md"
INCLUDE = re.compile(r'^\s*#\s*include\s+[<"]game/([^/">]+)/([^">]+)[">]')
ROW = re.compile(r"^\|\s*`([a-z]+)`\s*\|(.*)\|\s*$")
EXCEPTION = re.compile(r"^-\s*`(game/[^`]+)`\s*includes\s*`(game/[^`]+)`")


def fail(msg):
    print("check-folder-includes: " + msg, file=sys.stderr)
    sys.exit(2)


def read_rules(root):
    path = os.path.join(root, DOC)
    try:
        lines = open(path, encoding="utf-8").read().splitlines()
    except OSError as e:
        fail(f"cannot read {DOC}: {e.strerror}")
    allowed, exceptions = {}, set()
    for line in lines:
        m = ROW.match(line)
        if m:
            targets = re.findall(r"`([a-z]+)`", m.group(2))
            allowed[m.group(1)] = set(targets)
            continue
        m = EXCEPTION.match(line)
        if m:
            exceptions.add((m.group(1), m.group(2)))
    if len(allowed) < 3:
        fail(f"found only {len(allowed)} rows in the table of {DOC}: has it changed shape?")
    return allowed, exceptions


def find_circle(allowed):
    """A circle through the allowed includes, as a list of folders; None when they point one way."""
    state = {}

    def visit(f, stack):
        state[f] = "open"
        stack.append(f)
        for t in sorted(allowed.get(f, ())):
            if state.get(t) == "open":
                return stack[stack.index(t):] + [t]
            if t not in state:
                found = visit(t, stack)
                if found:
                    return found
        stack.pop()
        state[f] = "done"
        return None

    for f in sorted(allowed):
        if f not in state:
            found = visit(f, [])
            if found:
                return found
    return None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    game = os.path.join(root, "game")
    if not os.path.isdir(game):
        fail(f"no game/ folder under {root}")
    allowed, exceptions = read_rules(root)
    folders = sorted(d for d in os.listdir(game) if os.path.isdir(os.path.join(game, d)))
    findings = []
    for f in folders:
        if f not in allowed:
            findings.append(f"{DOC}: the folder game/{f} has no row: say which folders it may include")
    for f, targets in sorted(allowed.items()):
        for t in sorted(targets - set(folders)):
            findings.append(f"{DOC}: the row of {f} names {t}, which is no folder of game/")
    circle = find_circle(allowed)
    if circle:
        findings.append(f"{DOC}: the allowed includes go round in a circle: {' -> '.join(circle)}")

    used = set()
    for dirpath, _, files in os.walk(game):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            own = rel.split("/")[1]
            for n, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
                m = INCLUDE.match(line)
                if not m or m.group(1) == own:
                    continue
                target = m.group(1)
                header = f"game/{target}/{m.group(2)}"
                if target in allowed.get(own, set()):
                    continue
                if (rel, header) in exceptions:
                    used.add((rel, header))
                    continue
                may = ", ".join(sorted(allowed.get(own, set()))) or "no other folder"
                findings.append(f"{rel}:{n}: {own} includes {header}; {own} may include {may} ({DOC})")
    for rel, header in sorted(exceptions - used):
        print(f"check-folder-includes: note: the exception {rel} -> {header} is no longer needed; "
              f"remove it from {DOC}")
    for line in findings:
        print(line)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Fails when a name of the game's content appears under engine/.

The names come from where the game defines them: the sprite recipes of game/art, the clips of
game/audio, the layer names of data/layers.json, the maps of data/maps.json and the executable's
title and identifier in app/AppInfo.h. A name counts as found when it stands as a whole word (not
inside a longer identifier), case included, in code, string literals or comments alike.

Names that are also plain words of an engine's own vocabulary ("box", "floor", "shadow", "UI",
"Error", ...) are looked for only inside string literals, where a game name would be data, not
prose: the engine may say "a box collider" or "the UI canvas" but not ask for the sprite "box".

Usage: check-engine-names.py [SOURCE_DIR]   (exit 1 and one line per finding when any is found)
"""
import json
import os
import re
import sys

# Words of an engine's own vocabulary that the game also uses as content names: the UI layer and
# engine/ui, a bounding box, std::floor, LogLevel::Error, wall-clock time, ghost contacts, a camera
# pan, the player's finger, a message receiver, and verbs a comment starts with.
ENGINE_WORDS = {
    "UI", "box", "floor", "shadow", "player", "Player", "Item", "Error", "wall", "ghost", "pan", "Pan",
    "receiver", "Click", "Run", "Drop", "Hide", "Win", "Lose", "Door",
}

# Places that hold a game name for a reason that goes away with pending work: path -> names.
# None now; the check notes an entry whose file no longer holds the name.
PENDING = {}


def fail(msg):
    print("check-engine-names: " + msg, file=sys.stderr)
    sys.exit(2)


def table_names(path, pattern, what):
    text = open(path, encoding="utf-8").read()
    names = re.findall(pattern, text, re.M)
    if len(names) < 5:
        fail(f"found only {len(names)} {what} in {path}: has its table changed shape?")
    return names


def content_names(root):
    names = {}

    def add(name, source):
        if name:
            names.setdefault(name, source)

    # Table rows: {"name", {w, h, ...}} in the art, {"Name", [](...) {...}} in the sounds.
    for n in table_names(os.path.join(root, "game/art/GameArt.cpp"), r'^\s*\{"([^"]+)",\s*\{', "sprite recipes"):
        add(n, "game/art")
    for n in table_names(os.path.join(root, "game/audio/GameSounds.cpp"), r'^\s*\{"([^"]+)",\s*\[', "sounds"):
        add(n, "game/audio")
    layers = json.load(open(os.path.join(root, "data/layers.json"), encoding="utf-8")).get("layers", [])
    if len(layers) < 2:
        fail("data/layers.json names no layers")
    for n in layers:
        if n == "Default":
            continue  # the engine's own layer 0
        # "wallA1".."wallA4" are a family named by their stem in masks ("wallA*").
        add(n, "data/layers.json")
        stem = re.sub(r"\d+$", "", n)
        if stem != n:
            add(stem, "data/layers.json")
    catalogue = json.load(open(os.path.join(root, "data/maps.json"), encoding="utf-8")).get("maps", [])
    for m in catalogue:
        add(m.get("nameMap", ""), "data/maps.json")
        add(m.get("template", ""), "data/maps.json")
    info = open(os.path.join(root, "app/AppInfo.h"), encoding="utf-8").read()
    for key in ("kProductName", "kIdentifier"):
        m = re.search(key + r'\s*=\s*"([^"]+)"', info)
        if not m:
            fail(f"app/AppInfo.h has no {key}")
        add(m.group(1), "app/AppInfo.h")
        if key == "kProductName":
            add(m.group(1).replace(" ", "").lower(), "app/AppInfo.h")  # "lootrun"
    return names


def literals(line):
    return re.findall(r'"((?:[^"\\]|\\.)*)"', line)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    names = content_names(root)
    patterns = {n: re.compile(r"(?<![A-Za-z0-9_])" + re.escape(n) + r"(?![A-Za-z0-9_])") for n in names}
    findings = []
    pending_used = set()
    engine = os.path.join(root, "engine")
    for dirpath, _, files in os.walk(engine):
        for f in sorted(files):
            if not f.endswith((".h", ".cpp", ".hpp", ".inl")):
                continue
            path = os.path.join(dirpath, f)
            rel = os.path.relpath(path, root)
            for no, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
                for n, pat in patterns.items():
                    texts = literals(line) if n in ENGINE_WORDS else [line]
                    if not any(pat.search(t) for t in texts):
                        continue
                    if n in PENDING.get(rel, ()):
                        pending_used.add((rel, n))
                        continue
                    findings.append(f"{rel}:{no}: '{n}' (from {names[n]}): {line.strip()}")
    for rel, ns in PENDING.items():
        for n in sorted(ns):
            if (rel, n) not in pending_used:
                print(f"check-engine-names: note: {rel} no longer holds '{n}'; drop it from PENDING")
    if findings:
        print("The engine names the game's content; move these to game/, data/ or app/:")
        for line in findings:
            print("  " + line)
        return 1
    print(f"check-engine-names: {len(names)} content names, none under engine/")
    return 0


if __name__ == "__main__":
    sys.exit(main())

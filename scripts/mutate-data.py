#!/usr/bin/env python3
"""Runs the game on mutated copies of data/ and sorts what each copy did.

Every case copies data/ to a scratch folder, breaks one thing in one file (a wrong type, a missing
field, a huge or non-finite number, a huge array, deep nesting, a point off the map, broken UTF-8,
a cut-off file, a duplicate key), then runs the game headless straight into a map. A case passes
when the game either rejects the data with its one-line reason (exit 2) or runs the map to the end
(exit 0); a crash, a hang, a sanitizer report or any other exit is a failure. Build with
`make test` first to run the sanitizer build:

    scripts/mutate-data.py --lootrun build-test/lootrun --jobs 4
"""
import argparse
import concurrent.futures
import copy
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from collections import Counter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")

WRONG_TYPES = ["x", 7, 2.5, True, None, [], {}, [1], {"a": 1}]
HUGE_NUMBERS = [1e30, -1e30, 1e308, -1e308, 1e10, -1e10, 5e-324, 99999999999999999999999,
                18446744073709551615, 9223372036854775808, -9223372036854775809, 2147483648, -2147483649]
NON_FINITE = ["NaN", "Infinity", "-Infinity", "1e999"]  # text, not JSON values


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f, object_pairs_hook=lambda pairs: dict(pairs))


def paths(value, prefix=()):
    """Every path to a value inside `value`, containers included."""
    yield prefix
    if isinstance(value, dict):
        for k, v in value.items():
            yield from paths(v, prefix + (k,))
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from paths(v, prefix + (i,))


def get(doc, path):
    for p in path:
        doc = doc[p]
    return doc


def put(doc, path, value):
    get(doc, path[:-1])[path[-1]] = value


def delete(doc, path):
    parent = get(doc, path[:-1])
    del parent[path[-1]]


def points(doc, prefix=()):
    """Paths of [x, y] pairs."""
    for p in paths(doc):
        v = get(doc, p)
        if isinstance(v, list) and len(v) == 2 and all(isinstance(n, (int, float)) for n in v):
            yield p


class Case:
    def __init__(self, label, file, map_id, text):
        self.label, self.file, self.map_id, self.text = label, file, map_id, text


def dump(doc):
    return json.dumps(doc, indent=1)


def cases_for(file, doc, map_id, rng, per_kind):
    out = []
    all_paths = [p for p in paths(doc) if p]
    leaves = [p for p in all_paths if not isinstance(get(doc, p), (dict, list))]
    keyed = [p for p in all_paths if isinstance(p[-1], str)]

    def add(label, mutated):
        out.append(Case(label, file, map_id, mutated if isinstance(mutated, str) else dump(mutated)))

    for p in rng.sample(all_paths, min(per_kind, len(all_paths))):
        d = copy.deepcopy(doc)
        v = rng.choice(WRONG_TYPES)
        put(d, p, v)
        add("type %s = %s" % ("/".join(map(str, p)), json.dumps(v)), d)
    for p in rng.sample(keyed, min(per_kind, len(keyed))):
        d = copy.deepcopy(doc)
        delete(d, p)
        add("missing " + "/".join(map(str, p)), d)
    numeric = [p for p in leaves if isinstance(get(doc, p), (int, float)) and not isinstance(get(doc, p), bool)]
    for p in rng.sample(numeric, min(per_kind, len(numeric))):
        d = copy.deepcopy(doc)
        v = rng.choice(HUGE_NUMBERS)
        put(d, p, v)
        add("huge %s = %s" % ("/".join(map(str, p)), json.dumps(v)), d)
    for p in rng.sample(numeric, min(per_kind // 2, len(numeric))):
        marker = 123456.789012
        d = copy.deepcopy(doc)
        put(d, p, marker)
        add("non-finite " + "/".join(map(str, p)), dump(d).replace(str(marker), rng.choice(NON_FINITE), 1))
    if "size" in doc:
        w, h = doc["size"]
        pts = [p for p in points(doc) if p[0] != "size"]
        for p in rng.sample(pts, min(per_kind, len(pts))):
            d = copy.deepcopy(doc)
            x, y = get(d, p)
            v = rng.choice([[w + 5, y], [-3, y], [x, h + 0.01], [x, -0.01], [1e10, y], [x, -1e308]])
            put(d, p, v)
            add("off-map %s = %s" % ("/".join(map(str, p)), json.dumps(v)), d)
        rects = [p for p in all_paths if p[-1] == "rect"]
        for p in rng.sample(rects, min(per_kind // 2, len(rects))):
            d = copy.deepcopy(doc)
            x, y, rw, rh = get(d, p)
            v = rng.choice([[x, y, 1e30, rh], [x, y, rw, 1e10], [w - 0.1, y, rw, rh], [-1, y, rw, rh],
                            [x, y, 0, rh], [x, y, -rw, rh], [0, 0, w, h]])
            put(d, p, v)
            add("rect %s = %s" % ("/".join(map(str, p)), json.dumps(v)), d)
    # Huge arrays.
    lists = [p for p in all_paths if isinstance(get(doc, p), list) and get(doc, p) and
             isinstance(get(doc, p)[0], (dict, list))]
    for p in lists:
        for n in (1000, 100000):
            d = copy.deepcopy(doc)
            v = get(d, p)
            put(d, p, [copy.deepcopy(v[i % len(v)]) for i in range(n)])
            add("array x%d %s" % (n, "/".join(map(str, p))), d)
    # Broken UTF-8 in a string, and a truncated file.
    strings = [p for p in leaves if isinstance(get(doc, p), str)]
    for p in rng.sample(strings, min(per_kind // 2, len(strings))):
        marker = "MUTATION-MARKER"
        d = copy.deepcopy(doc)
        put(d, p, marker)
        bad = rng.choice(["\xff\xfe", "\xc3", "\xe2\x82", "\xed\xa0\x80", "\x00"])
        out.append(Case("utf8 " + "/".join(map(str, p)), file, map_id,
                        dump(d).replace(marker, "a" + bad + "b").encode("latin-1", "replace").decode("latin-1")))
    # Nesting far deeper than any reader should follow.
    for p in rng.sample(all_paths, min(per_kind // 4, len(all_paths))):
        marker = "MUTATION-MARKER"
        d = copy.deepcopy(doc)
        put(d, p, marker)
        n = rng.choice([300, 100000])
        add("deep x%d %s" % (n, "/".join(map(str, p))), dump(d).replace(json.dumps(marker), "[" * n + "]" * n))
    text = dump(doc)
    for cut in rng.sample(range(1, len(text)), min(per_kind // 2, len(text) - 1)):
        add("truncated at %d" % cut, text[:cut])
    # Duplicate keys (the second value differs).
    for p in rng.sample(keyed, min(per_kind // 2, len(keyed))):
        key = json.dumps(p[-1])
        m = [mm.start() for mm in re.finditer(re.escape(key) + r"\s*:", text)]
        if not m:
            continue
        at = m[0]
        add("duplicate " + "/".join(map(str, p)), text[:at] + key + ": 0, " + text[at:])
    return out


def build_cases(seed, per_kind):
    rng = random.Random(seed)
    cases = []
    catalogue = load(os.path.join(DATA, "maps.json"))
    for entry in catalogue["maps"]:
        if entry.get("mapComingSoon"):
            continue
        file = os.path.join("maps", entry["template"] + ".json")
        cases += cases_for(file, load(os.path.join(DATA, file)), entry["idMap"], rng, per_kind)
    cases += cases_for("maps.json", catalogue, 1, rng, per_kind)
    cases += cases_for("game.json", load(os.path.join(DATA, "game.json")), 2, rng, per_kind)
    # Every other file the game reads at start (layers, settings, ad units, sandbox inventories).
    for folder, _, files in sorted(os.walk(DATA)):
        for name in sorted(files):
            file = os.path.relpath(os.path.join(folder, name), DATA)
            if name.endswith(".json") and file not in ("maps.json", "game.json") and not file.startswith("maps" + os.sep):
                # The tutorial's steps are read on map 0, the map that plays them.
                map_id = 0 if file == "tutorial.json" else 1
                cases += cases_for(file, load(os.path.join(DATA, file)), map_id, rng, per_kind)
    # The catalogue out of order.
    d = copy.deepcopy(catalogue)
    d["maps"][0], d["maps"][1] = d["maps"][1], d["maps"][0]
    cases.append(Case("catalogue out of order", "maps.json", 1, dump(d)))
    return cases


def run(case, lootrun, timeout, scratch):
    work = tempfile.mkdtemp(dir=scratch)
    try:
        data = os.path.join(work, "data")
        shutil.copytree(DATA, data)
        with open(os.path.join(data, case.file), "w", encoding="latin-1", errors="replace") as f:
            f.write(case.text)
        cmd = [lootrun, "--headless", "--frames", "30", "--seed", "1", "--map", str(case.map_id),
               "--data-dir", data, "--save-dir", os.path.join(work, "save"),
               "--dump-state", os.path.join(work, "end.json")]
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
                   ASAN_OPTIONS="detect_leaks=1", UBSAN_OPTIONS="print_stacktrace=1")
        try:
            p = subprocess.run(cmd, capture_output=True, timeout=timeout, env=env)
        except subprocess.TimeoutExpired:
            return case, "hang", ""
        err = p.stderr.decode("utf-8", "replace")
        if "runtime error:" in err or "Sanitizer" in err:
            return case, "sanitizer", err[-2000:]
        if p.returncode < 0:
            return case, "crash", err[-2000:]
        if p.returncode == 2 and re.search(r"^lootrun: bad data: .+$", err, re.M):
            return case, "rejected", re.search(r"^lootrun: bad data: .*$", err, re.M).group(0)
        if p.returncode == 0:
            try:
                with open(os.path.join(work, "end.json")) as f:
                    spawned = json.load(f).get("game", {}).get("mapActive") is True
            except (OSError, ValueError):
                spawned = False
            return case, "ran" if spawned else "ran-without-map", ""
        if p.returncode == 2 and re.search(r"^lootrun: --map \d+: .+$", err, re.M):
            return case, "map-refused", re.search(r"^lootrun: --map .*$", err, re.M).group(0)
        return case, "exit %d" % p.returncode, err[-2000:]
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--lootrun", default=os.path.join(ROOT, "build-test", "lootrun"))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--per-kind", type=int, default=12, help="cases of each kind per file")
    ap.add_argument("--timeout", type=float, default=120)
    ap.add_argument("--verbose", action="store_true", help="print every case")
    ap.add_argument("--file", action="append", help="only the cases of this data file (relative to data/; repeatable)")
    args = ap.parse_args()
    cases = build_cases(args.seed, args.per_kind)
    if args.file:
        cases = [c for c in cases if c.file in args.file]
    print("%d cases" % len(cases), flush=True)
    results = Counter()
    failures = []
    scratch = tempfile.mkdtemp(prefix="lootrun-mutate-")
    try:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for case, outcome, detail in pool.map(lambda c: run(c, args.lootrun, args.timeout, scratch), cases):
                results[outcome] += 1
                if args.verbose:
                    print("%-16s %-40s %s" % (outcome, case.file + ": " + case.label, detail[:160]))
                if outcome not in ("rejected", "ran", "map-refused"):
                    failures.append((case, outcome, detail))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for case, outcome, detail in failures:
        print("FAIL %s: %s: %s\n%s" % (outcome, case.file, case.label, detail))
    print(", ".join("%s %d" % kv for kv in sorted(results.items())))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Prints the goals of the benchmarks from one `make bench` run: each figure beside the row it
extends (the old row) and its goal, and whether it is met (at or under the goal).

usage: summary.py OUT_DIR   (the JSON files the benchmarks wrote with --benchmark_out)
"""
import json
import pathlib
import sys

# (figure, row, what of the row, old row, goal, unit)
GOALS = [
    ("start-up to the first frame", "BM_StartUpHeadless/iterations:40/manual_time", "time", "BM_StartUpFirstPresent/iterations:40/manual_time", 50, "ms"),
    ("start-up peak memory", "BM_StartUpHeadless/iterations:40/manual_time", "peak_mb", None, 50, "MB"),
    ("frame drawn, bosses in view, 1280x720", "BM_DrawFrameBossesInView/1280/720/manual_time", "time", "BM_DrawFrameLargestMap", 4, "ms"),
    ("  allocations outside the device", "BM_DrawFrameBossesInView/1280/720/manual_time", "allocs_outside_device", "BM_DrawFrameLargestMap", 0, "/frame"),
    ("frame drawn, bosses in view, 2340x1080", "BM_DrawFrameBossesInView/2340/1080/manual_time", "time", "BM_DrawFrameLargestMap", 12, "ms"),
    ("play tick, bosses chasing, HUD, platform", "BM_PlayTickBossesChasing/manual_time", "time", "BM_PlayFrameLargestMap", 25, "us"),
    ("  allocations a frame in play (tick + drawing)", "BM_PlayTickBossesChasing/manual_time", "allocs_per_frame", "BM_PlayFrameLargestMap", 0, "/frame"),
    ("tweens over tweeny (time)", "BM_TweensOverTweeny10k", "ratio", "BM_Tweens10k", 0.5, "x"),
    ("routines over bare coroutines (time)", "BM_RoutinesOverBare10k", "ratio", "BM_Routines10kResume", 2, "x"),
]

UNIT = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}  # to milliseconds


def figure(row, what, unit):
    if what == "time":
        ms = row["real_time"] * UNIT[row.get("time_unit", "ns")]
        return ms * 1e3 if unit == "us" else ms
    return row.get(what)


def main():
    rows = {}
    for f in sorted(pathlib.Path(sys.argv[1]).glob("*.json")):
        for r in json.loads(f.read_text()).get("benchmarks", []):
            rows[r["name"]] = r
    print("\n== goals (one run)")
    print(f"{'figure':48} {'measured':>12} {'old row':>12} {'goal':>10}  met")
    missed = 0
    for name, row, what, old, goal, unit in GOALS:
        r = rows.get(row)
        if r is None or r.get("error_occurred"):
            print(f"{name:48} {'not run':>12}")
            missed += 1
            continue
        v = figure(r, what, unit)
        o = rows.get(old) if old else None
        ov = figure(o, what, unit) if o and (what == "time" or what in o) else None
        met = v is not None and v <= goal
        missed += 0 if met else 1
        olds = f"{ov:.3g}" if ov is not None else "-"
        print(f"{name:48} {v:>9.3g} {unit:2} {olds:>12} {'<=' if goal else '='} {goal:<6g}  {'yes' if met else 'NO'}")
    print(f"{missed} goal(s) not met" if missed else "every goal met")


if __name__ == "__main__":
    main()

#!/usr/bin/env bash
# Instructions per physics step, engine against Box2D alone, counted by callgrind on the Release
# benchmark (build it first: make bench). Usage: bench/physics_instructions.sh [build-bench]
set -euo pipefail
build=${1:-build-bench}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for n in 50 500; do
  valgrind --tool=callgrind --callgrind-out-file="$out" "$build/bench_physics" \
    --benchmark_filter="physics_step_trigger_pairs/bodies:$n/" --benchmark_repetitions=1 \
    --benchmark_min_time=0.2 >/dev/null 2>&1
  # In the caller tree a function's total is the starred line and each caller line ends in
  # "(Nx)", the number of calls.
  callgrind_annotate --tree=caller --inclusive=yes "$out" 2>/dev/null | awk -v n="$n" '
    function calls(s) { match(s, /\([0-9]+x\)/); return substr(s, RSTART + 1, RLENGTH - 3) + 0 }
    /< / { caller = $0; next }
    /\* .*EngineSceneStep/ { c = $1; gsub(",", "", c); eng = c; engCalls = calls(caller) }
    /\* .*Box2DSceneStep/  { c = $1; gsub(",", "", c); raw = c; rawCalls = calls(caller) }
    END {
      e = eng / engCalls; r = raw / rawCalls
      printf "%d bodies: engine %.0f, box2d %.0f instructions a step (%d, %d steps); ratio %.3f\n", n, e, r, engCalls, rawCalls, e / r
    }'
done

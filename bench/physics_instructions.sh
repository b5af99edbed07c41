#!/usr/bin/env bash
# Instructions per physics step, engine against the two Box2D scenes of bench_physics (one shared
# static body, the baseline; a static body per box), counted by callgrind on the Release benchmark
# (build it first: make bench); one run covers both rows. Usage: bench/physics_instructions.sh [build-bench]
set -euo pipefail
build=${1:-build-bench}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for n in 50 500; do
  valgrind --tool=callgrind --callgrind-out-file="$out" \
    --toggle-collect='EngineSceneStep*' --toggle-collect='Box2DSharedStep*' --toggle-collect='Box2DPerBodyStep*' \
    "$build/bench_physics" --benchmark_filter="physics_step_trigger_pairs.*/bodies:$n/" \
    --benchmark_repetitions=1 --benchmark_min_time=0.2 >/dev/null 2>&1
  # In the caller tree a function's total is the starred line and each caller line ends in
  # "(Nx)", the number of calls.
  callgrind_annotate --tree=caller --inclusive=yes "$out" 2>/dev/null | awk -v n="$n" '
    function calls(s) { match(s, /\([0-9]+x\)/); return substr(s, RSTART + 1, RLENGTH - 3) + 0 }
    function cost(s) { gsub(",", "", s); return s + 0 }
    /< / { caller = $0; next }
    /\* .*EngineSceneStep/  { eng = cost($1); engCalls = calls(caller) }
    /\* .*Box2DSharedStep/  { sh = cost($1); shCalls = calls(caller) }
    /\* .*Box2DPerBodyStep/ { pb = cost($1); pbCalls = calls(caller) }
    END {
      e = eng / engCalls; s = sh / shCalls; p = pb / pbCalls
      printf "%d bodies: engine %.0f, box2d shared %.0f, box2d per body %.0f instructions a step (%d steps); engine/shared %.3f, engine/per body %.3f\n", n, e, s, p, engCalls, e / s, e / p
    }'
done

#!/usr/bin/env bash
# Runs every fuzz target built in BUILD (fuzz_<name>) over its seed corpus, made from the shipped
# data, then for RUNS more executions (default 10000: a smoke run). A longer run keeps what it
# learnt in BUILD/fuzz/corpus/<name>; a crash leaves its input in BUILD/fuzz/crashes/<name>/ and
# ends the run with exit code 1. FUZZ_MAX_SECONDS caps each target's run.
# Usage: fuzz/run.sh BUILD [RUNS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
runs=${2:-10000}
shift $(( $# > 1 ? 2 : 1 ))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build"/fuzz_*; do targets+=("$(basename "$f" | sed 's/^fuzz_//')"); done
fi

# The seeds of each target, from data/ (and the stored saves of the tests).
seed() {
  local t=$1 out=$2
  mkdir -p "$out"
  case $t in
    prefs) for f in tests/data/saves/*/prefs.json; do cp "$f" "$out/$(basename "$(dirname "$f")").json"; done ;;
    data_record) python3 - "$out" tests/data/saves/*/prefs.json <<'PY'
import json, sys, os
out = sys.argv[1]
for i, f in enumerate(sys.argv[2:]):
    with open(os.path.join(out, "record%d.json" % i), "w") as o:
        o.write(json.load(open(f))["Data"])
PY
      ;;
    map) cp data/maps/*.json "$out/" ;;
    catalogue) cp data/maps.json "$out/" ;;
    game_values) cp data/game.json "$out/" ;;
    tutorial) cp data/tutorial.json "$out/" ;;
    settings) cp data/settings.json "$out/" ;;
    ad_units) cp data/ads/*.json "$out/" ;;
    remote_ad_units) python3 - "$out" data/ads/units.json <<'PY'
import json, sys, os
out, units = sys.argv[1], json.load(open(sys.argv[2]))
for name, entries in units.items():
    if isinstance(entries, list):
        lists = [{"id": e.get("unit", ""), "ecpm": e.get("revenue", 0) * 1000} for e in entries if isinstance(e, dict)]
        with open(os.path.join(out, name + ".json"), "w") as o:
            json.dump(lists, o)
PY
      ;;
    inventory) cp data/sandbox/*.json "$out/" ;;
    script) cp fuzz/seeds/script/* "$out/" ;;
    mintegral_bids) cp fuzz/seeds/mintegral_bids/* "$out/" ;;
    remote_config) for f in data/remote/*.json; do [ -f "$f" ] && cp "$f" "$out/"; done
                   python3 - "$out" data/ads/units.json <<'PY'
import json, sys, os
out, units = sys.argv[1], json.load(open(sys.argv[2]))
entries = {k: json.dumps(v) if not isinstance(v, str) else v for k, v in units.items()}
entries.update({"isShowOpenAd": "true", "capping": "30", "scale": "1.5e0"})
with open(os.path.join(out, "units.json"), "w") as o:
    json.dump({"entries": entries}, o)
PY
      ;;
    *) echo "fuzz: no seeds for $t" >&2 ;;
  esac
}

status=0
for t in "${targets[@]}"; do
  corpus="$build/fuzz/corpus/$t" seeds="$build/fuzz/seeds/$t" crashes="$build/fuzz/crashes/$t"
  rm -rf "$seeds"
  seed "$t" "$seeds"
  mkdir -p "$corpus" "$crashes"
  log="$build/fuzz/$t.log"
  if "$build/fuzz_$t" -runs="$runs" ${FUZZ_MAX_SECONDS:+-max_total_time=$FUZZ_MAX_SECONDS} -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$crashes/" "$corpus" "$seeds" >"$log" 2>&1; then
    echo "fuzz: $t: $(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}') executions, no crash"
  else
    echo "fuzz: $t: FAILED (log: $log; input: $(ls -t "$crashes" | head -1))" >&2
    status=1
  fi
done
exit $status

#!/bin/sh
# Plays Rampage over a range of seeds with each pilot (the bot, seeded random input, nobody)
# and prints one JSON line a run, then per pilot the wins and the spread of the level's length.
# Usage: scripts/rampage-bot.sh [BUILD_DIR] [FIRST_SEED] [LAST_SEED] [PILOTS]
set -eu
build=${1:-build}
first=${2:-1}
last=${3:-50}
pilots=${4:-"bot random idle"}
root=$(cd "$(dirname "$0")/.." && pwd)
for pilot in $pilots; do
  out=$(mktemp)
  seed=$first
  while [ "$seed" -le "$last" ]; do
    data=$(mktemp -d)
    SDL_AUDIODRIVER=dummy "$build/app/rerizor" --headless --mode rampage --autoplay "$pilot" \
      --seed "$seed" --data-dir "$data" --assets "$root/assets" --log-level off | tail -n 1 \
      | tee -a "$out"
    rm -rf "$data"
    seed=$((seed + 1))
  done
  python3 - "$pilot" "$out" <<'PY'
import json, statistics, sys
pilot, path = sys.argv[1], sys.argv[2]
runs = [json.loads(l) for l in open(path) if l.startswith("{")]
wins = [r for r in runs if r.get("outcome") == "win"]
secs = sorted(r["seconds"] for r in runs if "seconds" in r)
done = sorted(r["lastObjectiveSecond"] for r in runs if r.get("lastObjectiveSecond") is not None)
line = "%s: %d of %d won" % (pilot, len(wins), len(runs))
if secs:
    line += ", level length %d-%d s (median %d)" % (secs[0], secs[-1], statistics.median(secs))
if done:
    line += ", last objective at %d-%d s (median %d)" % (done[0], done[-1], statistics.median(done))
print(line)
PY
  rm -f "$out"
done

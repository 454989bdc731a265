#!/bin/sh
# Runs the car pilot over a range of seeds in each car mode and prints one JSON line a run and
# a win count a mode. Usage: scripts/car-modes-bot.sh [BUILD_DIR] [FIRST_SEED] [LAST_SEED] [MODES]
set -eu
build=${1:-build}
first=${2:-1}
last=${3:-20}
modes=${4:-"chaser level survival"}
root=$(cd "$(dirname "$0")/.." && pwd)
for mode in $modes; do
  wins=0 runs=0 undecided=0
  seed=$first
  while [ "$seed" -le "$last" ]; do
    data=$(mktemp -d)
    line=$(SDL_AUDIODRIVER=dummy "$build/app/rerizor" --headless --mode "$mode" --autoplay \
      --seed "$seed" --data-dir "$data" --assets "$root/assets" --log-level off | tail -n 1)
    rm -rf "$data"
    echo "$line"
    runs=$((runs + 1))
    case "$line" in
      *'"outcome":"win"'*) wins=$((wins + 1)) ;;
      *'"outcome":"loss"'*) ;;
      *) undecided=$((undecided + 1)) ;;
    esac
    seed=$((seed + 1))
  done
  echo "$mode: $wins of $runs won, $undecided undecided"
done

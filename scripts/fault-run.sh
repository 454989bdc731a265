#!/usr/bin/env bash
# The fault run: the whole-game bot plays LEVELS real levels (10 unless set; any number for a
# long run) against the ad sandbox with everyday faults, the mediation watched throughout; fails
# when anything stuck, a reward was paid twice or no ad was shown after a fault. BUILD and SEED
# as for scripts/ad-pilot.sh.
PILOT=game exec "$(dirname "$0")/ad-pilot.sh" "$@"

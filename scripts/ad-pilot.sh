#!/usr/bin/env bash
# The ad bot over a number of level ends (10 unless LEVELS says) against the ad sandbox with
# everyday faults (30 % no-fill, 10 % shows that fail, 5 % ads that never close, answers up to
# 8 s late): prints the bot's verdict and the --mediation-report line, and fails when anything
# stuck or paid twice. BUILD names the build folder (default: build-release, built if missing).
# PILOT=game has the whole-game bot play LEVELS real levels instead, with the ads the game asks
# for at each level end (--autoplay --fault-run N; scripts/fault-run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD:-build-release}
if [ ! -x "$build/app/rerizor" ]; then
  scripts/install-deps.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRERIZOR_TESTS=OFF \
    -DRERIZOR_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target rerizor rerizor-config-server
fi
sandbox=${SANDBOX:-platform/sdk/AdSandbox.faults.json}
data=$(mktemp -d)
port=$((20000 + RANDOM % 20000))
signature=$(sed -n 's/.*"UserSignature": *"\([^"]*\)".*/\1/p' \
  assets/Resources/VornikGames/Lumo/LumoSettings.json)
"$build/tools/config_server/rerizor-config-server" --port "$port" \
  --record assets/server/project.json --signature "$signature" --ad-sandbox "$sandbox" \
  --log warning >/dev/null &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; rm -rf "$data"' EXIT
sleep 0.3

levels=${LEVELS:-10}
case ${PILOT:-ads} in
  ads) pilot=(--ad-pilot "$levels" --seconds 3600) ;;
  game) pilot=(--fault-run "$levels" --seconds $((levels * 400))) ;;
  *) echo "ad-pilot: PILOT is ads or game" >&2; exit 2 ;;
esac
"$build/app/rerizor" --headless --data-dir "$data" --server "http://127.0.0.1:$port" \
  --ad-sandbox "$sandbox" "${pilot[@]}" --seed "${SEED:-1}" \
  --mediation-report --log-level "${LOG_LEVEL:-error}"

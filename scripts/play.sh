#!/usr/bin/env bash
# Installs what is missing, builds the game in Release and plays it. Without a display it plays
# headless with the bot. A local project-configuration server is started on loopback unless
# --server is given. Extra arguments go to the game (see `rerizor --help`).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DRERIZOR_TESTS=OFF \
  -DRERIZOR_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc)"

args=("$@")
server_pid=""
if [[ " ${args[*]-} " != *" --server "* ]] && [ -x build-release/tools/config_server/rerizor-config-server ]; then
  port=$((20000 + RANDOM % 20000))
  signature=$(sed -n 's/.*"UserSignature": *"\([^"]*\)".*/\1/p' \
    assets/Resources/VornikGames/Lumo/LumoSettings.json)
  data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/rerizor"
  mkdir -p "$data_dir"
  build-release/tools/config_server/rerizor-config-server --port "$port" \
    --record assets/server/project.json --signature "$signature" \
    --reviews "$data_dir/reviews.jsonl" --videos build-release/spotlight_videos --log warning &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true' EXIT
  args+=(--server "http://127.0.0.1:$port")
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: playing headless with the bot."
  build-release/app/rerizor --headless --autoplay --seed "${SEED:-1}" "${args[@]}"
else
  build-release/app/rerizor "${args[@]}"
fi

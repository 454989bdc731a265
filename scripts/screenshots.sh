#!/usr/bin/env bash
# Takes the windowed pictures of every screen into docs/ (16:9 and a tall phone), each from a
# fresh data folder, under a virtual X display, with the ad sandbox filling no ad. Needs a
# Release build (scripts/play.sh makes one in build-release/) and xvfb-run. Names as arguments
# (e.g. `scripts/screenshots.sh store toast`) take only those pictures.
set -euo pipefail
only=" $* "
cd "$(dirname "$0")/.."
game=${GAME:-build-release/app/rerizor}
[ -x "$game" ] || { echo "No game at $game: run scripts/play.sh once, or set GAME." >&2; exit 1; }

server=${SERVER:-build-release/tools/config_server/rerizor-config-server}
port=$((20000 + RANDOM % 20000))
signature=$(sed -n 's/.*"UserSignature": *"\([^"]*\)".*/\1/p' \
  assets/Resources/VornikGames/Lumo/LumoSettings.json)
"$server" --port "$port" --record assets/server/project.json --signature "$signature" \
  --log error &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true' EXIT
sleep 0.5

shot() {  # name size frames args...
  local name=$1 size=$2 frames=$3
  shift 3
  [ "$only" = "  " ] || [[ "$only" == *" $name "* ]] || return 0
  local data
  data=$(mktemp -d)
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 2400x2400x24" "$game" --data-dir "$data" \
    --window "$size" --frames "$frames" --screenshot "docs/$name.png" --log-level error \
    --server "http://127.0.0.1:$port" --ad-sandbox scripts/screenshot-sandbox.json "$@" >/dev/null
  rm -rf "$data"
  echo "docs/$name.png"
}

shot splash 1280x720 3 --show splash
shot loading 1280x720 150
shot main-menu 1280x720 540 --scene MainMenu --show menu
shot main-menu-tall 720x1280 540 --scene MainMenu --show menu
shot main-menu-phone 1080x2340 540 --scene MainMenu --show menu
shot spin-wheel 1280x720 540 --scene MainMenu
shot level-selection 1280x720 540 --scene LevelSelection
shot level-selection-tall 720x1280 540 --scene LevelSelection
shot player-selection 1280x720 540 --scene PlayerSelection
shot player-selection-tall 720x1280 540 --scene PlayerSelection
shot store 1280x720 560 --scene MainMenu --show store
shot store-tall 720x1280 560 --scene MainMenu --show store
shot settings 1280x720 560 --scene MainMenu --show settings
shot rating 1280x720 560 --scene MainMenu --show rating
shot rating-tall 720x1280 560 --scene MainMenu --show rating
shot toast 1280x720 570 --scene MainMenu --show toast
shot no-internet 1280x720 560 --scene MainMenu --show no-internet
kill "$server_pid" 2>/dev/null || true

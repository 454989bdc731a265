#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, play and test, if any are missing.
# Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format python3
  libbullet-dev librecast-dev nlohmann-json3-dev libcpp-httplib-dev libssl-dev
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl1 libepoxy-dev libstb-dev
  libglm-dev libfreetype-dev fonts-dejavu-core libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb x11-apps xauth
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"

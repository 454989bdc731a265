#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, play and test, if any are missing.
# Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format python3
  libbullet-dev librecast-dev nlohmann-json3-dev libcpp-httplib-dev libssl-dev
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl1 libepoxy-dev libstb-dev
  libglm-dev libfreetype-dev fonts-dejavu-core libcli11-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb x11-apps xauth
  clang-14 libclang-rt-14-dev
)

# RERIZOR_BULLET_MT=1: also Bullet with thread support, built from Debian's source package.
if [ "${RERIZOR_BULLET_MT:-0}" = 1 ]; then packages+=(dpkg-dev); fi
finish() {
  if [ "${RERIZOR_BULLET_MT:-0}" = 1 ]; then "$(dirname "$0")/build-bullet-mt.sh"; fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then finish; exit 0; fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
finish

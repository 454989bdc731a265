#!/usr/bin/env bash
# Builds Bullet 3.24 from Debian's own source package with its thread support (BT_THREADSAFE,
# the multithreaded world and solvers) and installs it into a local prefix, for builds
# configured with -DRERIZOR_BULLET_MT=ON. Cached: a prefix that holds a finished build is left
# alone. scripts/install-deps.sh runs this when RERIZOR_BULLET_MT=1.
#
#   RERIZOR_BULLET_MT_PREFIX  where to install (default ~/.cache/rerizor/bullet-mt-3.24)
set -euo pipefail

version="3.24+dfsg-2"
prefix="${RERIZOR_BULLET_MT_PREFIX:-$HOME/.cache/rerizor/bullet-mt-3.24}"
stamp="$prefix/.built-$version"
[ -f "$stamp" ] && exit 0

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
# The source package comes from Debian's archive, through apt.
if ! apt-get source --download-only "bullet=$version" >/dev/null 2>&1; then
  list=/etc/apt/sources.list.d/rerizor-deb-src.sources
  if [ ! -f "$list" ]; then
    # The same archive that apt already installs binary packages from.
    uri=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1)
    [ -n "$uri" ] || uri=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list 2>/dev/null)
    [ -n "$uri" ] || { echo "No Debian archive is configured for apt" >&2; exit 1; }
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    printf '%s\n' "Types: deb-src" "URIs: $uri" "Suites: $codename" \
      "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
      "${as_root[@]}" tee "$list" >/dev/null
  fi
  "${as_root[@]}" apt-get update -qq
  apt-get source --download-only "bullet=$version"
fi
dpkg-source -x "bullet_${version}.dsc" src >/dev/null

echo "Building Bullet $version with thread support into $prefix"
cmake -S src -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_SHARED_LIBS=ON \
  -DBULLET2_MULTITHREADING=ON -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DUSE_GLUT=OFF \
  -DBUILD_EGL=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON \
  -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build build -j "$(nproc)"
cmake --install build >/dev/null
touch "$stamp"

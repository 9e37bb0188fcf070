#!/usr/bin/env bash
# Installs every Debian package the game needs to build, test and play, or, given
# package names, those instead (tools/install-tools.sh passes the art tools').
# Only what is missing is installed; `apt-get update` runs once, and only then.
# Arguments name further packages to install the same way.
set -euo pipefail

packages=("$@")
[ ${#packages[@]} -gt 0 ] || packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libasio-dev libuv1-dev          # the benchmarks' reference timers only
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev libtinygltf-dev
  fonts-dejavu-core fonts-font-awesome
  xvfb xauth libgl1-mesa-dri
  time
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

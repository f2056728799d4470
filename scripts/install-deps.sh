#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, and only those that are missing.
# Runs as root directly, through sudo otherwise. Safe to run again: it does nothing when all are there.
# `install-deps.sh demo` also installs what `make demo` needs (ffmpeg for its video).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config make
  libbullet-dev
  libsdl2-dev
  libgl-dev libegl-dev
  libimgui-dev
  fonts-wqy-microhei
  nlohmann-json3-dev
  libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri
)

if [ "${1:-}" = demo ]; then
  packages+=(ffmpeg)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: missing packages (${missing[*]}) and no sudo to install them; install them as root" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

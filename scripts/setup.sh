#!/usr/bin/env bash
# Installs what the build needs (Debian 12, as root or through sudo) and builds in ./build:
# the targets named as arguments (./run.sh names only the program), every target without any.
# Quick when everything is already there: apt-get runs only for missing packages.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  g++ cmake ninja-build pkg-config lld
  qt6-base-dev libqt6sql6-sqlite libgl-dev fonts-dejavu-core
  qt6-translations-l10n
  libsodium-dev libsqlite3-dev libxlsxwriter-dev
  libzip-dev libfreexl-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-webengine-dev
  xvfb openbox libxtst6
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Kuruluyor: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# ./build is the "quick" preset of CMakePresets.json: the build the tests compile fastest in.
# A folder configured otherwise (the RelWithDebInfo of earlier versions, another generator)
# is configured again.
build="$top/build"
cache="$build/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
  rm -rf "$cache" "$build/CMakeFiles"
fi
if [ ! -f "$build/build.ninja" ] || ! grep -qx 'CMAKE_BUILD_TYPE:STRING=Quick' "$cache"; then
  (cd "$top" && cmake --preset quick)
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"

#!/usr/bin/env bash
# ./run.sh builds the program alone and starts it; ./test.sh builds every target. Both are run on a
# copy of the scripts with a stand-in cmake that records what it was asked to build.
set -euo pipefail
src="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/top/scripts" "$work/top/build/src/app" "$work/bin"
cp "$src/run.sh" "$src/test.sh" "$work/top/"
cp "$src/scripts/setup.sh" "$work/top/scripts/"
touch "$work/top/build/build.ninja"
printf 'CMAKE_GENERATOR:INTERNAL=Ninja\nCMAKE_BUILD_TYPE:STRING=Quick\n' > "$work/top/build/CMakeCache.txt"
printf '#!/bin/sh\necho started >> "%s/log"\n' "$work" > "$work/top/build/src/app/velmora"
printf '#!/bin/sh\necho "cmake $*" >> "%s/log"\n' "$work" > "$work/bin/cmake"
printf '#!/bin/sh\necho "ctest" >> "%s/log"\n' "$work" > "$work/bin/ctest"
chmod +x "$work/top/build/src/app/velmora" "$work/bin/cmake" "$work/bin/ctest"
export PATH="$work/bin:$PATH"

"$work/top/run.sh" > /dev/null
build_line="$(grep '^cmake --build' "$work/log")"
case "$build_line" in
  *"--target velmora") ;;
  *) echo "run.sh built more than the program: $build_line"; exit 1 ;;
esac
grep -qx started "$work/log" || { echo "run.sh did not start the program"; exit 1; }

: > "$work/log"
"$work/top/test.sh" > /dev/null
build_line="$(grep '^cmake --build' "$work/log")"
case "$build_line" in
  *--target*) echo "test.sh did not build every target: $build_line"; exit 1 ;;
esac
grep -qx ctest "$work/log" || { echo "test.sh ran no tests"; exit 1; }
echo "run.sh and test.sh build what they should"

#!/usr/bin/env bash
# .ci/run on a copy of the repository's scripts and test lists, with a stand-in ./test.sh, cmake
# and ctest that record what they were asked: ./test.sh always runs; the sanitizer pass builds and
# runs every program when the time allows, none (each named as skipped) when it does not, and a
# part of them on a small machine; a program missing from the cost table is still run.
set -euo pipefail
src="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
top="$work/top"
mkdir -p "$top/.ci" "$top/tests" "$work/bin"
cp "$src/.ci/run" "$src/.ci/sanitizer_costs" "$top/.ci/"
(cd "$src/tests" && find . -name CMakeLists.txt -exec cp --parents {} "$top/tests/" \;)
printf '#!/bin/sh\necho test.sh >> "%s/log"\n' "$work" > "$top/test.sh"
printf '#!/bin/sh\necho "cmake $*" >> "%s/log"\n' "$work" > "$work/bin/cmake"
printf '#!/bin/sh\necho "ctest $*" >> "%s/log"\n' "$work" > "$work/bin/ctest"
printf '#!/bin/sh\necho "8"\n' > "$work/bin/nproc"
chmod +x "$top/test.sh" "$work/bin/"*
export PATH="$work/bin:$PATH"
programs="$(sed -n 's/^[[:space:]]*velmora_add_tests(\([A-Za-z0-9_]*\).*/\1/p' "$top"/tests/*/CMakeLists.txt | sort)"
fail() { echo "$1"; echo "--- output"; cat "$work/out"; echo "--- log"; cat "$work/log"; exit 1; }

run() { : > "$work/log"; env "$@" "$top/.ci/run" > "$work/out" 2>&1 || fail "the run failed"; }
built() {
          grep '^cmake --build build-asan' "$work/log" | grep -o -- '--target [A-Za-z0-9_]*' | cut -d' ' -f2 | sort; }
skipped() { sed -n 's/^Sanitizer pass skipped[^:]*: //p' "$work/out" | tr ' ' '\n' | sed '/^$/d' | sort; }

# All the time in the world: every program is built and run, nothing is named as skipped.
run VELMORA_CI_MINUTES=100000
grep -qx test.sh "$work/log" || fail "./test.sh did not run"
[ "$(built)" = "$programs" ] || fail "not every program was built for the sanitizers"
grep -q '^ctest --preset asan' "$work/log" || fail "the sanitizer tests did not run"
! grep -q 'skipped' "$work/out" || fail "a program was named as skipped with time to spare"

# No time at all: ./test.sh still runs whole, nothing is built, every program is named.
run VELMORA_CI_MINUTES=0
grep -qx test.sh "$work/log" || fail "./test.sh did not run"
! grep -q 'build-asan' "$work/log" || fail "the sanitizer pass started without time for it"
[ "$(skipped)" = "$programs" ] || fail "the skipped line does not name every program"

# A machine that may run only a part: the cheap half of a made-up table fits, the dear half is
# named as skipped, and no program is lost or run twice.
half=$(( $(wc -l <<< "$programs") / 2 ))
{ echo "test.sh 1000000000"; echo "libraries 0"
  head -n "$half" <<< "$programs" | sed 's/$/ 60 0/'
  tail -n +"$((half + 1))" <<< "$programs" | sed 's/$/ 100000000 0/'; } > "$top/.ci/sanitizer_costs"
run VELMORA_CI_MINUTES=90 
[ "$(built)" = "$(head -n "$half" <<< "$programs")" ] || fail "two cores: the cheap programs were not the ones run"
[ "$(skipped)" = "$(tail -n +"$((half + 1))" <<< "$programs" | sort)" ] || fail "two cores: the skipped line is wrong"
cp "$src/.ci/sanitizer_costs" "$top/.ci/"

# A program the cost table does not know is still run when there is time.
sed -i '/^common_tests /d' "$top/.ci/sanitizer_costs"
run VELMORA_CI_MINUTES=100000
built | grep -qx common_tests || fail "a program missing from the cost table was not run"
echo ".ci/run fits the sanitizer pass in its time"

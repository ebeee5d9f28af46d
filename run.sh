#!/usr/bin/env bash
# Installs what is missing, builds the program alone (./test.sh builds the tests) and starts it.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$top/scripts/setup.sh" velmora
exec "$top/build/src/app/velmora" "$@"

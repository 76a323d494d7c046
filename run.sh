#!/usr/bin/env bash
# Builds the program (once, then incrementally) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/app/schwarze-loecher "$@"

#!/usr/bin/env bash
# Builds the program (once, then incrementally) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
if [ -x build/release/app/schwarze-loecher ]; then
    exec build/release/app/schwarze-loecher "$@"
fi
echo "The window is not built yet; showing the start-up positions with the command-line tool rvcurve instead:"
exec build/release/tools/rvcurve "$@"

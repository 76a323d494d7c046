#!/usr/bin/env bash
# Builds and runs the whole test suite headless, twice: in the normal build
# and in the AddressSanitizer + UndefinedBehaviorSanitizer build. Any failing
# test or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
export QT_QPA_PLATFORM=offscreen
for preset in release asan; do
    echo "== $preset build =="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done

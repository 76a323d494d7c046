#!/usr/bin/env bash
# Checks the formatting of the C++ sources, then builds and runs the whole
# test suite headless, twice: in the normal build and in the AddressSanitizer
# + UndefinedBehaviorSanitizer build. Any unformatted file, compiler warning,
# failing test or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
echo "== format check (.clang-format) =="
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
export QT_QPA_PLATFORM=offscreen
for preset in release asan; do
    echo "== $preset build =="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done

#!/usr/bin/env bash
# Checks the formatting of the C++ sources, then builds and runs the tests:
# first the core alone without Qt (fastest; proves the core needs no toolkit),
# then the whole suite headless, twice: in the normal build and in the
# AddressSanitizer + UndefinedBehaviorSanitizer build. Any unformatted file,
# compiler warning, failing test or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
echo "== format check (.clang-format) =="
# The tracked sources; a copy of the tree without .git checks every source below it.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.h'
else
    find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 clang-format --dry-run -Werror
export QT_QPA_PLATFORM=offscreen
# The core compiled to WebAssembly, its tests under node: where Debian's
# emscripten is installed (it is large and only this check needs it), so that
# nothing its libc++ lacks creeps into the core.
presets=(core)
if command -v emcc >/dev/null 2>&1; then
    presets+=(web-core)
else
    echo "== web-core skipped: emscripten is not installed =="
fi
presets+=(release asan)
for preset in "${presets[@]}"; do
    echo "== $preset build =="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done

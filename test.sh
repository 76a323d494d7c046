#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the formatting of the C++ sources, then builds and runs the tests:
# first the core alone without Qt (fastest; proves the core needs no toolkit),
# then the whole suite headless in the normal build; then the core compiled to
# WebAssembly with its tests under node, and the web edition's page with its
# tests in Chromium, Firefox and WebKit; last the whole suite again in the
# AddressSanitizer + UndefinedBehaviorSanitizer build. Any unformatted file,
# compiler warning, failing test or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh --web
echo "== format check (.clang-format) =="
# The tracked sources; a copy of the tree without .git checks every source below it.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.h'
else
    find . \( -path ./build -o -path ./tests/web/node_modules \) -prune -o \
        \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 clang-format --dry-run -Werror
export QT_QPA_PLATFORM=offscreen
# web-core: the core and its tests as WebAssembly, so that nothing emscripten's
# libc++ lacks creeps into the core. web: the page and its browser tests,
# whose expectations come from the native rvcurve. Both take the pictures
# from the release build's rvcurve instead of building their own.
rvcurve="$PWD/build/release/tools/rvcurve"
for preset in core release web-core web asan; do
    echo "== $preset build =="
    case "$preset" in
    web-core | web) cmake --preset "$preset" -DRV_NATIVE_RVCURVE="$rvcurve" >/dev/null ;;
    *) cmake --preset "$preset" >/dev/null ;;
    esac
    cmake --build --preset "$preset"
    # In parallel: the window tests under Xvfb pick free displays, and no
    # test shares a file with another. Each browser test starts a browser of
    # its own: more than six at once only wait for each other (and a page
    # that loads slower than a test waits would fail).
    jobs=$(nproc)
    if [ "$preset" = web ] && [ "$jobs" -gt 6 ]; then
        jobs=6
    fi
    ctest --preset "$preset" -j "$jobs"
done

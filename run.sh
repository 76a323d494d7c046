#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program (once, then incrementally) and starts it.
#
#   ./run.sh [program options]   the desktop program
#   ./run.sh --web               the web edition: builds build/web/schwarze-loecher.html
#                                and opens it in the default browser
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
    tools/install-deps.sh --web
    cmake --preset web >/dev/null
    cmake --build --preset web
    page="$PWD/build/web/schwarze-loecher.html"
    # Without a display (a server, a container) there is nothing to open it in.
    if { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; } && command -v xdg-open >/dev/null 2>&1; then
        exec xdg-open "$page"
    fi
    echo "$page"
    exit 0
fi
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/app/schwarze-loecher "$@"

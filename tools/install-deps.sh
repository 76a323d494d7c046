#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Used by run.sh and test.sh; runs apt-get as root or through sudo.
set -euo pipefail

# qt6-translations-l10n: Qt's own texts (menus, file dialogs) in German.
# libeigen3-dev: the least-squares orbit (header only).
# libgtest-dev: the core's tests (GoogleTest; tests/core).
# dpkg-dev, desktop-file-utils and appstream: the Debian package and the checks
# of the installed program (tests/install).
# clang-format and git: test.sh checks the formatting of the tracked sources.
# xvfb, openbox and x11-utils (xprop): the window tests on real screen sizes
# run on a virtual X screen under a window manager (tests/ui/screen_under_wm.sh).
packages=(cmake ninja-build g++ pkg-config qt6-base-dev libbenchmark-dev
    qt6-translations-l10n libeigen3-dev libgtest-dev
    dpkg-dev desktop-file-utils appstream clang-format git
    xvfb openbox x11-utils)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "Missing packages (${missing[*]}) and neither root nor sudo: install them first." >&2
    exit 1
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

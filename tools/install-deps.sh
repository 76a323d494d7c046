#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build needs, only those that are missing.
# Used by run.sh and test.sh; runs apt-get as root or through sudo.
#
#   tools/install-deps.sh         the desktop program and its tests
#   tools/install-deps.sh --web   also the web edition and its browser tests
set -euo pipefail

web=false
for arg in "$@"; do
    case "$arg" in
    --web) web=true ;;
    *)
        echo "usage: $0 [--web]" >&2
        exit 2
        ;;
    esac
done

# gettext: msgfmt checks the translation files (texts/po/) in every build.
# qt6-translations-l10n: Qt's own texts (menus, file dialogs) in German.
# libeigen3-dev: the least-squares orbit (header only).
# libgtest-dev: the core's tests (GoogleTest; tests/core).
# dpkg-dev, desktop-file-utils and appstream: the Debian package and the checks
# of the installed program (tests/install); lintian checks the package as
# Debian would, man-db formats its manual pages there.
# clang-format and git: test.sh checks the formatting of the tracked sources.
# xvfb, openbox and x11-utils (xprop): the window tests on real screen sizes
# run on a virtual X screen under a window manager (tests/ui/screen_under_wm.sh).
packages=(cmake ninja-build g++ pkg-config gettext qt6-base-dev libbenchmark-dev
    qt6-translations-l10n libeigen3-dev libgtest-dev
    dpkg-dev desktop-file-utils appstream lintian man-db clang-format git
    xvfb openbox x11-utils)

# The web edition only (about 1.3 GB, so not for the desktop build):
# emscripten compiles the core to WebAssembly (it brings Node), woff2 and
# optipng pack the page's fonts and pictures; the page's tests run in three
# engines: chromium and firefox-esr headless, webkit2gtk-driver (WebKitGTK's
# WebDriver server) on Xvfb. Node and npm come from Debian only where the
# commands are missing: a Node installed otherwise brings its own npm, which
# Debian's npm package conflicts with.
if $web; then
    packages+=(emscripten woff2 optipng chromium firefox-esr webkit2gtk-driver)
    command -v node >/dev/null 2>&1 || packages+=(nodejs)
fi

missing_packages() {
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            echo "$p"
        fi
    done
}

install_packages() {
    echo "Installing missing packages: $*"
    if [ "$(id -u)" -eq 0 ]; then
        as_root=()
    elif command -v sudo >/dev/null 2>&1; then
        as_root=(sudo)
    else
        echo "Missing packages ($*) and neither root nor sudo: install them first." >&2
        exit 1
    fi
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "$@"
}

mapfile -t missing < <(missing_packages "${packages[@]}")
if [ ${#missing[@]} -gt 0 ]; then
    install_packages "${missing[@]}"
fi
# npm after Node: only now is it known whether the Node in use has its own.
if $web && ! command -v npm >/dev/null 2>&1; then
    install_packages npm
fi

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks the installed program:
# every file in its place, the desktop files consistent with each other
# (appstreamcli validate-tree), no unresolved library, rvcurve renders a chart
# and the program starts (offscreen) and shows its window, run from outside
# the build tree.
# Usage: check_installed.sh CMAKE BUILD_DIR APP_ID
set -euo pipefail
cmake=$1 build=$2 app_id=$3

fail() { echo "FAIL: $*" >&2; exit 1; }
command -v appstreamcli >/dev/null || { echo "SKIP: appstreamcli is not installed (Debian package appstream)"; exit 77; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

for f in bin/schwarze-loecher bin/rvcurve \
    "share/applications/$app_id.desktop" \
    "share/metainfo/$app_id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$app_id.svg" \
    share/doc/schwarze-loecher/copyright share/doc/schwarze-loecher/LICENSE-Liberation.txt \
    share/man/man1/schwarze-loecher.1.gz share/man/de/man1/rvcurve.1.gz; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$prefix/share/applications/$app_id.desktop")
[ -x "$prefix/bin/$exec_name" ] || fail "Exec=$exec_name is not an installed program"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree rejects the installed tree"

for program in schwarze-loecher rvcurve; do
    if ldd "$prefix/bin/$program" | grep 'not found'; then
        fail "$program has unresolved libraries"
    fi
done

cd "$scratch"
"$prefix/bin/rvcurve" --system "Gaia BH1" --best-fit --png chart.png >fields.txt ||
    fail "installed rvcurve failed"
grep -q '^Edit1	' fields.txt || fail "installed rvcurve printed no result fields"
[ -s chart.png ] || fail "installed rvcurve wrote no picture"

shown=$(QT_QPA_PLATFORM=offscreen timeout 60 "$prefix/bin/schwarze-loecher" --language de --quit-after-show) ||
    fail "installed program did not start and show its window (status $?)"
[ "$shown" = "shown: Schwarze Löcher in Doppelsternsystemen" ] || fail "program printed '$shown'"
echo "installed into a scratch prefix; rvcurve and the program run from there"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the pictures in docs/ again from the release build: the window at the
# screen sizes schools have (tools/screenshot.sh) and the result sheet
# (rvcurve, then pdftoppm). Run after ./run.sh has built the program; needs
# what tools/screenshot.sh needs, and poppler-utils.
set -euo pipefail
cd "$(dirname "$0")/.."

shot=tools/screenshot.sh
# "optimaler Fit" by keyboard, which works at every scale: the keyboard starts
# on the period slider, and the button is the 16th stop after it.
best_fit=('key --delay 60 --repeat 16 Tab' 'key space')
# From "optimaler Fit" on to "Ausgleichsrechnung", the 12th stop after it.
least_squares=('key --delay 60 --repeat 12 Tab' 'key space')

"$shot" --keep-intro 1366x768 docs/screenshot-intro.png
"$shot" 1366x768 docs/screenshot.png "${best_fit[@]}"
# The same window in English ("Best fit"); the number format follows the locale.
"$shot" --locale en_GB.UTF-8 1366x768 docs/screenshot-en.png "${best_fit[@]}"
"$shot" --delay 2 1366x768 docs/screenshot-fit.png "${best_fit[@]}" "${least_squares[@]}"
for size in 1024x768 1280x720 1280x800 1366x768; do
    "$shot" "$size" "docs/screen-$size.png" "${best_fit[@]}"
done

sheet=$(mktemp -d)
trap 'rm -rf "$sheet"' EXIT
LC_ALL=de_DE.UTF-8 build/release/tools/rvcurve --system "Gaia BH1" --least-squares \
    --sheet "$sheet/sheet.pdf" >/dev/null
pdftoppm -r 72 -png -singlefile "$sheet/sheet.pdf" docs/sheet
echo "docs/ pictures written"

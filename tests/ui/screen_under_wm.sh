#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test as a user sees the program: on a virtual X screen of a
# given size (Xvfb) with a real window manager (openbox), which frames the
# window and maximises it. Missing tools fail the test: they are part of
# the test suite (tools/install-deps.sh installs them).
# Usage: screen_under_wm.sh WIDTHxHEIGHT PROGRAM [ARGUMENTS ...]
set -euo pipefail
size=$1
shift

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb openbox xprop; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/install-deps.sh installs it)"
done
[[ $size =~ ^[0-9]+x[0-9]+$ ]] || fail "size must be WIDTHxHEIGHT: $size"

pids=()
scratch=$(mktemp -d)
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

# Waits up to 30 s (the machine may be busy) for a command to succeed.
wait_for() {
    for _ in $(seq 300); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# Xvfb chooses a free display and writes its number: tests may run side by side.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$scratch/display" \
    >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
wait_for grep -q '[0-9]' "$scratch/display" || { cat "$scratch/xvfb.log" >&2; fail "Xvfb did not start"; }
DISPLAY=:$(tr -dc '0-9' <"$scratch/display")
export DISPLAY

openbox >"$scratch/openbox.log" 2>&1 &
pids+=($!)
# openbox announces itself on the root window once it manages windows.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_for wm_ready || { cat "$scratch/openbox.log" >&2; fail "openbox did not start"; }

QT_QPA_PLATFORM=xcb "$@"

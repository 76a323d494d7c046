#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a screenshot of the program as a user sees it at a given screen size:
# a virtual X server (Xvfb) with the openbox window manager, the program from
# the release build, optionally some clicks, then the whole screen as PNG.
# A developer tool (needs Xvfb, openbox, xdotool, ImageMagick, xprop); the
# test suite does not use it.
#
#   tools/screenshot.sh [options] WIDTHxHEIGHT OUTPUT.png [ACTION ...]
#
#   --keep-intro      leave the intro page open (default: close it with Escape)
#   --delay SECONDS   wait this long before the picture (default 1)
#   --program PATH    the program to start (default build/release/app/schwarze-loecher)
#   --locale NAME     the program's locale, for the decimal separator
#                     (default de_DE.UTF-8; Qt reads it from LC_ALL)
#   ACTION            one xdotool command per argument, run in order after the
#                     intro page; {win} stands for the program's window and
#                     each action is followed by a short pause, e.g.
#                     'mousemove --window {win} 867 544 click 1'  (optimaler Fit at
#                     scale 1; on a smaller screen the window is scaled down),
#                     'key F1' (the how-to page)
#
# Example: tools/screenshot.sh 1366x768 docs/screenshot-intro.png --keep-intro
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    sed -n '7,21p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

keep_intro=0
delay=1
program=build/release/app/schwarze-loecher
locale=de_DE.UTF-8
positional=()
while [ $# -gt 0 ]; do
    case "$1" in
    --keep-intro) keep_intro=1 ;;
    --delay) delay=${2:?--delay needs seconds}; shift ;;
    --program) program=${2:?--program needs a path}; shift ;;
    --locale) locale=${2:?--locale needs a name}; shift ;;
    -h | --help) usage ;;
    *) positional+=("$1") ;;
    esac
    shift
done
[ ${#positional[@]} -ge 2 ] || usage
size=${positional[0]}
output=${positional[1]}
actions=("${positional[@]:2}")
[[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "size must be WIDTHxHEIGHT: $size" >&2; exit 2; }
screen_width=${BASH_REMATCH[1]}
screen_height=${BASH_REMATCH[2]}
[ -x "$program" ] || { echo "no program at $program (build it: ./run.sh or cmake --build --preset release)" >&2; exit 1; }
for tool in Xvfb openbox xdotool xprop import; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -f "${display_file:-}" "${wm_log:-}"
}
trap cleanup EXIT

# Waits up to 30 s (the machine may be busy) for a command to succeed.
wait_for() {
    for _ in $(seq 300); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "timed out waiting for: $*" >&2
    return 1
}

# Xvfb picks a free display itself and writes its number (other X servers
# may come and go on this machine); -noreset keeps it from resetting when
# the readiness probe, its only client so far, disconnects.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp -noreset \
    3>"$display_file" >/dev/null 2>&1 &
pids+=($!)
wait_for grep -q '[0-9]' "$display_file" || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(tr -dc '0-9' <"$display_file")
export DISPLAY
wait_for xdotool getdisplaygeometry

wm_log=$(mktemp)
openbox >"$wm_log" 2>&1 &
pids+=($!)
# openbox announces itself on the root window once it manages windows.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_for wm_ready || { cat "$wm_log" >&2; exit 1; }

LC_ALL=$locale QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
program_pid=$!
pids+=("$program_pid")
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" | head -n 1) || {
    echo "the program's window did not appear" >&2
    exit 1
}
sleep 0.5

# The program asks for a maximised window; maximise it if the window
# manager did not, and size it by hand if that did not work either.
maximised() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
if ! maximised; then
    xdotool windowstate --add MAXIMIZED_VERT "$window" 2>/dev/null || true
    xdotool windowstate --add MAXIMIZED_HORZ "$window" 2>/dev/null || true
    sleep 0.5
fi
if ! maximised; then
    echo "the window manager did not maximise the window; sizing it to the screen" >&2
    xdotool windowmove "$window" 0 0 windowsize "$window" 100% 100%
    sleep 0.5
fi
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window ${WIDTH}x${HEIGHT} on a ${screen_width}x${screen_height} screen"

if [ "$keep_intro" -eq 0 ]; then
    # Escape closes the intro page wherever its buttons lie on a scaled window.
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xdotool key --window "$window" Escape
    xdotool mousemove 0 "$((screen_height - 1))" # no hover highlight in the picture
    sleep 0.3
fi
for action in "${actions[@]}"; do
    # Word splitting is wanted: an action is an xdotool command line.
    # shellcheck disable=SC2086
    xdotool ${action//\{win\}/$window}
    sleep 0.3
done
sleep "$delay"

kill -0 "$program_pid" 2>/dev/null || { echo "the program has ended" >&2; exit 1; }
import -window root "$output"
echo "wrote $output"

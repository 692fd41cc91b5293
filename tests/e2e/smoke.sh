#!/usr/bin/env bash
# The program starts under X and shows its one window with the design's caption and size.
# usage: smoke.sh TOLVANE
set -u
[ $# -ge 1 ] || { echo "usage: $0 TOLVANE" >&2; exit 2; }
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_xvfb
start_app "$1"

name=$(xdotool getwindowname "$win")
[ "$name" = "３.１次関数  (by Tolvane)" ] || fail "window caption is '$name'"

# Without a window manager the X window is the client area.
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "${WIDTH}x${HEIGHT}" = "630x541" ] || fail "client area is ${WIDTH}x${HEIGHT}, not 630x541"

kill -0 "$app_pid" 2>/dev/null || fail "the program ended by itself"
echo "smoke: ok"

#!/usr/bin/env bash
# 終了, the window's close and SIGTERM each end the program at once with status 0, from idle,
# during a drag and during a run's pause; prints how long each end took.
# usage: clean_end.sh TOLVANE WM_CLOSE
set -euo pipefail
app=$1
wm_close=$2
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools import convert
actions=$(mktemp -u)
trap 'exec {act_fd}>&- 2>/dev/null; rm -f "$actions"; e2e_cleanup' EXIT

# An end may take this long, from the action to the process's end (TOLVANE_END_LIMIT_MS).
limit_ms=${TOLVANE_END_LIMIT_MS:-100}

# The clock in microseconds, read without starting a process.
now_us() { now=$((10#${EPOCHREALTIME/./})); }

# A short wait without starting a process, so that the end is seen within a millisecond.
exec {never_fd}<> <(:)
nap() { read -r -t 0.001 -u "$never_fd" || true; }

# Whether the program has ended: gone, or a zombie waiting for its status.
ended() {
    local stat
    read -r stat 2>/dev/null <"/proc/$app_pid/stat" || return 0
    stat=${stat##*) }
    [ "${stat:0:1}" = Z ]
}

enter_idle() { sleep 0.3; }

# The square's outline held under the pointer, half-way between the tray and the frame.
enter_drag() {
    xdotool mousemove "$(board_x 550)" "$(board_y 50)" mousedown 1
    sleep 0.1
    xdotool mousemove "$(board_x 450)" "$(board_y 150)"
    sleep 0.3
    expect_pixel 460 115 FFFF00 "the square's outline under the pointer"
}

# 自動 at speed 100000: after the first step the run waits more than eight minutes.
enter_run() {
    xdotool mousemove $((win_x + 232)) $((win_y + 514)) click 1
    xdotool key ctrl+a type 100000
    xdotool mousemove $((win_x + 72)) $((win_y + 504)) click 1
    sleep 0.3
    expect_pixel 301 270 FF0000 "P one step away from B"
}

# The timed actions go to one xdotool that is already running and connected, so that its own
# start is not counted.
start_actor() {
    mkfifo "$actions"
    xdotool - <"$actions" >/dev/null 2>&1 &
    exec {act_fd}>"$actions"
}
act() { echo "$*" >&"$act_fd"; }

# Each ending is made ready first, so that only the action itself is timed.
ready_end_button() {
    if [ "$1" = drag ]; then
        # The pointer holds the drag, so 終了 is reached with the keyboard: from the board the
        # focus goes back through グラフ and the speed box to it.
        xdotool key shift+Tab shift+Tab shift+Tab
    else
        xdotool mousemove $((win_x + 576)) $((win_y + 32))
    fi
    sleep 0.2
}
press_end_button() {
    if [ "$1" = drag ]; then
        act key space
    else
        act click --delay 0 1
    fi
}
close_window() { "$wm_close" "$win"; }
send_sigterm() { kill -TERM "$app_pid"; }

# One case: start, enter the state, end the program, time the end, check what is left.
end_case() {
    local state=$1 ending=$2
    start_app "$app"
    sleep 0.3
    "enter_$state"
    local children
    children=$(pgrep -P "$app_pid" || true)
    [ "$ending" = end_button ] && ready_end_button "$state"
    local now t0 rc=0
    now_us
    t0=$now
    case $ending in
    end_button) press_end_button "$state" ;;
    close) close_window ;;
    sigterm) send_sigterm ;;
    esac
    until ended; do
        nap
        now_us
        [ $((now - t0)) -lt 5000000 ] || fail "$ending during $state: still running after 5 s"
    done
    now_us
    wait "$app_pid" || rc=$?
    app_pid=""
    local ms=$(((now - t0 + 500) / 1000))
    printf '%-10s during %-4s: ended in %3d ms, status %d\n' "$ending" "$state" "$ms" "$rc"
    [ "$rc" -eq 0 ] || fail "$ending during $state: exit status $rc"
    local pid
    for pid in $children; do
        kill -0 "$pid" 2>/dev/null && fail "$ending during $state: process $pid stayed behind"
    done
    xdotool search --onlyvisible --name 'by Tolvane' >/dev/null 2>&1 &&
        fail "$ending during $state: the window stayed"
    [ "$ms" -le "$limit_ms" ] || fail "$ending during $state took $ms ms, more than $limit_ms ms"
    # The pointer is let go for the next case.
    [ "$state" = drag ] && xdotool mouseup 1
    return 0
}

start_xvfb
start_actor
for state in idle drag run; do
    for ending in end_button close sigterm; do
        end_case "$state" "$ending"
    done
done
echo "clean ends: ok"

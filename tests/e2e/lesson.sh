#!/usr/bin/env bash
# A lesson with real mouse events under Xvfb: build a figure, step, show the panels, quit.
# usage: lesson.sh TOLVANE WM_CLOSE
set -euo pipefail
app=$1
wm_close=$2
work=$(mktemp -d)
xvfb_pid="" app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

start_xvfb() {
    local n
    for n in $(seq 0 50); do
        local d=$(( 300 + (RANDOM % 600) ))
        [ -e "/tmp/.X11-unix/X$d" ] && continue
        Xvfb ":$d" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        export DISPLAY=":$d"
        for _ in $(seq 50); do
            xdotool getmouselocation >/dev/null 2>&1 && return 0
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
    done
    fail "no Xvfb display could be started"
}

start_app() {
    QT_QPA_PLATFORM=xcb "$app" >"$work/app.log" 2>&1 &
    app_pid=$!
    win=$(timeout 20 xdotool search --sync --onlyvisible --name 'by Tolvane' | head -1) || fail "no window"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    win_x=$X win_y=$Y
    sleep 0.5
}

# Board pixel (x, y) on the screen: the board's client area begins 2 px inside its border.
board_x() { echo $(( win_x + 18 + $1 )); }
board_y() { echo $(( win_y + 66 + $1 )); }
click_at() { xdotool mousemove "$1" "$2" click 1; sleep 0.15; }
board_pixel() {
    import -window root "$work/shot.png"
    convert "$work/shot.png" -format "%[hex:p{$(board_x "$1"),$(board_y "$2")}]" info:
}
expect_pixel() {
    local got
    got=$(board_pixel "$1" "$2")
    [ "${got^^}" = "$3" ] || fail "board pixel ($1, $2) is $got, expected $3 ($4)"
}
client_size() {
    eval "$(xdotool getwindowgeometry --shell "$win")"
    echo "${WIDTH}x${HEIGHT}"
}
# Waits for the program to end and checks its status.
expect_exit() {
    local rc=0
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$app_pid" 2>/dev/null && fail "still running after $1"
    wait "$app_pid" || rc=$?
    app_pid=""
    [ "$rc" -eq 0 ] || fail "exit status $rc after $1"
}

start_xvfb
start_app

# The square from the tray into cell 0, with real button events.
xdotool mousemove "$(board_x 550)" "$(board_y 50)" mousedown 1
sleep 0.1
xdotool mousemove "$(board_x 450)" "$(board_y 150)"
sleep 0.1
xdotool mousemove "$(board_x 355)" "$(board_y 225)"
sleep 0.1
xdotool mouseup 1
sleep 0.3
expect_pixel 360 250 C0C0C0 "square at B, light grey"

for _ in $(seq 10); do click_at $(( win_x + 336 )) $(( win_y + 504 )); done
expect_pixel 265 225 FFFFFF "square past the gate, white"
expect_pixel 330 225 008000 "cell 0 empty behind it"
expect_pixel 221 270 FF0000 "P dot at x = 5"
expect_pixel 310 200 FFFFFF "gate"

click_at $(( win_x + 544 )) $(( win_y + 485 ))  # 表
[ "$(client_size)" = "630x674" ] || fail "with the table: $(client_size)"
click_at $(( win_x + 564 )) $(( win_y + 517 ))  # グラフ
[ "$(client_size)" = "1030x674" ] || fail "with the graph: $(client_size)"

click_at $(( win_x + 576 )) $(( win_y + 32 ))   # 終了
expect_exit "終了"

# 終了 and the window's close, each in the middle of an automatic run.
start_app
click_at $(( win_x + 72 )) $(( win_y + 504 ))   # 自動
click_at $(( win_x + 576 )) $(( win_y + 32 ))
expect_exit "終了 during a run"

start_app
click_at $(( win_x + 72 )) $(( win_y + 504 ))
"$wm_close" "$win"
expect_exit "closing the window during a run"

echo "lesson end-to-end: ok"

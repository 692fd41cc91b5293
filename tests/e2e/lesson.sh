#!/usr/bin/env bash
# A lesson with real mouse events under Xvfb: build a figure, step, show the panels, quit.
# usage: lesson.sh TOLVANE WM_CLOSE
set -euo pipefail
app=$1
wm_close=$2
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools import convert

click_at() { xdotool mousemove "$1" "$2" click 1; sleep 0.15; }
client_size() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$win")"
    echo "${WIDTH}x${HEIGHT}"
}

start_xvfb
start_app "$app"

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
start_app "$app"
click_at $(( win_x + 72 )) $(( win_y + 504 ))   # 自動
click_at $(( win_x + 576 )) $(( win_y + 32 ))
expect_exit "終了 during a run"

start_app "$app"
click_at $(( win_x + 72 )) $(( win_y + 504 ))
"$wm_close" "$win"
expect_exit "closing the window during a run"

echo "lesson end-to-end: ok"

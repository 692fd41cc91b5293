#!/usr/bin/env bash
# A lesson with real mouse and key events under Xvfb: build a figure, step, step back and type
# into the readout, show the panels, quit.
# usage: lesson.sh TOLVANE WM_CLOSE
set -euo pipefail
app=$1
wm_close=$2
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools import convert

click_at() { xdotool mousemove "$1" "$2" click 1; sleep 0.15; }
# The readout box's pixels on the screen now, as a digest; the box lies at (264, 352) on the board.
readout_shot() {
    import -window root -crop "65x33+$(board_x 264)+$(board_y 352)" "$e2e_shot"
    convert "$e2e_shot" rgb:- | md5sum | cut -d' ' -f1
}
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

declare -A readout_at
for step in $(seq 10); do
    click_at $(( win_x + 336 )) $(( win_y + 504 ))
    readout_at[$step]=$(readout_shot)
done
expect_pixel 265 225 FFFFFF "square past the gate, white"
expect_pixel 330 225 008000 "cell 0 empty behind it"
expect_pixel 221 270 FF0000 "P dot at x = 5"
expect_pixel 310 200 FFFFFF "gate"

# 戻す shows " 4.5" again, painted from the readout's copy of it; typed over with real keys,
# the box edits that text, not the one it showed before: " 4.0", as after the eighth step.
click_at $(( win_x + 408 )) $(( win_y + 504 ))  # 戻す
[ "$(readout_shot)" = "${readout_at[9]}" ] || fail "after 戻す the readout does not show 4.5"
click_at "$(board_x 300)" "$(board_y 368)"
xdotool key End BackSpace 0 Tab
xdotool mousemove $(( win_x + 600 )) $(( win_y + 600 ))
sleep 0.3
[ "$(readout_shot)" = "${readout_at[8]}" ] || fail "typing into the readout did not give 4.0"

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

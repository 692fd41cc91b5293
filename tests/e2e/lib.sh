# Shared by the end-to-end scripts: a private Xvfb display and the program's window on it.
# Sourced, not run. Sets DISPLAY, app_pid, win, win_x and win_y; ends both on exit.

xvfb_pid=""
app_pid=""
e2e_log=$(mktemp)
e2e_shot=$(mktemp --suffix=.png)

e2e_cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -f "$e2e_log" "$e2e_shot"
}
trap e2e_cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
    echo "FAIL: $*" >&2
    [ -s "$e2e_log" ] && sed 's/^/  program: /' "$e2e_log" >&2
    exit 1
}

need_tools() {
    local t
    for t in "$@"; do
        command -v "$t" >/dev/null || fail "$t is not installed"
    done
}

# Tries display numbers until an Xvfb starts and answers: start_xvfb [DEPTH [SIZE]], 24 bits
# and 1280x800 unless told.
start_xvfb() {
    need_tools Xvfb xdotool
    local depth=${1:-24} size=${2:-1280x800} n
    for n in $(seq 20); do
        local d=$((200 + RANDOM % 700))
        [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] && continue
        Xvfb ":$d" -screen 0 "${size}x$depth" -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        export DISPLAY=":$d"
        local i
        for i in $(seq 50); do
            xdotool getmouselocation >/dev/null 2>&1 && return 0
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null
        xvfb_pid=""
    done
    fail "no Xvfb display could be started"
}

# Ends the program and its display, so that another can be started.
stop_display() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    app_pid="" xvfb_pid=""
}

# Starts the program and waits for its visible window: its id goes to win, its place to
# win_x and win_y. Qt's hidden helper windows carry the binary's name, so the search is for
# the caption.
start_app() {
    [ -x "$1" ] || fail "no program at '$1'"
    QT_QPA_PLATFORM=xcb "$1" >"$e2e_log" 2>&1 &
    app_pid=$!
    win=$(timeout 20 xdotool search --sync --onlyvisible --name 'by Tolvane' 2>/dev/null |
        head -1) || true
    [ -n "$win" ] || fail "the window did not appear within 20 s"
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended at start-up"
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$win")"
    win_x=$X win_y=$Y
}

# Waits up to 5 s for the program to end after what $1 names; it must end with status 0.
expect_exit() {
    local rc=0 i
    for i in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$app_pid" 2>/dev/null && fail "still running after $1"
    wait "$app_pid" || rc=$?
    app_pid=""
    [ "$rc" -eq 0 ] || fail "exit status $rc after $1"
}

# Screen place of blackboard pixel (x, y): the board's client area begins 2 px inside its
# border at (16, 64) in the window.
board_x() { echo $((win_x + 18 + $1)); }
board_y() { echo $((win_y + 66 + $1)); }
# The colour of blackboard pixel (x, y) on the screen now, as hexadecimal RRGGBB.
board_pixel() {
    import -window root "$e2e_shot"
    convert "$e2e_shot" -format "%[hex:p{$(board_x "$1"),$(board_y "$2")}]" info:
}
# expect_pixel X Y RRGGBB WHAT
expect_pixel() {
    local got
    got=$(board_pixel "$1" "$2")
    [ "${got^^}" = "$3" ] || fail "board pixel ($1, $2) is $got, expected $3 ($4)"
}

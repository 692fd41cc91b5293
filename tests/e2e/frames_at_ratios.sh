#!/usr/bin/env bash
# At every display scale a desktop offers, each picture box's sunken frame is painted in full:
# across each edge, from the window's olive inwards, only the frame's own shades, then the
# picture. A device pixel that nothing paints keeps what the screen held before.
# usage: frames_at_ratios.sh TOLVANE
set -u
[ $# -ge 1 ] || { echo "usage: $0 TOLVANE" >&2; exit 2; }
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools import convert

# Boxes as designed, in logical pixels: name left top width height, and a row and a column
# where the picture meets each edge with its back colour.
boxes=(
    "kokuban 16 64 601 401 200 300"
    "hyo 8 552 609 113 100 300"
    "gamen 632 16 393 513 250 200"
)

# One letter per device pixel of a line of the screenshot: o olive, g grey, k black, w white,
# m the light bevel, p anything else (the picture).
classes() {
    convert "$e2e_shot" -crop "$1" +repage txt:- | sed -n 's/.*#\([0-9A-F]\{6\}\).*/\1/p' |
        while read -r c; do
            case $c in
            808000) printf o ;; 808080) printf g ;; 000000) printf k ;; FFFFFF) printf w ;;
            E9E7E3 | E3E3E3 | DFDFDF) printf m ;; *) printf p ;;
            esac
        done
}

# Across one edge from outside in: the olive window, then the bevel's outer and inner shades.
expect_edge() {
    local what=$1 geometry=$2 pattern=$3 seen
    seen=$(classes "$geometry")
    [[ $seen =~ $pattern ]] || fail "$what: '$seen' does not match $pattern"
}

check_ratio() {
    local r=$1 box name L T W H row col
    export QT_SCALE_FACTOR=$r
    start_xvfb 24 2700x1800
    start_app "$app"
    # グラフ and 表 open both panels.
    local c
    for c in "530 517" "530 485"; do
        set -- $c
        xdotool mousemove --window "$win" "$(awk -v v="$1" -v r="$r" 'BEGIN{print int(v*r)}')" \
            "$(awk -v v="$2" -v r="$r" 'BEGIN{print int(v*r)}')" click 1
        sleep 0.3
    done
    sleep 0.5
    import -window "$win" "$e2e_shot"
    for box in "${boxes[@]}"; do
        read -r name L T W H row col <<<"$box"
        local x0 y0 x1 y1 ry cx span
        x0=$(awk -v v="$L" -v r="$r" 'BEGIN{print int(v*r)}')
        y0=$(awk -v v="$T" -v r="$r" 'BEGIN{print int(v*r)}')
        x1=$(awk -v v="$((L + W))" -v r="$r" 'BEGIN{print int(v*r)}')
        y1=$(awk -v v="$((T + H))" -v r="$r" 'BEGIN{print int(v*r)}')
        ry=$(awk -v v="$((T + 2 + row))" -v r="$r" 'BEGIN{print int(v*r)}')
        cx=$(awk -v v="$((L + 2 + col))" -v r="$r" 'BEGIN{print int(v*r)}')
        span=$(awk -v r="$r" 'BEGIN{print int(4*r)+4}')
        # Left and top from outside in; right and bottom are read from inside out.
        expect_edge "$name left at $r" "${span}x1+$((x0 - 2))+$ry" '^o*g+k+p'
        expect_edge "$name top at $r" "1x${span}+$cx+$((y0 - 2))" '^o*g+k+p'
        expect_edge "$name right at $r" "${span}x1+$((x1 - span + 2))+$ry" 'p+m*w+o*$'
        expect_edge "$name bottom at $r" "1x${span}+$cx+$((y1 - span + 2))" 'p+m*w+o*$'
    done
    stop_display
}

app=$1
for ratio in 1 1.25 1.5 1.75 2 2.5; do
    check_ratio "$ratio"
done
echo "frames at every ratio: ok"

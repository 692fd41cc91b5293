#!/usr/bin/env bash
# The controls' captions, the readout and the blackboard (composed into the window's buffer of
# 32-bit pixels, or apart and drawn into one of 16) are drawn alike on a 16-bit and a 24-bit screen.
# usage: screen_depth.sh TOLVANE
set -euo pipefail
app=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools import convert compare

shots=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$shots"' EXIT

# The window as first shown on a screen of DEPTH bits: shoot DEPTH
shoot() {
    start_xvfb "$1"
    start_app "$app"
    sleep 1 # the first paint
    import -window "$win" "$shots/$1.png"
    stop_display
}
shoot 24
shoot 16

# Window regions as WIDTHxHEIGHT+LEFT+TOP: the caption text in each.
regions=(
    "65x33+282+418 readout Text1"
    "160x33+16+16 title Label6"
    "113x49+16+480 自動"
    "65x49+304+480 出す"
    "81x33+216+16 初期画面"
    "81x26+376+24 方眼"
    "41x21+224+504 speed box"
    "40x20+224+480 速度"
    "597x397+18+66 blackboard"
)
for entry in "${regions[@]}"; do
    read -r region what <<<"$entry"
    for depth in 24 16; do
        convert "$shots/$depth.png" -crop "$region" +repage "$shots/$depth-region.png"
    done
    # 16-bit colours differ from 24-bit ones by a few levels; a caption drawn over another or
    # a glyph gone differs by far more.
    differing=$(compare -metric AE -fuzz 15% "$shots/24-region.png" "$shots/16-region.png" \
        null: 2>&1) || true
    [ "$differing" -le 8 ] 2>/dev/null ||
        fail "$what: $differing pixels differ between the 24-bit and the 16-bit screen"
done

# The readout's text is there at all: dark pixels of " 0.0" at 16 bits.
dark=$(convert "$shots/16.png" -crop 65x33+282+418 +repage -colorspace gray -threshold 50% \
    -negate -format '%[fx:round(mean*w*h)]' info:)
[ "$dark" -ge 30 ] || fail "the readout shows only $dark dark pixels on the 16-bit screen"
echo "screen_depth: ok"

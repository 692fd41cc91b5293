#!/usr/bin/env bash
# The Debian package: made by CPack from the build tree, unpacked into a private root, and the
# unpacked program started and closed under Xvfb. Changes nothing on the system.
# usage: package.sh TOLVANE WM_CLOSE
set -euo pipefail
app=$1
wm_close=$2
id=io.github.tolvane.kansu
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"; e2e_cleanup' EXIT

need_tools cpack dpkg-deb desktop-file-validate identify Xvfb xdotool xprop

# The program is built at BUILD/src/tolvane.
build=$(cd "$(dirname "$app")/.." && pwd)
[ -f "$build/CPackConfig.cmake" ] || fail "no CPack configuration in $build"

make_package() {
    cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log" >&2; fail "cpack"; }
    local debs=("$work"/out/tolvane-kansu_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single package: ${debs[*]}"
    deb=${debs[0]}
}

# A key of the unpacked desktop entry.
entry_key() { sed -n "s/^$1=//p" "$entry"; }

# A field of the package's control file, as dpkg-deb -I shows it.
control_field() { dpkg-deb -I "$deb" control | sed -n "s/^$1: //p"; }

check_control() {
    local version
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
    [ "$(control_field Package)" = tolvane-kansu ] || fail "Package: $(control_field Package)"
    [ "$(control_field Version)" = "$version" ] || fail "Version: $(control_field Version)"
    [ "$(control_field Section)" = education ] || fail "Section: $(control_field Section)"
    local depends pkg
    depends=$(control_field Depends)
    for pkg in libqt6widgets6 libqt6gui6 libqt6core6 fonts-monapo fonts-ipafont-gothic \
        fonts-liberation2 qt6-translations-l10n; do
        grep -Eq "(^|, )$pkg( |,|$)" <<<"$depends" || fail "Depends lacks $pkg: $depends"
    done
}

check_files() {
    local outside
    outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -Ev '^\./(usr/.*)?$' || true)
    [ -z "$outside" ] || fail "files outside /usr: $outside"
    dpkg -x "$deb" "$work/root"
    local usr=$work/root/usr
    [ -x "$usr/bin/tolvane" ] || fail "no usr/bin/tolvane"

    entry=$usr/share/applications/$id.desktop
    [ -f "$entry" ] || fail "no desktop entry $id.desktop"
    desktop-file-validate "$entry" || fail "desktop entry does not validate"
    [ "$(entry_key Name)" = "関数の利用" ] || fail "Name=$(entry_key Name)"
    [ "$(entry_key 'Name\[ja\]')" = "関数の利用" ] || fail "Name[ja]=$(entry_key 'Name\[ja\]')"
    [ -n "$(entry_key Comment)" ] && [ -n "$(entry_key 'Comment\[ja\]')" ] || fail "Comment"
    [ "$(entry_key Categories)" = "Education;Math;" ] || fail "Categories=$(entry_key Categories)"
    [ "$(entry_key Terminal)" = false ] || fail "Terminal=$(entry_key Terminal)"
    local exec
    exec=$(entry_key Exec)
    [ -x "$usr/bin/${exec%% *}" ] || fail "Exec=$exec is not in usr/bin"
    [ "$(entry_key Icon)" = "$id" ] || fail "Icon=$(entry_key Icon)"
    [ "$(entry_key StartupWMClass)" = tolvane ] || fail "StartupWMClass=$(entry_key StartupWMClass)"

    local icons=$usr/share/icons/hicolor size
    grep -q '<svg' "$icons/scalable/apps/$id.svg" || fail "no scalable icon"
    for size in 48 256; do
        [ "$(identify -format %wx%h "$icons/${size}x$size/apps/$id.png")" = "${size}x$size" ] ||
            fail "no ${size} px icon"
    done
}

run_installed() {
    start_app "$work/root/usr/bin/tolvane"
    # The icon may be set just after the window shows, so it gets a moment to arrive.
    local i
    for i in $(seq 40); do
        xprop -id "$win" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (48 x 48)' && break
        [ "$i" -eq 40 ] && fail "window without its icon"
        sleep 0.05
    done
    "$wm_close" "$win"
    expect_exit "the window was closed"
}

make_package
check_control
check_files
start_xvfb
run_installed
echo "package end-to-end: ok"

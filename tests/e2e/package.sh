#!/usr/bin/env bash
# The Debian package: made by CPack from the build tree, checked by lintian, unpacked into a
# private root with its documents and metainfo validated, and the unpacked program started and
# closed under Xvfb. Changes nothing on the system.
# usage: package.sh TOLVANE WM_CLOSE
set -euo pipefail
app=$1
wm_close=$2
id=io.github.tolvane.kansu
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"; e2e_cleanup' EXIT

need_tools cpack dpkg-deb dpkg-parsechangelog desktop-file-validate appstreamcli lintian man \
    identify Xvfb xdotool xprop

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

# lintian's errors and warnings, but for the two that say the maintainer has no address: the
# Maintainer field names no mail address, and neither does the changelog's trailer.
check_lintian() {
    local out tolerated
    out=$(lintian --fail-on none --no-tag-display-limit "$deb" 2>"$work/lintian.err") ||
        { cat "$work/lintian.err" >&2; fail "lintian did not run"; }
    tolerated='^E: tolvane-kansu: (malformed-contact Maintainer |bogus-mail-host-in-debian-changelog Tolvane lesson developers <> )'
    local found
    found=$(grep -E '^[EW]: ' <<<"$out" | grep -Ev "$tolerated" || true)
    [ -z "$found" ] || fail "lintian: $found"
}

# The copyright and changelog where Debian looks for them, the manual pages in both languages,
# and the metainfo that software centres read.
check_documents() {
    local usr=$work/root/usr doc=$work/root/usr/share/doc/tolvane-kansu
    local version
    version=$(control_field Version)

    [ -f "$doc/copyright" ] || fail "no usr/share/doc/tolvane-kansu/copyright"
    head -1 "$doc/copyright" |
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "the copyright file is not machine-readable"
    local licence
    for licence in 'License: Expat' 'IPA-1' 'OFL-1.1'; do
        grep -q "$licence" "$doc/copyright" || fail "the copyright file lacks $licence"
    done

    [ -f "$doc/changelog.gz" ] || fail "no usr/share/doc/tolvane-kansu/changelog.gz"
    gzip -t "$doc/changelog.gz" || fail "the changelog is not gzip"
    # gzip -n: no file name (flag bit 3) and a zero time stamp in the header.
    local header
    header=$(od -An -tx1 -N8 "$doc/changelog.gz" | tr -d ' \n')
    [ "${header:6:2}" = 00 ] && [ "${header:8:8}" = 00000000 ] ||
        fail "the changelog's gzip header keeps a name or time: $header"
    zcat "$doc/changelog.gz" >"$work/changelog"
    [ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
        fail "the changelog's latest entry is not version $version"

    local page heading
    for page in man/man1:NAME man/ja/man1:名前; do
        heading=${page#*:}
        page=$usr/share/${page%:*}/tolvane.1.gz
        [ -f "$page" ] || fail "no manual page ${page#"$work"/root}"
        LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" >"$work/page" 2>"$work/page.err" ||
            fail "man cannot show ${page#"$work"/root}"
        [ ! -s "$work/page.err" ] || fail "man: $(cat "$work/page.err")"
        grep -qx "$heading" "$work/page" || fail "${page#"$work"/root} has no $heading section"
        grep -q 'tolvane - ' "$work/page" || fail "${page#"$work"/root} names no program"
    done

    [ -f "$doc/README.md.gz" ] || fail "no usr/share/doc/tolvane-kansu/README.md.gz, which the manual names"
    zcat "$doc/README.md.gz" | cmp -s - "$top/README.md" || fail "the packaged README is not the project's"

    local page_source
    page_source=$(sed -n 's/^TOLVANE_LESSON_PAGE:[A-Z]*=//p' "$build/CMakeCache.txt")
    if [ -n "$page_source" ]; then
        cmp -s "$usr/share/tolvane-kansu/tolvane-kansu.html" "$page_source" ||
            fail "usr/share/tolvane-kansu/tolvane-kansu.html is not the lesson page $page_source"
    fi

    local metainfo=$usr/share/metainfo/$id.metainfo.xml
    [ -f "$metainfo" ] || fail "no usr/share/metainfo/$id.metainfo.xml"
    local report
    report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $report"
    ! grep -Eq '^[EWI]: ' <<<"$report" || fail "appstreamcli: $report"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $id.desktop"
    local date
    date=$(date -u -d "@${SOURCE_DATE_EPOCH:-$(git -C "$top" log -1 --format=%ct)}" +%F)
    grep -q "<release version=\"$version\" date=\"$date\"/>" "$metainfo" ||
        fail "the metainfo has no release $version of $date: $(grep '<release ' "$metainfo")"
}

# The Japanese manual page as man shows it at 80 columns: no line wider, no blank after 、 or 。,
# and no line break between two Japanese letters but after 、 or 。, which would split a word.
check_japanese_manual() {
    local page=$work/page.ja
    MANPATH=$work/root/usr/share/man LC_ALL=C.UTF-8 MANWIDTH=80 man -L ja -E UTF-8 tolvane \
        >"$page" 2>"$work/page.err" || fail "man -L ja tolvane"
    [ ! -s "$work/page.err" ] || fail "man -L ja tolvane: $(cat "$work/page.err")"
    grep -q '授業' "$page" || fail "man -L ja tolvane shows no Japanese page"
    local width
    width=$(LC_ALL=C.UTF-8 wc -L <"$page")
    [ "$width" -le 80 ] || fail "the Japanese manual page is $width columns wide"
    ! LC_ALL=C.UTF-8 grep -n '[、。] ' "$page" || fail "a blank after 、 or 。 in the Japanese manual page"
    local split
    split=$(LC_ALL=C.UTF-8 grep -Pzo '(?m)^ +\S[^\n]*[^\x00-\x7f、。]\n +[^\x00-\x7f\s]' "$page" | tr '\0' '\n' || true)
    [ -z "$split" ] || fail "a word split across lines in the Japanese manual page: $split"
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
check_lintian
check_files
check_documents
check_japanese_manual
start_xvfb
run_installed
echo "package end-to-end: ok"

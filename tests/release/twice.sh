#!/usr/bin/env bash
# Two releases of the last commit, from two clones at different paths, started at different
# times and built side by side with nothing shared, must agree byte for byte; then the package
# of one is checked as the package test checks a package, with the lesson page in it.
# usage: twice.sh WM_CLOSE
set -euo pipefail
wm_close=$1
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if ! git -C "$top" rev-parse --git-dir >/dev/null 2>&1; then
    echo "release check skipped: the sources are not a git clone, so there is no commit to release"
    exit 0
fi
first=$work/a/kansu
second=$work/elsewhere/another-name
commit=$(git -C "$top" rev-parse HEAD)
for clone in "$first" "$second"; do
    git clone -q --no-hardlinks "$top" "$clone"
    git -C "$clone" checkout -q "$commit"
done
jobs=${TOLVANE_RELEASE_JOBS:-$(( ($(nproc) + 1) / 2 ))}
# Each release gets 20 minutes, many times what it takes.
release() {
    (cd "$1" && TOLVANE_RELEASE_JOBS=$jobs timeout 1200 ./scripts/release >"$1.log" 2>&1) ||
        { tail -30 "$1.log" >&2; return 1; }
}
release "$first" &
one=$!
sleep 3 # a later start: other clock readings, other file times
release "$second" &
two=$!
wait $one || fail "the first release"
wait $two || fail "the second release"

version=$(sed -n 's/^project(Tolvane VERSION \([0-9.]*\) .*/\1/p' "$top/CMakeLists.txt")
expected=(SHA256SUMS "tolvane-kansu-$version-web/index.html" "tolvane-kansu-$version-web/manifest.webmanifest"
    "tolvane-kansu-$version-web/sw.js" "tolvane-kansu-$version.html" "tolvane-kansu_${version}_amd64.deb")
listing() { (cd "$1/dist" && find . -type f -printf '%P\n' | sort); }
for name in "${expected[@]}"; do
    [ -f "$first/dist/$name" ] || fail "dist/ has no $name"
done
[ "$(listing "$first")" = "$(listing "$second")" ] || fail "the two releases hold different files"
(cd "$first/dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"
differ=0
while read -r name; do
    if ! cmp -s "$first/dist/$name" "$second/dist/$name"; then
        echo "differs: $name" >&2
        differ=1
    fi
done < <(listing "$first")
[ $differ -eq 0 ] || fail "two releases of one commit differ"
dpkg-deb -x "$first/dist/tolvane-kansu_${version}_amd64.deb" "$work/unpacked"
! grep -rlaF -e "$work" "$first/dist" "$work/unpacked" || fail "a build path in the release"

echo "release $version, the same bytes from both clones:"
(cd "$first/dist" && for name in "${expected[@]}"; do
    printf '  %-44s %9s bytes\n' "$name" "$(stat -c %s "$name")"
done)
printf '  %-44s %9s bytes\n' "tolvane-kansu-$version-web/ in all" \
    "$(cat "$first/dist/tolvane-kansu-$version-web"/* | wc -c)"
bash "$top/tests/e2e/package.sh" "$first/build-dist/desktop/src/tolvane" "$wm_close"

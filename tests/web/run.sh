#!/usr/bin/env bash
# Runs the browser tests on build-web/tolvane-kansu.html in each engine at once, and those of the
# web app in build-web/web/ beside them, each line marked with what it runs; TOLVANE_WEB_ENGINES
# names the engines (all three by default). Installs the pinned npm packages first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
[ -d node_modules/puppeteer-core ] && [ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund
read -r -a engines <<<"${TOLVANE_WEB_ENGINES:-chromium firefox webkit}"
pids=()
for engine in "${engines[@]}"; do
    (node run.mjs --engine "$engine" "$@" 2>&1 | sed -u "s/^/[$engine] /") &
    pids+=($!)
done
(node webapp.mjs "$@" 2>&1 | sed -u "s/^/[web app] /") &
pids+=($!)
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status

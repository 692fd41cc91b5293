#!/usr/bin/env bash
# Runs the browser tests on build-web/tolvane-kansu.html and on the web app in build-web/web/;
# installs the pinned npm packages first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund
status=0
node run.mjs "$@" || status=1
node webapp.mjs "$@" || status=1
exit $status

#!/usr/bin/env bash
# Runs the browser tests on build-web/tolvane-kansu.html; installs the pinned npm packages first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund
exec node run.mjs "$@"

#!/usr/bin/env bash
# The core compiles with the standard library alone: every source of the folders that every
# backend shares, with no include path but src/ itself.
# usage: core_without_qt.sh SOURCE_DIR COMPILER
set -euo pipefail
cd "$1/src"
compiler=${2:-c++}
ls model/*.cpp raster/*.cpp window/*.cpp platform/*.cpp blackboard/*.cpp panels/*.cpp \
    commands/*.cpp |
    xargs -P "$(nproc)" -I{} sh -c '"$0" -std=c++20 -fsyntax-only -I. "$1" ||
        { echo "needs more than the standard library: $1" >&2; exit 255; }' "$compiler" {}
echo "core: every source compiles with the standard library alone"

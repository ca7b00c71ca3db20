#!/usr/bin/env bash
# Sets up, builds and starts Gavrix: only what building and running need (no tests,
# no benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
CMAKE_ARGS="-DGAVRIX_TESTS=OFF -DGAVRIX_BENCH=OFF ${CMAKE_ARGS:-}" bash scripts/build.sh
exec "${BUILD_DIR:-build}/gavrix" "$@"

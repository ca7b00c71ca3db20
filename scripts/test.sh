#!/usr/bin/env bash
# Sets up, builds and runs every test (widget tests run headless; the X tests start
# private X sessions of their own).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test
# Tests and benchmarks on, whatever an earlier run.sh left in the build folder; the
# caller's CMAKE_ARGS come last and win.
CMAKE_ARGS="-DGAVRIX_TESTS=ON -DGAVRIX_BENCH=ON ${CMAKE_ARGS:-}" bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j2 --timeout 300

#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs the dispatcher target for SECONDS
# seconds and the master list target for a quarter of that (5 s at least), each
# from a generated seed corpus; exits non-zero when a fuzzer finds a crash.
set -euo pipefail

if [[ $# -ne 1 || ! $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS" >&2
  exit 2
fi
seconds=$1
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GAVRIX_FUZZ_BUILD:-$root/build-fuzz}
jobs=${GAVRIX_FUZZ_JOBS:-2}

CXX=${GAVRIX_FUZZ_CXX:-clang++} cmake -S "$root" -B "$build" -G Ninja -DGAVRIX_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" -j "$jobs" gavrix_dispatch_fuzz gavrix_fuzz_seeds gavrix_master_fuzz gavrix_master_fuzz_seeds

# run TARGET SEED-PROGRAM NAME SECONDS: new inputs go to the first folder;
# crashes and leaks are written to artifacts/.
run() {
  local seeds=$build/fuzz/$3-seeds corpus=$build/fuzz/$3-corpus artifacts=$build/fuzz/artifacts
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$artifacts"
  "$build/fuzz/$2" "$seeds"
  "$build/fuzz/$1" "$corpus" "$seeds" \
    -max_total_time="$4" -max_len=8192 -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256 \
    -print_final_stats=1 -artifact_prefix="$artifacts/"
}

run gavrix_dispatch_fuzz gavrix_fuzz_seeds dispatch "$seconds"
master_seconds=$((seconds / 4))
run gavrix_master_fuzz gavrix_master_fuzz_seeds master $((master_seconds < 5 ? 5 : master_seconds))

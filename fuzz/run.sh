#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS seconds from a
# generated seed corpus: the reply dispatcher, then the country database reader.
# Exits non-zero when a fuzzer finds a crash.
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
ninja -C "$build" -j "$jobs" gavrix_dispatch_fuzz gavrix_fuzz_seeds gavrix_geo_fuzz gavrix_geo_seeds

# run NAME SEED_TOOL: fresh seeds, a kept corpus, crashes and leaks written to artifacts/.
run() {
  local name=$1 seed_tool=$2
  local seeds=$build/fuzz/$name/seeds corpus=$build/fuzz/$name/corpus artifacts=$build/fuzz/$name/artifacts
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$artifacts"
  "$build/fuzz/$seed_tool" "$seeds"
  # New inputs go to the first folder.
  "$build/fuzz/gavrix_${name}_fuzz" "$corpus" "$seeds" \
    -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256 \
    -print_final_stats=1 -artifact_prefix="$artifacts/"
}

run dispatch gavrix_fuzz_seeds
run geo gavrix_geo_seeds

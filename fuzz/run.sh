#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS seconds: the reply
# dispatcher, the country database reader and the master list from generated seed corpora, the
# key-values reader of Steam's files from the sample files in keyvalues_seeds/.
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
ninja -C "$build" -j "$jobs" gavrix_dispatch_fuzz gavrix_fuzz_seeds gavrix_geo_fuzz gavrix_geo_seeds \
  gavrix_keyvalues_fuzz gavrix_master_fuzz gavrix_master_fuzz_seeds

# run NAME SEEDS [ARGS...]: a kept corpus, crashes and leaks written to artifacts/.
run() {
  local name=$1 seeds=$2
  shift 2
  local corpus=$build/fuzz/$name/corpus artifacts=$build/fuzz/$name/artifacts
  mkdir -p "$corpus" "$artifacts"
  # New inputs go to the first folder.
  "$build/fuzz/gavrix_${name}_fuzz" "$corpus" "$seeds" \
    -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$@"
}

# generated NAME SEED_TOOL: fresh seeds from the seed tool, then the run.
generated() {
  local seeds=$build/fuzz/$1/seeds
  rm -rf "$seeds"
  mkdir -p "$seeds"
  "$build/fuzz/$2" "$seeds"
  run "$1" "$seeds"
}

generated dispatch gavrix_fuzz_seeds
generated geo gavrix_geo_seeds
generated master gavrix_master_fuzz_seeds
run keyvalues "$root/fuzz/keyvalues_seeds" -dict="$root/fuzz/keyvalues.dict"

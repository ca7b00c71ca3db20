#!/usr/bin/env bash
# Builds the Debian package gavrix_<version>_<arch>.deb into the current folder
# from a Release build of its own (PACKAGE_BUILD_DIR, default build-package).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(pwd)
bash "$root/scripts/setup.sh" --package
build_dir=${PACKAGE_BUILD_DIR:-$root/build-package}
# shellcheck disable=SC2086  # CMAKE_ARGS holds several arguments
# Debian's hardening flags (fortify, relro and bindnow), as a distribution builds.
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" \
  -DGAVRIX_TESTS=OFF -DGAVRIX_BENCH=OFF -DGAVRIX_SANITIZE=OFF ${CMAKE_ARGS:-}
cmake --build "$build_dir"
(cd "$build_dir" && cpack -G DEB)
cp "$build_dir"/gavrix_*.deb "$out"/
ls "$out"/gavrix_*.deb

#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and run Gavrix, and with
# --test also what the tests, benchmarks, the fuzz run and the package checks need.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libbz2-dev
  # Run time data: the country database and the flags of the Country column.
  geoip-database famfamfam-flag-png
)
# The Debian package: dpkg-shlibdeps (dpkg-dev) and file, which CPack uses to find the binaries.
package_tools=(dpkg-dev file)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth fonts-dejavu-core openbox trayer xdotool x11-utils
  desktop-file-utils appstream lintian man-db
)
case "${1:-}" in
  "") ;;
  --package) packages+=("${package_tools[@]}") ;;
  --test) packages+=("${package_tools[@]}" "${test_packages[@]}") ;;
  *) echo "usage: setup.sh [--package | --test]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

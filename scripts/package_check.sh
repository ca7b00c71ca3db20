#!/usr/bin/env bash
# Checks what a distribution would: the desktop entry, the AppStream metainfo and
# the Debian package (lintian without errors), then installs the package with
# apt-get, runs the installed gavrix-scan, formats every installed manual page
# and removes the package again. Needs root (or sudo) for the install.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" --test
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
bash "$root/scripts/package.sh"
deb=$(ls gavrix_*.deb)
build_dir=${PACKAGE_BUILD_DIR:-$root/build-package}

desktop-file-validate "$root/packaging/gavrix.desktop"
appstreamcli validate --no-net "$build_dir"/dist/*.metainfo.xml
# Errors fail the check; warnings are shown (and listed, with their reasons, in packaging/README).
lintian --fail-on error --tag-display-limit 0 "$deb"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "./$deb"
status=0
/usr/bin/gavrix-scan --help > /dev/null || status=1
/usr/bin/gavrix-scan --version
for page in $(dpkg -L gavrix | grep '/man/man1/.*\.1\.gz$'); do
  MANWIDTH=80 man -l "$page" > /dev/null 2> "$work/man.err" || status=1
  if [ -s "$work/man.err" ]; then cat "$work/man.err" >&2; status=1; fi
  echo "man -l $page: ok"
done
$sudo env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q gavrix
if dpkg-query -W -f='${Status}' gavrix 2>/dev/null | grep -q "install ok installed"; then status=1; fi
exit $status

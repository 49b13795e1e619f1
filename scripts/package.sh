#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree and shows that
# it is complete: unpacked into a temporary root, it holds every file the
# program needs, and its fernlow-cli runs from there with the rules found.
#
#   scripts/package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

rm -f "$build"/fernlow_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/fernlow_*.deb)
echo "Built $deb"
dpkg-deb --field "$deb" Package Version Depends

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
expected=(
  usr/bin/fernlow usr/bin/fernlow-powerpc usr/bin/fernlow-cli
  usr/share/applications/fernlow.desktop usr/share/mime/packages/fernlow-gedcom.xml
  usr/share/icons/hicolor/scalable/apps/fernlow.svg
  usr/share/man/man1/fernlow.1.gz usr/share/man/man1/fernlow-cli.1.gz
  usr/share/bash-completion/completions/fernlow-cli
)
for spec in app/resources/*.spec; do expected+=("usr/share/fernlow/$(basename "$spec")"); done
missing=0
for file in "${expected[@]}"; do
  if [ ! -e "$root/$file" ]; then
    echo "missing from the package: $file"
    missing=1
  fi
done
[ $missing -eq 0 ] || exit 1
dpkg-deb --field "$deb" Depends | grep -q libicu || { echo "no library dependencies"; exit 1; }

"$root/usr/bin/fernlow-cli" --version
"$root/usr/bin/fernlow" --version
# The installed fernlow-cli finds its rule file under ../share/fernlow.
"$root/usr/bin/fernlow-cli" validate samples/fernlow-sample.ged >/dev/null 2>&1 ||
  { echo "the packaged fernlow-cli cannot validate"; exit 1; }
echo "The package installs ${#expected[@]} files and runs from $root"

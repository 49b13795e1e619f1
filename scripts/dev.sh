#!/usr/bin/env bash
# The project's one entry point on a Debian 12 machine. Every command first
# installs the Debian packages that are missing, then configures and builds
# (`run` only what the viewer needs, in build-viewer/).
#
#   scripts/dev.sh run [FILE]   open the viewer on FILE (default: the bundled sample)
#   scripts/dev.sh test         run every test
#   scripts/dev.sh sanitize     run every test under AddressSanitizer and UBSan
#   scripts/dev.sh tsan         run the lib, app and CLI tests under ThreadSanitizer
#   scripts/dev.sh fuzz [SECS]  run every fuzz target for SECS seconds (default 20)
#   scripts/dev.sh bench        run the benchmarks
#   scripts/dev.sh package      build the Debian package and check what it installs
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++ pkg-config libicu-dev libfmt-dev libgtest-dev libgmock-dev
          libbenchmark-dev nlohmann-json3-dev qt6-base-dev xvfb xauth clang-14 libclang-rt-14-dev
          help2man dpkg-dev libqt6svg6 bash-completion)
# What `run` needs: the viewer alone, without the tools for tests, benchmarks and fuzzing.
VIEWER_PACKAGES=(cmake ninja-build g++ pkg-config libicu-dev libfmt-dev nlohmann-json3-dev qt6-base-dev libqt6svg6)

install_missing() {  # [PACKAGE...], by default every package of PACKAGES
  local missing=() p
  for p in "${@:-${PACKAGES[@]}}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {  # preset
  local dir=build
  [ "$1" != default ] && dir="build-$1"
  # CI sets FERNLOW_WARNINGS_AS_ERRORS=ON; any other build has them off.
  local werror=${FERNLOW_WARNINGS_AS_ERRORS:-OFF}
  if [ ! -f "$dir/build.ninja" ] || ! grep -qx "FERNLOW_WARNINGS_AS_ERRORS:BOOL=$werror" "$dir/CMakeCache.txt"; then
    cmake --preset "$1" -DFERNLOW_WARNINGS_AS_ERRORS="$werror" >/dev/null
  fi
  cmake --build --preset "$1"
}

command=${1:-}
shift || true
case "$command" in
  run)
    install_missing "${VIEWER_PACKAGES[@]}"
    build viewer
    file=${1:-samples/fernlow-sample.ged}
    echo "Opening the viewer on $file"
    exec build-viewer/app/qt/fernlow "$file"
    ;;
  test)
    install_missing
    build default
    ctest --preset default -j2
    ;;
  sanitize)
    install_missing
    build sanitize
    ctest --preset sanitize -j2
    ;;
  tsan)
    install_missing
    build tsan
    ctest --preset tsan -j2
    ;;
  fuzz)
    install_missing
    build fuzz
    bash fuzz/run-all.sh "${1:-20}"
    ;;
  bench)
    install_missing
    build default
    build/bench/fernlow_bench
    ;;
  package)
    install_missing
    build default
    bash scripts/package.sh build
    ;;
  *)
    sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac

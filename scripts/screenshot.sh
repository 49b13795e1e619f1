#!/usr/bin/env bash
# Takes a picture of the real viewer window under Xvfb, with a file open
# (the bundled sample by default), validated, and one person shown in
# labelled mode.
#
#   scripts/screenshot.sh [FILE] [OUTPUT.png] [KEY] [TAB]
# TAB is the tab beside the table: Record (the default), Person or Tree.
#   scripts/screenshot.sh --tooltip [FILE] [OUTPUT.png] [KEY]   # a red line's tooltip
#   scripts/screenshot.sh --first-start   the window at its first-start size
#                                         on a 1366x768 screen, docs/first-start.png
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--tooltip" ]; then
  shift
  file=${1:-samples/fernlow-sample.ged}
  output=${2:-docs/validation-tooltip.png}
  key=${3:-@I8@}
  [ -f build/build.ninja ] || cmake --preset default >/dev/null
  cmake --build --preset default --target fernlow-tooltip-screenshot
  xvfb-run -a -s "-screen 0 1600x900x24" build/app/qt/fernlow-tooltip-screenshot "$file" "$output" "$key"
  echo "Wrote $output"
  exit 0
fi
if [ "${1:-}" = --first-start ]; then
  [ -f build/build.ninja ] || cmake --preset default >/dev/null
  cmake --build --preset default --target fernlow-screenshot
  xvfb-run -a -s "-screen 0 1366x768x24" build/app/qt/fernlow-screenshot \
    samples/fernlow-sample.ged docs/first-start.png @I8@ --first-start
  echo "Wrote docs/first-start.png"
  exit 0
fi
file=${1:-samples/fernlow-sample.ged}
output=${2:-docs/screenshot.png}
key=${3:-@I8@}
tab=${4:-Record}
[ -f build/build.ninja ] || cmake --preset default >/dev/null
cmake --build --preset default --target fernlow-screenshot
xvfb-run -a -s "-screen 0 1600x900x24" build/app/qt/fernlow-screenshot "$file" "$output" "$key" "$tab"
echo "Wrote $output"

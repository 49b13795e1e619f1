#!/usr/bin/env bash
# Times what a user waits for, whole processes, on the large generated
# files, for this tree's build and the build before it, run alternately in
# the same minutes: the floor (`wc -l`), `fernlow-cli load --quiet`,
# `fernlow-cli table`, `fernlow-cli validate`, and the real window (offscreen)
# from the open until the table is drawn and then Tools > Validate. Medians
# of RUNS runs (LARGE_RUNS for the 300-copy files), peak memory from
# /usr/bin/time (for the window: its peak after the open and its resident
# memory after Validate). Prints a Markdown table. Run from a built tree:
#   bash bench/viewer-benchmark.sh [RUNS] [LARGE_RUNS] [BEFORE]
# BEFORE is a commit of this repository (default fab7d95) or a source tree
# built with the default preset; a commit is unpacked and built under
# ${TMPDIR:-/tmp}. Either way the window's timing tool is added to it when
# it lacks one. ONLY=PATTERN times only the files whose names match it.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
large_runs=${2:-3}
before=${3:-fab7d95}
here=$PWD
cli=build/app/cli/fernlow-cli
window=build/app/qt/fernlow-open-timing
[ -x "$cli" ] && [ -x "$window" ] || { echo "build first: cmake --build build -j4" >&2; exit 1; }

# The build before: a tree with the timing tool, built.
if [ -d "$before" ]; then
  before_tree=$(cd "$before" && pwd)
else
  base=${TMPDIR:-/tmp}/fernlow-before-$before
  before_tree=$base/tree
  if [ ! -f "$before_tree/CMakeLists.txt" ]; then
    mkdir -p "$before_tree"
    git archive "$before" | tar -x -C "$before_tree"
    ln -sfn "$(cd ../shared && pwd)" "$base/shared"
  fi
fi
if ! grep -q fernlow-open-timing "$before_tree/app/qt/CMakeLists.txt"; then
  cp app/qt/tools/open-timing.cpp "$before_tree/app/qt/tools/"
  printf '\nadd_executable(fernlow-open-timing tools/open-timing.cpp)\ntarget_link_libraries(fernlow-open-timing PRIVATE fernlow_qt)\n' \
    >> "$before_tree/app/qt/CMakeLists.txt"
fi
(cd "$before_tree" && { [ -f build/build.ninja ] || cmake --preset default > /dev/null; } &&
  cmake --build build -j4 --target fernlow-cli fernlow-open-timing > /dev/null)
before_cli=$before_tree/build/app/cli/fernlow-cli
before_window=$before_tree/build/app/qt/fernlow-open-timing

data=build/bench-data
mkdir -p "$data"
names=()
for spec in "40 plain royal-x40.ged" "40 utf8 royal-x40-utf8.ged" "40 utf16 royal-x40-utf16.ged" \
            "300 plain royal-x300.ged" "300 utf8 royal-x300-utf8.ged" "300 utf16 royal-x300-utf16.ged"; do
  set -- $spec
  [ -s "$data/$3" ] || bench/make-large.sh "$1" "$data/$3" "$2"
  names+=("$3")
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# "seconds peakKiB" of one run of a command, its output dropped: wall time
# from bash's microsecond clock, as /usr/bin/time shows only hundredths.
timed() {
  local start=$EPOCHREALTIME
  /usr/bin/time -f "%M" -o "$data/time.txt" "$@" > /dev/null 2>&1 || true
  awk -v a="$start" -v b="$EPOCHREALTIME" -v k="$(tail -1 "$data/time.txt")" 'BEGIN { printf "%.4f %d\n", b - a, k }'
}

# One run of everything on one file with one build: a line of numbers.
run_once() {  # cli window file
  local cli=$1 window=$2 file=$3
  echo "$(timed "$cli" load "$file" --quiet) $(timed "$cli" table "$file") $(timed "$cli" validate "$file")" \
    "$(QT_QPA_PLATFORM=offscreen "$window" "$file" 2> /dev/null | awk '{ print $2, $3, $6, $8 } END { if (NR == 0) print "0 0 0 0" }')"
}

# The median of each column of lines of numbers.
medians() {
  awk '{ for (i = 1; i <= NF; i++) v[i, NR] = $i; n = NF } END {
    for (i = 1; i <= n; i++) { m = 0; for (r = 1; r <= NR; r++) a[r] = v[i, r]
      for (r = 2; r <= NR; r++) { x = a[r]; j = r - 1; while (j > 0 && a[j] > x) { a[j + 1] = a[j]; j-- } a[j + 1] = x }
      printf "%s%s", a[int((NR + 1) / 2)], i < n ? " " : "\n" } }'
}

echo "| file | persons | size | build | floor: wc -l (s) | load (s) | load MB | table (s) | table MB | validate (s) | validate MB | window: open (s) | open MB | window: Validate (s) | MB after |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
for name in "${names[@]}"; do
  # shellcheck disable=SC2053
  [[ $name == ${ONLY:-*} ]] || continue
  file="$data/$name"
  bytes=$(stat -L -c %s "$file")
  case "$name" in
    *utf16*) persons=$(iconv -f UTF-16LE -t UTF-8 "$file" | grep -c '^0 @[^@]*@ INDI') ;;
    *) persons=$(grep -c '^0 @[^@]*@ INDI' "$file") ;;
  esac
  n=$runs
  case "$name" in *x300*) n=$large_runs ;; esac
  : > "$data/before.txt"
  : > "$data/after.txt"
  floors=()
  for ((i = 0; i < n; i++)); do
    floors+=("$(timed wc -l "$file" | cut -d' ' -f1)")
    run_once "$before_cli" "$before_window" "$file" >> "$data/before.txt"
    run_once "$cli" "$window" "$file" >> "$data/after.txt"
  done
  floor=$(printf '%s\n' "${floors[@]}" | median)
  for build in before after; do
    label=$build
    [ "$build" = after ] && label="this tree"
    [ "$build" = before ] && label="before ($(basename "$before"))"
    read -r ls lk ts tk vs vk os ok ws wk <<< "$(medians < "$data/$build.txt")"
    awk -v n="$name" -v p="$persons" -v b="$bytes" -v l="$label" -v f="$floor" \
      -v ls="$ls" -v lk="$lk" -v ts="$ts" -v tk="$tk" -v vs="$vs" -v vk="$vk" -v os="$os" -v ok="$ok" -v ws="$ws" -v wk="$wk" 'BEGIN {
      mb = 1024 / 1e6
      printf "| %s | %d | %.1f MB | %s | %.3f | %.2f | %.0f | %.2f | %.0f | %.2f | %.0f | %.2f | %.0f | %.2f | %.0f |\n",
        n, p, b / 1e6, l, f, ls, lk * mb, ts, tk * mb, vs, vk * mb, os, ok * mb, ws, wk * mb
    }'
  done
done

#!/usr/bin/env bash
# Times whole loads of large generated files with `fernlow-cli load --quiet`
# (median of RUNS runs: wall time, processor time (user + system) and peak
# memory from /usr/bin/time) beside the floor: reading the same bytes and
# counting their lines with `wc -l`. Prints a Markdown table. With a second
# fernlow-cli as BEFORE, the two builds run alternately in the same minutes,
# a row each. Run from a built tree:
#   bash bench/load-benchmark.sh [RUNS] [BEFORE_CLI]
# ONLY=PATTERN times only the files whose names match it. On a shared
# machine processor time and memory say more than wall time.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
before=${2:-}
cli=build/app/cli/fernlow-cli
[ -x "$cli" ] || { echo "build first: bash scripts/dev.sh test" >&2; exit 1; }
[ -z "$before" ] || [ -x "$before" ] || { echo "no executable $before" >&2; exit 1; }
data=build/bench-data
mkdir -p "$data"
make_file() {  # name copies variant
  [ -s "$data/$1" ] || bench/make-large.sh "$2" "$data/$1" "$3"
}
names=()
for spec in "royal-x40.ged 40 plain" "royal-x40-utf8.ged 40 utf8" "royal-x40-utf16.ged 40 utf16" \
            "royal-x300.ged 300 plain" "royal-x300-utf8.ged 300 utf8" "royal-x300-utf16.ged 300 utf16"; do
  set -- $spec
  [[ $1 == ${ONLY:-*} ]] || continue
  make_file "$1" "$2" "$3"
  names+=("$1")
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Wall time in seconds from bash's microsecond clock: /usr/bin/time shows
# only hundredths, too coarse for the floor.
elapsed() {  # command... -> seconds on stdout
  local start=$EPOCHREALTIME
  "$@" > /dev/null
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f\n", b - a }'
}

# One run of a load: "seconds cpuSeconds peakKiB".
run_once() {  # cli file
  local seconds
  seconds=$(elapsed /usr/bin/time -f "%U %S %M" -o "$data/time.txt" "$1" load "$2" --quiet)
  awk -v s="$seconds" '{ printf "%s %.2f %d\n", s, $1 + $2, $3 }' "$data/time.txt"
}

floor() {  # file -> median seconds of wc -l
  local file=$1 i times=()
  for ((i = 0; i < runs; i++)); do times+=("$(elapsed wc -l "$file")"); done
  printf '%s\n' "${times[@]}" | median
}

row() {  # name build runsFile floor
  local name=$1 build=$2 results=$3 f=$4 file="$data/$1" bytes lines persons
  bytes=$(stat -L -c %s "$file")
  lines=$(wc -l < "$file")
  case "$name" in
    *utf16*) persons=$(iconv -f UTF-16LE -t UTF-8 "$file" | grep -c '^0 @[^@]*@ INDI') ;;
    *) persons=$(grep -c '^0 @[^@]*@ INDI' "$file") ;;
  esac
  local seconds cpu kib
  seconds=$(awk '{ print $1 }' "$results" | median)
  cpu=$(awk '{ print $2 }' "$results" | median)
  kib=$(awk '{ print $3 }' "$results" | median)
  awk -v n="$name" -v w="$build" -v p="$persons" -v b="$bytes" -v l="$lines" -v s="$seconds" -v c="$cpu" -v k="$kib" -v f="$f" 'BEGIN {
    printf "| %s | %s | %d | %.1f MB | %d | %.2f | %.2f | %.0f MB | %.1f | %.3f |\n", n, w, p, b / 1e6, l, s, c, k * 1024 / 1e6, k * 1024 / b, f
  }'
}

echo "| file | build | persons | size | lines | load (s) | processor (s) | peak memory | memory / size | floor: wc -l (s) |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for name in "${names[@]}"; do
  file="$data/$name"
  : > "$data/after.txt"
  : > "$data/before.txt"
  for ((i = 0; i < runs; i++)); do
    [ -z "$before" ] || run_once "$before" "$file" >> "$data/before.txt"
    run_once "$cli" "$file" >> "$data/after.txt"
  done
  f=$(floor "$file")
  [ -z "$before" ] || row "$name" before "$data/before.txt" "$f"
  row "$name" "this tree" "$data/after.txt" "$f"
done
echo
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

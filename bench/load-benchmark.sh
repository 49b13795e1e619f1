#!/usr/bin/env bash
# Times whole loads of large generated files with `fernlow-cli load --quiet`
# (median of RUNS runs, peak memory from /usr/bin/time) beside the floor:
# reading the same bytes and counting their lines with `wc -l`. Prints a
# Markdown table. Run from a built tree:
#   bash bench/load-benchmark.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
cli=build/app/cli/fernlow-cli
[ -x "$cli" ] || { echo "build first: bash scripts/dev.sh test" >&2; exit 1; }
data=build/bench-data
mkdir -p "$data"
make_file() {  # name copies variant
  [ -s "$data/$1" ] || bench/make-large.sh "$2" "$data/$1" "$3"
}
make_file royal-x40.ged 40 plain
make_file royal-x300.ged 300 plain
make_file royal-x40-utf8.ged 40 utf8
make_file royal-x40-utf16.ged 40 utf16

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Wall time in seconds from bash's microsecond clock: /usr/bin/time shows
# only hundredths, too coarse for the floor.
elapsed() {  # command... -> seconds on stdout
  local start=$EPOCHREALTIME
  "$@" > /dev/null
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f\n", b - a }'
}

measure() {  # file -> "seconds peakKiB" medians over the runs
  local file=$1 i times=() mems=()
  for ((i = 0; i < runs; i++)); do
    times+=("$(elapsed "$cli" load "$file" --quiet)")
    /usr/bin/time -f "%M" -o "$data/time.txt" "$cli" load "$file" --quiet > /dev/null
    mems+=("$(cat "$data/time.txt")")
  done
  echo "$(printf '%s\n' "${times[@]}" | median) $(printf '%s\n' "${mems[@]}" | median)"
}

floor() {  # file -> median seconds of wc -l
  local file=$1 i times=()
  for ((i = 0; i < runs; i++)); do times+=("$(elapsed wc -l "$file")"); done
  printf '%s\n' "${times[@]}" | median
}

echo "| file | persons | size | lines | load (s) | peak memory | memory / size | floor: wc -l (s) |"
echo "|---|---|---|---|---|---|---|---|"
for name in royal-x40.ged royal-x40-utf8.ged royal-x40-utf16.ged royal-x300.ged; do
  file="$data/$name"
  bytes=$(stat -c %s "$file")
  lines=$(wc -l < "$file")
  case "$name" in
    *utf16*) persons=$(iconv -f UTF-16LE -t UTF-8 "$file" | grep -c '^0 @[^@]*@ INDI') ;;
    *) persons=$(grep -c '^0 @[^@]*@ INDI' "$file") ;;
  esac
  read -r seconds kib <<< "$(measure "$file")"
  f=$(floor "$file")
  awk -v n="$name" -v p="$persons" -v b="$bytes" -v l="$lines" -v s="$seconds" -v k="$kib" -v f="$f" 'BEGIN {
    printf "| %s | %d | %.1f MB | %d | %.2f | %.0f MB | %.1f | %.3f |\n", n, p, b / 1e6, l, s, k * 1024 / 1e6, k * 1024 / b, f
  }'
done

#!/usr/bin/env bash
# Runs every fuzz target for SECS seconds each (default 20), starting from the
# seeds in fuzz/corpus/<target>. New inputs go to a scratch folder, so the
# committed seeds stay as they are. A finding stops the run with status 1 and
# leaves the crashing input in build-fuzz/findings/.
#   bash fuzz/run-all.sh 600     # ten minutes a target
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-20}
mkdir -p build-fuzz/findings
status=0
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  seeds="fuzz/corpus/${name#fuzz_}"
  # Whole-file targets also start from the real files beside the repository.
  extra=()
  case "$name" in
    fuzz_recordset|fuzz_file|fuzz_relations)
      for dir in ../shared/data ../shared/data/malformed; do [ -d "$dir" ] && extra+=("$dir"); done ;;
  esac
  scratch="build-fuzz/corpus/${name#fuzz_}"
  mkdir -p "$scratch"
  echo "== $name for ${secs}s"
  if ! "$target" -max_total_time="$secs" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
       -artifact_prefix="build-fuzz/findings/$name-" -print_final_stats=1 \
       "$scratch" $( [ -d "$seeds" ] && echo "$seeds") "${extra[@]}" 2>"build-fuzz/$name.log"; then
    echo "$name found a fault:"; tail -n 40 "build-fuzz/$name.log"; status=1
  else
    grep -E 'stat::number_of_executed_units|cov:' "build-fuzz/$name.log" | tail -n 2 || true
  fi
done
exit $status

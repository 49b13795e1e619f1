#!/usr/bin/env bash
# Runs what Validate words with two builds on every file of ../shared/data
# and reports each command whose standard output, standard error or exit
# status differs: the reasons (validate --problems, with each version's
# rules), the listing against 7.0, the problems list with Validate's
# findings (text and JSON) and a validated outline. compare-outputs.sh
# covers the plain listing and the validated table.
#   bench/compare-validation-outputs.sh BEFORE_CLI [AFTER_CLI] [--large]
# --large adds the generated 40-copy files and the 300-copy file.
set -u
cd "$(dirname "$0")/.."
before=${1:?usage: bench/compare-validation-outputs.sh BEFORE_CLI [AFTER_CLI] [--large]}
after=${2:-build/app/cli/fernlow-cli}
[ -x "$before" ] && [ -x "$after" ] || { echo "compare-validation-outputs: no executable $before or $after" >&2; exit 2; }

files=()
while IFS= read -r f; do files+=("$f"); done < <(find ../shared/data -type f \( -iname '*.ged' -o -iname '*.gedcom' \) | sort)
if [ "${3:-}" = --large ]; then
  for name in royal-x40.ged royal-x40-utf8.ged royal-x300.ged; do
    [ -s "build/bench-data/$name" ] && files+=("build/bench-data/$name")
  done
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
runs=0 differences=0
for file in "${files[@]}"; do
  for args in "validate|--problems" "validate|--problems --against 5.5" "validate|--problems --against 5.5.1" \
              "validate|--problems --against 7.0" "validate|--against 7.0" "problems|--validate" \
              "problems|--validate --json" "outline|@I1@ --validate --expand-all --labelled"; do
    command=${args%%|*}
    options=${args#*|}
    runs=$((runs + 1))
    # shellcheck disable=SC2086
    "$before" "$command" "$file" $options > "$out/before.out" 2> "$out/before.err"
    echo "$?" > "$out/before.rc"
    # shellcheck disable=SC2086
    "$after" "$command" "$file" $options > "$out/after.out" 2> "$out/after.err"
    echo "$?" > "$out/after.rc"
    for part in out err rc; do
      if ! cmp -s "$out/before.$part" "$out/after.$part"; then
        differences=$((differences + 1))
        echo "DIFFERS ($part): fernlow-cli $command $file $options"
      fi
    done
  done
done
echo "compare-validation-outputs: $runs commands on ${#files[@]} files, $differences differences"
[ "$differences" -eq 0 ]

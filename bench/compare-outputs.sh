#!/usr/bin/env bash
# Runs every fernlow-cli command on every file of ../shared/data and on the
# large generated files with two builds, and reports each command whose
# standard output, standard error or exit status differs. Prints one line
# per difference and a summary; exits 1 when anything differs.
#   bench/compare-outputs.sh BEFORE_CLI [AFTER_CLI] [--no-large]
# AFTER_CLI defaults to this tree's build/app/cli/fernlow-cli. ONLY=PATTERN
# compares only the files whose names match it.
set -uo pipefail
cd "$(dirname "$0")/.."
before=${1:?usage: bench/compare-outputs.sh BEFORE_CLI [AFTER_CLI] [--no-large]}
after=${2:-build/app/cli/fernlow-cli}
large=yes
[ "${3:-}" = --no-large ] && large=no
[ -x "$before" ] && [ -x "$after" ] || { echo "compare-outputs: no executable $before or $after" >&2; exit 2; }

data=build/bench-data
mkdir -p "$data"
files=()
while IFS= read -r f; do files+=("$f"); done < <(find ../shared/data -type f \( -iname '*.ged' -o -iname '*.gedcom' \) | sort)
if [ "$large" = yes ]; then
  for spec in "40 plain royal-x40.ged" "40 utf8 royal-x40-utf8.ged" "40 utf16 royal-x40-utf16.ged" "300 plain royal-x300.ged"; do
    set -- $spec
    [ -s "$data/$3" ] || bench/make-large.sh "$1" "$data/$3" "$2"
    files+=("$data/$3")
  done
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
runs=0 differences=0 compared=0

# Runs one command with both builds and compares what they write.
compare() {  # label args...
  local label=$1
  shift
  runs=$((runs + 1))
  "$before" "$@" > "$out/before.out" 2> "$out/before.err"
  echo "$?" > "$out/before.rc"
  "$after" "$@" > "$out/after.out" 2> "$out/after.err"
  echo "$?" > "$out/after.rc"
  local part
  for part in out err rc; do
    if ! cmp -s "$out/before.$part" "$out/after.$part"; then
      differences=$((differences + 1))
      echo "DIFFERS ($part): $label: fernlow-cli $*"
    fi
  done
}

# The text of the first line with this tag and a key, as a UTF-8 line.
first_key() {  # file tag
  utf8_of "$1" | tr -d '\r' | awk -v tag="$2" '$1 == "0" && $3 == tag && $2 ~ /^@.*@$/ { print $2; exit }'
}
utf8_of() {  # file -> its text as UTF-8 on stdout
  if head -c 2 "$1" | od -An -tx1 | grep -Eq '(00 30|30 00|ff fe|fe ff)'; then
    iconv -f UTF-16 -t UTF-8 "$1" 2>/dev/null || true
  else
    cat "$1"
  fi
}
first_surname() {  # file -> a search text
  utf8_of "$1" | tr -d '\r' | awk '$2 == "NAME" && /\// { sub(/^[^\/]*\//, ""); sub(/\/.*$/, ""); if ($0 != "") { print substr($0, 1, 3); exit } }'
}

for file in "${files[@]}"; do
  name=${file##*/}
  # shellcheck disable=SC2053
  [[ $name == ${ONLY:-*} ]] || continue
  compared=$((compared + 1))
  indi=$(first_key "$file" INDI)
  fam=$(first_key "$file" FAM)
  surname=$(first_surname "$file")
  big=no
  [ "$(stat -L -c %s "$file")" -gt 10000000 ] && big=yes
  for deliverable in intel powerpc; do
    d=(--deliverable "$deliverable")
    compare "$name $deliverable" "${d[@]}" load "$file"
    compare "$name $deliverable" "${d[@]}" load "$file" --quiet
    compare "$name $deliverable" "${d[@]}" validate "$file"
    compare "$name $deliverable" "${d[@]}" table "$file"
    compare "$name $deliverable" "${d[@]}" table "$file" --validate
    compare "$name $deliverable" "${d[@]}" search "$file" "/${surname:-Smith}/"
    compare "$name $deliverable" "${d[@]}" search "$file" "A /${surname:-Smith}/"
    compare "$name $deliverable" "${d[@]}" record "$file" "@NOSUCH@"
    if [ "$big" = no ]; then
      for column in id name birthYear birthPlace deathYear deathPlace father mother; do
        compare "$name $deliverable" "${d[@]}" table "$file" --click "$column"
        compare "$name $deliverable" "${d[@]}" table "$file" --validate --click "$column" --click "$column"
      done
    else
      compare "$name $deliverable" "${d[@]}" table "$file" --click name --click birthPlace --click birthPlace
    fi
    if [ -n "$indi" ]; then
      compare "$name $deliverable" "${d[@]}" record "$file" "$indi"
      compare "$name $deliverable" "${d[@]}" record "$file" "$indi" --xml
      compare "$name $deliverable" "${d[@]}" family "$file" "$indi"
      compare "$name $deliverable" "${d[@]}" outline "$file" "$indi"
      compare "$name $deliverable" "${d[@]}" outline "$file" "$indi" --labelled --expand-all
      compare "$name $deliverable" "${d[@]}" outline "$file" "$indi" --validate --expand-all
    fi
    if [ -n "$fam" ]; then
      compare "$name $deliverable" "${d[@]}" record "$file" "$fam"
      compare "$name $deliverable" "${d[@]}" family "$file" "$fam"
    fi
  done
done
echo "compare-outputs: $runs commands on $compared files, $differences differences"
[ "$differences" -eq 0 ]

#!/usr/bin/env bash
# Writes a large GEDCOM file made of COPIES copies of the records of
# royal92.ged, every key renumbered per copy (@I12@ in copy k becomes
# @I<12 + k*10000>@), between one header and one trailer. The output is the
# same for the same arguments. With "utf8" the header declares UTF-8 and the
# names carry accented letters; "utf16" is that file in UTF-16 (little
# endian, no byte-order mark), its header declaring UNICODE.
#   bench/make-large.sh COPIES OUT [utf8|utf16]
set -euo pipefail
copies=$1
out=$2
variant=${3:-plain}
source_file="$(dirname "$0")/../../shared/data/royal92.ged"
[ -f "$source_file" ] || { echo "make-large: $source_file not found" >&2; exit 1; }
text_variant=$variant charset=UTF-8
[ "$variant" = utf16 ] && text_variant=utf8 charset=UNICODE
encode() { if [ "$variant" = utf16 ]; then iconv -f UTF-8 -t UTF-16LE; else cat; fi; }
awk -v copies="$copies" -v variant="$text_variant" -v charset="$charset" '
  function renumber(line, k,    out, key, prefix, number) {
    out = ""
    while (match(line, /@[A-Z]+[0-9]+@/)) {
      key = substr(line, RSTART + 1, RLENGTH - 2)
      match(key, /[0-9]+/)
      prefix = substr(key, 1, RSTART - 1)
      number = substr(key, RSTART) + k * 10000
      match(line, /@[A-Z]+[0-9]+@/)
      out = out substr(line, 1, RSTART - 1) "@" prefix number "@"
      line = substr(line, RSTART + RLENGTH)
    }
    return out line
  }
  function accent(line) {
    if (variant != "utf8" || line !~ /^1 NAME /) return line
    gsub(/e/, "\303\251", line)   # é
    gsub(/o/, "\303\266", line)   # ö
    gsub(/a/, "\303\245", line)   # å
    return line
  }
  { sub(/\r$/, "") }
  /^0 / { inHead = ($0 == "0 HEAD"); inTrailer = ($0 == "0 TRLR") }
  inHead { if (variant == "utf8" && $0 ~ /^1 CHAR /) $0 = "1 CHAR " charset; head[++nh] = $0; next }
  inTrailer { next }
  { body[++nb] = $0 }
  END {
    for (i = 1; i <= nh; i++) print head[i]
    for (k = 0; k < copies; k++)
      for (i = 1; i <= nb; i++) print accent(renumber(body[i], k))
    print "0 TRLR"
  }
' "$source_file" | encode > "$out"

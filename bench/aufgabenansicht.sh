#!/usr/bin/env bash
# The task view of fribo-auswertung over a school's record of 10^7 task lines (600 pupils,
# 30 computers, one file per computer and day), offscreen, the event loop followed every 5 ms:
#   - from opening the ranking file (the view open) until the view shows the count <= 1 s;
#   - a change of pupil, back to the class, of period and of level, each until the view shows
#     the new count <= 300 ms;
#   - meanwhile no pause of the event loop above 100 ms.
# Usage: bench/aufgabenansicht.sh [build dir] (default: build/bench); ZEILEN=... for another
# size. Exits with 1 when a target is missed.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/bench}"
bench="$build/bench/fribo_aufgabenansicht_bench"
zeilen="${ZEILEN:-10000000}"
[ -x "$bench" ] || { echo "missing $bench: build the bench preset first" >&2; exit 2; }

arbeit="$(mktemp -d)"
trap 'rm -rf "$arbeit"' EXIT
"$bench" --schreibe "$zeilen" "$arbeit/klasse" || { echo "cannot write the record" >&2; exit 2; }
groesse=$(du -sb "$arbeit/klasse/aufgaben" | cut -f1)
dateien=$(ls "$arbeit/klasse/aufgaben" | wc -l)
cat "$arbeit/klasse/aufgaben/"* >/dev/null # into the page cache, as a second look finds it

ergebnis=$(QT_QPA_PLATFORM=offscreen "$bench" --fenster "$arbeit/klasse" 2>/dev/null)
echo "$ergebnis" | grep -q zeigen_ms || { echo "window measurement failed" >&2; exit 1; }
wert() { echo "$ergebnis" | tr ' ' '\n' | awk -F= -v k="$1" '$1 == k { print $2 }'; }
aktionen=""
for a in zeigen schueler klasse zeitraum stufe; do
  aktionen="$aktionen $a:$(wert "${a}_ms"):$(wert "${a}_pause_ms")"
done
awk -v aktionen="$aktionen" -v zeilen="$(wert zeilen)" -v soll="$zeilen" -v mb="$groesse" \
    -v dateien="$dateien" -v schueler="$(wert schueler)" '
BEGIN {
  printf "Task view over %d task lines (%.0f MB in %d files, %d pupils), offscreen\n", zeilen, mb / 1e6, dateien, schueler
  printf "  %-40s %11s %11s %16s  %s\n", "figure", "shown", "pause", "target", "result"
  verfehlt = (zeilen != soll)
  n = split(aktionen, liste, " ")
  for (i = 1; i <= n; i++) {
    split(liste[i], teil, ":")
    grenze = teil[1] == "zeigen" ? 1000 : 300
    ok = teil[2] >= 0 && teil[2] <= grenze && teil[3] <= 100
    if (!ok) verfehlt++
    printf "  %-40s %8.1f ms %8.1f ms %16s  %s\n", teil[1], teil[2], teil[3], "<= " grenze ", 100 ms", ok ? "met" : "MISSED"
  }
  printf "Targets missed: %d\n", verfehlt
  exit verfehlt > 0
}'

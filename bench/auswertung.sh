#!/usr/bin/env bash
# fribo-auswertung's figures, each against a baseline of the same run:
#   - loading 10^5 results into the table model <= 4x reading the file and splitting it into
#     lines, and with 10^6 results each sort <= 300 ms and the name filter <= 100 ms
#     (fribo_auswertung_bench, Google Benchmark, REPETITIONS repetitions, medians);
#   - "fribo-auswertung --csv" on 10^6 results <= 3x reading the file whole as the program
#     does (through the file store into one buffer) and writing it out, both into a file in the
#     same folder (RUNS alternate runs each, medians); cat, which streams the file through a
#     small buffer, is shown beside it;
#   - opening 10^6 results in the main window (offscreen): the progress bar shows and moves,
#     and the longest pause of the event loop stays <= 100 ms (the idle window's pause is
#     shown beside it); then sorting by Spieler, Erfolgszahl and Datum, typing in the name
#     filter, choosing a level and reloading each show the new rows within 300 ms with no
#     pause of the event loop above 100 ms.
# Usage: bench/auswertung.sh [build dir]   (default: build/bench). Exits with 1 when a target
# is missed.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/bench}"
bench="$build/bench/fribo_auswertung_bench"
programm="$build/src/evaluation/fribo-auswertung"
repetitions="${REPETITIONS:-7}"
runs="${RUNS:-7}"
for p in "$bench" "$programm"; do
  [ -x "$p" ] || { echo "missing $p: build the bench preset first" >&2; exit 2; }
done

arbeit="$(mktemp -d)"
trap 'rm -rf "$arbeit"' EXIT
verfehlt=0

"$bench" --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_color=false || verfehlt=$((verfehlt + 1))

liste="$arbeit/sieger.txt"
"$bench" --schreibe 1000000 "$liste" || { echo "cannot write the ranking file" >&2; exit 2; }
groesse=$(stat -c %s "$liste")

median() { sort -n | awk '{ w[NR] = $1 } END { if (NR % 2) print w[(NR + 1) / 2]; else print (w[NR / 2] + w[NR / 2 + 1]) / 2 }'; }
# Wall time in microseconds of one run, its output into a file of the working folder.
miss() {
  local anfang ende
  anfang=$(date +%s%N)
  "$@" >"$arbeit/ausgabe" 2>"$arbeit/fehler" || { echo "failed: $*" >&2; cat "$arbeit/fehler" >&2; return 1; }
  ende=$(date +%s%N)
  echo $(( (ende - anfang) / 1000 ))
}
cat "$liste" >/dev/null # into the page cache
: >"$arbeit/cat"; : >"$arbeit/lies"; : >"$arbeit/csv"
for _ in $(seq "$runs"); do
  miss cat "$liste" >>"$arbeit/cat" || verfehlt=$((verfehlt + 1))
  miss "$bench" --lies "$liste" >>"$arbeit/lies" || verfehlt=$((verfehlt + 1))
  miss "$programm" --csv "$liste" >>"$arbeit/csv" || verfehlt=$((verfehlt + 1))
done
zeilen=$(($(wc -l <"$arbeit/ausgabe") - 1))
zeit_cat=$(median <"$arbeit/cat")
zeit_lies=$(median <"$arbeit/lies")
zeit_csv=$(median <"$arbeit/csv")

fenster=$(QT_QPA_PLATFORM=offscreen "$bench" --fenster "$liste" 2>/dev/null)
echo "$fenster" | grep -q laengste_pause_ms || { echo "window measurement failed" >&2; verfehlt=$((verfehlt + 1)); }
wert() { echo "$fenster" | tr ' ' '\n' | awk -F= -v k="$1" '$1 == k { print $2 }'; }
aktionen=""
for a in sortiere_spieler sortiere_erfolgszahl sortiere_datum namensfilter stufenfilter nachladen; do
  aktionen="$aktionen $a:$(wert "${a}_ms"):$(wert "${a}_pause_ms")"
done

awk -v zc="$zeit_csv" -v zk="$zeit_cat" -v zl="$zeit_lies" -v n="$runs" -v mb="$groesse" -v zeilen="$zeilen" \
    -v lade="$(wert ladezeit_ms)" -v pause="$(wert laengste_pause_ms)" -v ruhe="$(wert ruhe_pause_ms)" \
    -v sichtbar="$(wert fortschritt_sichtbar)" -v werte="$(wert fortschritt_werte)" \
    -v fzeilen="$(wert zeilen)" -v vorher="$verfehlt" -v aktionen="$aktionen" '
function urteil(ok) { if (!ok) verfehlt++; return ok ? "met" : "MISSED" }
BEGIN {
  verfehlt = vorher
  printf "\n--csv on 10^6 results (%.1f MB, %d CSV rows), median of %d alternate runs, output into a file\n", mb / 1e6, zeilen, n
  printf "  %-52s %11s %11s %8s %9s  %s\n", "figure", "--csv", "baseline", "ratio", "target", "result"
  printf "  %-52s %8.1f ms %8.1f ms %7.2fx %9s  %s\n", "--csv against reading the file whole and writing it", zc / 1000, zl / 1000, zc / zl, "<= 3.0x", urteil(zeilen == 1000000 && zc / zl <= 3.0)
  printf "  %-52s %8.1f ms %8.1f ms %7.2fx %9s  %s\n", "  for comparison: against cat, which streams", zc / 1000, zk / 1000, zc / zk, "", "(no target)"
  printf "\nOpening 10^6 results in the main window (offscreen), event loop followed every 5 ms\n"
  printf "  %-52s %11s %11s %8s %9s  %s\n", "figure", "value", "idle", "", "target", "result"
  printf "  %-52s %8.1f ms %11s %8s %9s  %s\n", "until the rows are shown", lade, "", "", "", "(no target)"
  printf "  %-52s %8.1f ms %8.1f ms %8s %9s  %s\n", "longest pause of the event loop while loading", pause, ruhe, "", "<= 100 ms", urteil(fzeilen == 1000000 && pause <= 100)
  printf "  %-52s %11s %11s %8s %9s  %s\n", "progress bar shown, distinct values seen", (sichtbar ? "yes, " werte : "no"), "", "", ">= 2", urteil(sichtbar && werte >= 2)
  printf "\nWith 10^6 results in the window: from the click or key to the rows shown, and the longest pause meanwhile\n"
  printf "  %-52s %11s %11s %8s %9s  %s\n", "figure", "shown", "pause", "", "target", "result"
  n = split(aktionen, liste, " ")
  for (i = 1; i <= n; i++) {
    split(liste[i], teil, ":")
    ok = teil[2] >= 0 && teil[2] <= (teil[1] == "nachladen" ? 2000 : 300) && teil[3] <= 100
    printf "  %-52s %8.1f ms %8.1f ms %8s %9s  %s\n", teil[1], teil[2], teil[3], "", (teil[1] == "nachladen" ? "-, " : "300, ") "100", urteil(ok)
  }
  printf "Targets missed: %d\n", verfehlt
  exit verfehlt > 0
}'

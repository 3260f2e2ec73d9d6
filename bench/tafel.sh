#!/usr/bin/env bash
# The class board's figures with 10^6 results:
#   - fribo_tafel_bench (offscreen): rebuilding the board after a reload <= 50 ms for each
#     period, and the idle board wakes for no timer;
#   - the real program, "fribo-auswertung --tafel" under Xvfb with openbox, left alone for
#     IDLE_S seconds (30) after its load: its CPU time (utime + stime from /proc), the main
#     window's once-a-second look at the file included, < 1 % of one core.
# Usage: bench/tafel.sh [build dir]   (default: build/bench). Exits with 1 when a target is
# missed.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build/bench}" && pwd)"
bench="$build/bench/fribo_tafel_bench"
programm="$build/src/evaluation/fribo-auswertung"
ruhe="${IDLE_S:-30}"
for p in "$bench" "$programm"; do
  [ -x "$p" ] || { echo "missing $p: build the bench preset first" >&2; exit 2; }
done
verfehlt=0

"$bench" 2>/dev/null || verfehlt=$((verfehlt + 1))

NAME=tafel
source "$here/scripts/xanzeige.sh"
starte_xvfb "$NAME" 1024x768
starte_openbox "$NAME"
"$bench" --schreibe "$arbeit/sieger.txt" || { echo "cannot write the ranking file" >&2; exit 2; }
LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb \
  "$programm" --tafel "$arbeit/sieger.txt" 2>"$arbeit/programm.log" &
pid=$!
pids+=("$pid")
if ! suche_fenster 30 --onlyvisible --name '^Klassentafel' >/dev/null; then
  echo "$NAME: the board did not appear" >&2
  cat "$arbeit/programm.log" >&2
  exit 1
fi
# Ticks of CPU time (user + system) of the program so far.
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
# The load is done when the program stops using the processor for a second.
vorher=$(ticks)
for _ in $(seq 60); do
  sleep 1
  jetzt=$(ticks)
  [ "$jetzt" = "$vorher" ] && break
  vorher=$jetzt
done
sleep 2
anfang=$(ticks)
sleep "$ruhe"
ende=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((ende - anfang)) -v hz="$hz" -v s="$ruhe" 'BEGIN {
  ms = t * 1000 / hz; anteil = ms / (s * 1000) * 100
  printf "  %-58s %9.1f ms = %.2f %% of one core  (< 1 %%) %s\n",
    "fribo-auswertung --tafel, idle for " s " s (Xvfb)", ms, anteil, anteil < 1 ? "met" : "MISSED"
  exit !(anteil < 1) }' || verfehlt=$((verfehlt + 1))
exit $((verfehlt > 0))

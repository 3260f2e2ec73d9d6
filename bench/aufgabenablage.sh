#!/usr/bin/env bash
# A competition's save with its 60 tasks:
#   - on the local disk: what the tasks add to the save (medians of alternating saves without
#     and with them), target <= 50 ms;
#   - through the class share: 30 computers (each in UTS, mount and PID namespaces of its own
#     with its own host name, tests/netz/netz.sh) finish a competition in the same second and
#     save its result and tasks through an sshfs mount; the time from that second until the
#     last computer's line and tasks are in their files, target <= 10 s. Every result must be
#     in the ranking file once and every computer's tasks in its own file of the day.
# Usage: bench/aufgabenablage.sh [build dir]   (default: build/bench). Exits with 1 when a
# target is missed; the network part needs root, sshd and sshfs.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/bench}"
programm="$build/bench/fribo_aufgabenablage_bench"
rechner="${RECHNER:-30}"
[ -x "$programm" ] || { echo "missing $programm: build the bench preset first" >&2; exit 2; }
verfehlt=0

echo "  on the local disk ($build):"
"$programm" lokal "$build/bench/aufgabenablage-lokal" "${RUNDEN:-21}" || verfehlt=$((verfehlt + 1))
rm -rf "$build/bench/aufgabenablage-lokal"

netz_name="aufgabenablage-bench"
. "$here/tests/netz/netz.sh"
netz_starte
printf 'Vorher;4;20;900;100;01.12.2024 08:00:00\r\001' >"$server/sieger.txt"
# Every computer starts at the same second, two seconds from now: time enough to set them up.
start_ms=$((($(date +%s) + 3) * 1000))
namen=()
pids=()
for nummer in $(seq -f %02g "$rechner"); do
  namen+=("Kind$nummer")
  netz_als_rechner -n "PC$nummer" -- "$programm" speichere "$einhaengepunkt/sieger.txt" \
    "$netz/ausgang-$nummer" "Kind$nummer" "$start_ms" >"$netz/pc$nummer.log" 2>&1 &
  pids+=($!)
done
netz_pids+=("${pids[@]}")
fehlgeschlagen=0
for pid in "${pids[@]}"; do wait "$pid" || fehlgeschlagen=$((fehlgeschlagen + 1)); done
cat "$netz"/pc*.log | awk -v rechner="$rechner" -v fehlgeschlagen="$fehlgeschlagen" '
  $1 == "fertig" { n++; if ($2 > max) max = $2; if ($4 == "ja") erste++; summe += $2 }
  END {
    ok = n == rechner && fehlgeschlagen == 0 && max <= 10000
    printf "  %-52s %8d\n", "computers saving in the same second", rechner
    printf "  %-52s %8.0f ms\n", "  mean time until saved", n ? summe / n : 0
    printf "  %-52s %8.0f ms %9s  %s\n", "  until the last line and tasks are saved", max, "<= 10000 ms", ok ? "met" : "MISSED"
    printf "  %-52s %5d of %d\n", "  saved by their first attempt", erste, rechner
    if (n != rechner || fehlgeschlagen) printf "    %d of %d computers did not report their save\n", rechner - n, rechner
    exit !ok }' || verfehlt=$((verfehlt + 1))
# Each result once, each computer's tasks once and in its own file.
zuordnung=""
for nummer in $(seq -f %02g "$rechner"); do zuordnung+="Kind$nummer=PC$nummer "; done
(netz_pruefe_genau_einmal "$server/sieger.txt" Vorher "${namen[@]}" >/dev/null &&
  NETZ_RECHNER="$zuordnung" netz_pruefe_aufgaben "$server" 60 "${namen[@]}" >/dev/null) ||
  verfehlt=$((verfehlt + 1))
[ "$verfehlt" -eq 0 ]

#!/usr/bin/env bash
# fribo-auswertung on a class share: an sshfs mount of a folder of this machine, served by an
# sshd on a loopback port (tests/netz/netz.sh sets it up and removes it again).
#   - the time from a save behind the mount (straight into the server's folder, which the
#     local change notification never sees) to the new row in the table: median and worst of
#     SAVES saves (default 10), target <= 2 s for every save;
#   - the idle check with 10^6 results: the processor time (user + system, all threads) the
#     window takes in IDLE_SECONDS (default 60) while the file stays unchanged, given per
#     minute, on the local disk and through the mount; target < 600 ms per minute (1 % of
#     one core). The file must not be read again meanwhile. The same window on a file of one
#     result is shown beside them.
# Usage: bench/netz.sh [build dir]   (default: build/bench). Exits with 1 when a target is
# missed; fails when FUSE or sshd is not available.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/bench}"
tabelle="$build/bench/fribo_netz_tabelle"
saves="${SAVES:-10}"
idle_seconds="${IDLE_SECONDS:-60}"
[ -x "$tabelle" ] || { echo "missing $tabelle: build the bench preset first" >&2; exit 2; }

netz_name="netz-bench"
. "$here/tests/netz/netz.sh"
netz_starte
export QT_QPA_PLATFORM=offscreen
verfehlt=0

# (a) From a save behind the mount to the new row.
printf 'Anna;4;20;900;100;01.12.2024 08:00:00\r\001' >"$server/sieger.txt"
"$tabelle" messe "$einhaengepunkt/sieger.txt" "$server/sieger.txt" "$saves" \
  >"$netz/messe.txt" 2>"$netz/messe.err"
if [ "$(grep -c '^verzoegerung_ms ' "$netz/messe.txt")" -ne "$saves" ]; then
  echo "  save behind the mount to the new row: not measured (shown $(grep -c '^verzoegerung_ms ' "$netz/messe.txt") of $saves)"
  cat "$netz/messe.err" >&2
  verfehlt=$((verfehlt + 1))
else
  awk '/^verzoegerung_ms / { print $2 }' "$netz/messe.txt" | sort -n | awk '{ w[NR] = $1 } END {
    median = NR % 2 ? w[(NR + 1) / 2] : (w[NR / 2] + w[NR / 2 + 1]) / 2
    ok = w[NR] <= 2000
    printf "  %-52s %8.0f ms\n", "save behind the mount to the new row, median of " NR, median
    printf "  %-52s %8.0f ms %9s  %s\n", "  worst of " NR, w[NR], "<= 2000 ms", ok ? "met" : "MISSED"
    exit !ok }' || verfehlt=$((verfehlt + 1))
fi

# (b) The idle check with 10^6 results.
# A class's file after years: 10^6 results of 300 pupils, best first (about 50 MB).
awk 'BEGIN {
  for (i = 0; i < 1000000; i++)
    printf "Schüler %d;%d;%d;%d;%d,%02d;%02d.%02d.20%02d %02d:%02d:%02d\r", i % 300, 1 + i % 10,
      20 - int(i / 50000), 1000000 - i, 50 + i % 50, i % 100, 1 + i % 28, 1 + i % 12, 10 + i % 15,
      8 + i % 9, i % 60, (i * 7) % 60
  printf "\001"
}' >"$netz/lokal.txt" || { echo "cannot write the ranking file" >&2; exit 2; }
cp "$netz/lokal.txt" "$server/gross.txt"
# leerlauf TITEL DATEI ZEILEN [context]: one idle measurement; "context" prints it without a
# target.
leerlauf() {
  local titel="$1" datei="$2" zeilen="$3" art="${4:-}" ergebnis
  ergebnis="$("$tabelle" leerlauf "$datei" "$idle_seconds" 2>"$netz/leerlauf.err")"
  if ! echo "$ergebnis" | grep -q '^cpu_ms '; then
    echo "  $titel: not measured"
    cat "$netz/leerlauf.err" >&2
    return 1
  fi
  echo "$ergebnis" | awk -v titel="$titel" -v zeilen="$zeilen" -v art="$art" '{
    pro_minute = $2 * 60 / $4
    ok = pro_minute < 600 && $6 == zeilen && $8 == 0
    if (art == "context")
      printf "  %-52s %8.1f ms\n", titel, pro_minute
    else
      printf "  %-52s %8.1f ms %9s  %s\n", titel, pro_minute, "< 600 ms", ok ? "met" : "MISSED"
    if ($6 != zeilen || $8 != 0)
      printf "    shows %d of %d rows; read again %d times while unchanged\n", $6, zeilen, $8
    exit !ok }'
}
echo "  idle window with 10^6 results, processor time per minute:"
leerlauf "  on the local disk" "$netz/lokal.txt" 1000000 || verfehlt=$((verfehlt + 1))
leerlauf "  through the sshfs mount" "$einhaengepunkt/gross.txt" 1000000 ||
  verfehlt=$((verfehlt + 1))
# For comparison: the same window on a file of one result, where the table costs nothing.
printf 'Anna;4;20;900;100;01.12.2024 08:00:00\r\001' >"$netz/klein.txt"
leerlauf "  (for comparison: one result, local disk)" "$netz/klein.txt" 1 context

[ "$verfehlt" -eq 0 ]

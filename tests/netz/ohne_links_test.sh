#!/usr/bin/env bash
# Two computers save into one ranking file on a drive that behaves like a Windows share: no
# hard links, and a file that some process has open cannot be removed or renamed (EBUSY). The
# drive is a small FUSE layer over a local folder ($NETZ_OHNE_LINKS):
#   ohne_links_test.sh eperm    link() fails with EPERM, as an SFTP or SMB server answers
#   ohne_links_test.sh enosys   link() is not supported at all
# Computer A (this one) and computer B (another one) save 150 results each through the drive,
# as fast as they can, each with its own outbox, and nothing is retried: every save must go
# in (none kept in the outbox, none lost), the file then holds every result exactly once, and
# nothing but sieger.txt is left in the folder. NETZ_LAEUFE runs in a row (default 3),
# NETZ_ANZAHL results per computer. Each run prints its figures before the test judges.
set -u
variante="${1:-}"
netz_name="ohne_links_$variante"
case "$variante" in
  eperm | enosys) ;;
  *) echo "usage: $0 eperm|enosys" >&2; exit 1 ;;
esac
. "$(dirname "$0")/netz.sh"
netz_braucht NETZ_WERKZEUG NETZ_OHNE_LINKS
for programm in fusermount3 unshare; do
  command -v "$programm" >/dev/null || netz_fehler "$programm is not installed (scripts/install-deps.sh installs it)"
done
[ -c /dev/fuse ] || netz_fehler "/dev/fuse is missing: the drive cannot be mounted"

laufwerk="$netz/laufwerk"
mkdir -p "$laufwerk"
fuse_pid=""
aufraeumen() {
  if grep -qF " $laufwerk " /proc/mounts; then fusermount3 -uz "$laufwerk" 2>/dev/null; fi
  if [ -n "$fuse_pid" ]; then netz_beende "$fuse_pid" KILL; fi
  netz_aufraeumen
}
trap aufraeumen EXIT

"$NETZ_OHNE_LINKS" "$server" "$laufwerk" "$variante" -f 2>>"$netz/fuse.log" &
fuse_pid=$!
eingehaengt() { grep -qF " $laufwerk fuse" /proc/mounts; }
netz_warte_bis 10 "the drive mounted" eingehaengt

# The drive is what it claims to be, or the test would show nothing.
echo probe >"$laufwerk/probe" || netz_fehler "cannot write through the drive"
! ln "$laufwerk/probe" "$laufwerk/probe2" 2>/dev/null || netz_fehler "the drive made a hard link"
exec 3<"$laufwerk/probe"
! rm "$laufwerk/probe" 2>/dev/null || netz_fehler "the drive removed a file that is open"
! mv "$laufwerk/probe" "$laufwerk/probe3" 2>/dev/null || netz_fehler "the drive renamed a file that is open"
exec 3<&-
rm "$laufwerk/probe" || netz_fehler "the drive did not remove a closed file"
netz_pruefe_rechner -n anderer-pc

# A lock made under umask 077 (here by an exclusive create, the drive having no hard links)
# is readable by every account all the same; released, it is gone, even though the drive
# refuses to remove a file that is open.
printf 'Vorher;4;20;900;100;01.12.2024 08:00:00\r\001' >"$server/sieger.txt"
(umask 077 && exec "$NETZ_SPERRE" "$laufwerk/sieger.txt") >"$netz/sperre.log" 2>&1 &
sperre_pid=$!
netz_pids+=("$sperre_pid")
gesperrt() { grep -q gesperrt "$netz/sperre.log"; }
netz_warte_bis 20 "the lock taken" gesperrt
modus="$(stat -c %a "$server/sieger.txt.lock")"
[ "$modus" = 644 ] || netz_fehler "the lock made under umask 077 has mode $modus, not 644"
kill -TERM "$sperre_pid"
wait "$sperre_pid"
grep -q freigegeben "$netz/sperre.log" || netz_fehler "the lock was not released: $(cat "$netz/sperre.log")"
[ "$(ls -A "$server")" = sieger.txt ] || netz_fehler "the released lock left $(ls -A "$server" | tr '\n' ' ')"

anzahl="${NETZ_ANZAHL:-150}"
laeufe="${NETZ_LAEUFE:-3}"
namen=()
for nummer in $(seq -f %03g "$anzahl"); do namen+=("A$nummer" "B$nummer"); done

# The figures of one computer's series: "<saved> <kept> <not saved>" from its last line.
zahlen() {
  tail -n 1 "$1" | sed -n 's/^gespeichert: \([0-9]*\), behalten: \([0-9]*\), nicht gespeichert: \([0-9]*\)$/\1 \2 \3/p'
}

# How many of the results are missing from file $1, and how many are there more than once.
abweichungen() {
  printf '%s\n' "${namen[@]}" |
    awk -F';' 'FNR == NR { erwartet[$1] = 1; next }
               { n[$1]++ }
               END { for (name in erwartet) {
                       if (!(name in n)) fehlt++
                       else if (n[name] > 1) doppelt++ }
                     print fehlt + 0, doppelt + 0 }' - <(tr '\r' '\n' <"$1")
}

fehlerhaft=0
for lauf in $(seq "$laeufe"); do
  rm -rf "${server:?}"/* "$netz/ausgang-a" "$netz/ausgang-b"
  printf 'Vorher;4;20;900;100;01.12.2024 08:00:00\r\001' >"$server/sieger.txt"
  beginn=$SECONDS
  "$NETZ_WERKZEUG" reihe "$laufwerk/sieger.txt" "$netz/ausgang-a" A "$anzahl" >"$netz/a.log" 2>&1 &
  a_pid=$!
  netz_als_rechner -n anderer-pc -- "$NETZ_WERKZEUG" reihe "$laufwerk/sieger.txt" "$netz/ausgang-b" B "$anzahl" >"$netz/b.log" 2>&1 &
  b_pid=$!
  netz_pids+=("$a_pid" "$b_pid")
  wait "$a_pid" "$b_pid"
  read -r gespeichert_a behalten_a verloren_a < <(zahlen "$netz/a.log")
  read -r gespeichert_b behalten_b verloren_b < <(zahlen "$netz/b.log")
  read -r fehlt doppelt < <(abweichungen "$server/sieger.txt")
  reste="$(find "$server" -mindepth 1 -maxdepth 1 ! -name sieger.txt -printf '%f\n')"
  gespeichert=$((${gespeichert_a:-0} + ${gespeichert_b:-0}))
  behalten=$((${behalten_a:-0} + ${behalten_b:-0}))
  verloren=$((${verloren_a:-0} + ${verloren_b:-0}))
  echo "$netz_name: run $lauf ($((SECONDS - beginn)) s): saved $gespeichert of $((2 * anzahl))" \
    "(A ${gespeichert_a:-?}, B ${gespeichert_b:-?}), failed $((behalten + verloren)) (kept $behalten, not saved $verloren)," \
    "missing $fehlt, doubled $doppelt, left beside the file: $(printf '%s\n' "$reste" | grep -c .)"
  grep -m 3 -h 'behalten:\|nicht gespeichert:' "$netz/a.log" "$netz/b.log" | grep -v '^gespeichert:' | sed "s/^/$netz_name:   /"
  if [ -n "$reste" ]; then printf '%s\n' "$reste" | head -n 3 | sed "s/^/$netz_name:   left: /"; fi
  if [ "$gespeichert" -ne $((2 * anzahl)) ] || [ "$fehlt" -ne 0 ] || [ "$doppelt" -ne 0 ] || [ -n "$reste" ]; then
    fehlerhaft=$((fehlerhaft + 1))
  fi
done

[ "$fehlerhaft" -eq 0 ] || netz_fehler "$fehlerhaft of $laeufe runs did not save every result exactly once and leave only sieger.txt"
netz_pruefe_genau_einmal "$server/sieger.txt" Vorher "${namen[@]}"

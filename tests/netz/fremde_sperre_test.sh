#!/usr/bin/env bash
# Other computers of the class hold locks on the share: anderer-pc died in the middle of a save
# and left its lock on one ranking file; dritter-pc is in a save of another file that lasts
# longer than a minute and refreshes its lock meanwhile. The results saved from this computer
# wait in the outbox. Nothing tells from here that anderer-pc is dead, and no clock is compared
# with the server's: a retry that has not watched its lock long leaves it alone; a retry loop in
# one process takes it over once that process has watched it unchanged for a minute, and
# brings those results in exactly once; the lock that dritter-pc keeps refreshing it never
# takes. Once dritter-pc releases its lock, the last result goes in too.
set -u
netz_name=fremde_sperre
. "$(dirname "$0")/netz.sh"
netz_braucht NETZ_WERKZEUG NETZ_SPERRE
netz_starte
netz_pruefe_rechner -n anderer-pc

tot="$einhaengepunkt/sieger.txt"
lebend="$einhaengepunkt/klasse-b/sieger.txt"
ausgang="$netz/ausgang"
mkdir "$server/klasse-b"
printf 'Vorher;4;20;900;100;01.12.2024 08:00:00\r\001' >"$server/sieger.txt"
printf 'Vorher-B;4;20;900;100;01.12.2024 08:00:00\r\001' >"$server/klasse-b/sieger.txt"

netz_starte_auf_anderem_rechner "$netz/tot.log" -n anderer-pc "$NETZ_SPERRE" "$tot"
tot_pid=$anderer_pid
netz_starte_auf_anderem_rechner "$netz/lebend.log" -n dritter-pc "$NETZ_SPERRE" "$lebend"
lebend_pid=$anderer_pid
gesperrt() { grep -q gesperrt "$netz/$1.log"; }
netz_warte_bis 20 "the lock taken on anderer-pc" gesperrt tot
netz_warte_bis 20 "the lock taken on dritter-pc" gesperrt lebend
# The lock names the other computer, and a process of another boot than this one's.
if ! grep -qx 'Rechner anderer-pc' "$server/sieger.txt.lock" ||
  grep -qF "$(cat /proc/sys/kernel/random/boot_id)" "$server/sieger.txt.lock"; then
  netz_fehler "the lock file does not name another computer: $(tr '\n' ' ' <"$server/sieger.txt.lock")"
fi
kill -KILL "$tot_pid" || netz_fehler "anderer-pc's lock holder was not there to kill"
netz_warte_auf_ende "$tot_pid" 10
[ -f "$server/sieger.txt.lock" ] || netz_fehler "the dead computer's lock file went away"

namen=(Lena Ömer)
netz_speichere_behalten "$tot" "$ausgang" "${namen[@]}"
netz_speichere_behalten "$lebend" "$ausgang" Jana

# A retry of a process that has watched the dead lock for a few seconds only saves nothing.
"$NETZ_WERKZEUG" nachtragen "$ausgang"
[ "$(netz_wartend "$ausgang")" = 3 ] || netz_fehler "a retry under a young foreign lock saved something"
for name in "${namen[@]}"; do
  [ "$(netz_zaehle "$name" "$server/sieger.txt")" = 0 ] || netz_fehler "$name went in under the lock"
done

# One process retries once a second for 80 s: it watches the dead lock unchanged for a minute
# and takes it over, but the refreshed lock of dritter-pc, watched just as long, it leaves.
ms() { echo $(($(date +%s%N) / 1000000)); }
beginn=$(ms)
"$NETZ_WERKZEUG" nachtragen-bis "$ausgang" 80 >"$netz/nachtragen.log" 2>&1 &
nachtrag_pid=$!
netz_pids+=("$nachtrag_pid")
uebernommen=""
while kill -0 "$nachtrag_pid" 2>/dev/null; do
  if [ -z "$uebernommen" ] && [ "$(netz_zaehle Lena "$server/sieger.txt")" != 0 ]; then
    uebernommen=$(($(ms) - beginn))
  fi
  sleep 0.2
done
wait "$nachtrag_pid"
status=$?
echo "$netz_name: retry loop: $(cat "$netz/nachtragen.log"); the dead lock taken over after ${uebernommen:-never} ms"
[ -n "$uebernommen" ] || netz_fehler "the dead computer's lock was not taken over within 80 s"
[ "$uebernommen" -ge 60000 ] ||
  netz_fehler "the dead computer's lock was taken over after $uebernommen ms, before a minute of watching"
[ "$status" -eq 4 ] && [ "$(netz_wartend "$ausgang")" = 1 ] ||
  netz_fehler "the result under dritter-pc's live lock should still wait (exit $status)"
[ "$(netz_zaehle Jana "$server/klasse-b/sieger.txt")" = 0 ] || netz_fehler "Jana went in under dritter-pc's lock"
grep -qx 'Rechner dritter-pc' "$server/klasse-b/sieger.txt.lock" ||
  netz_fehler "dritter-pc's lock was taken: $(tr '\n' ' ' <"$server/klasse-b/sieger.txt.lock")"
netz_pruefe_genau_einmal "$server/sieger.txt" Vorher "${namen[@]}"

# dritter-pc ends its save and releases the lock; the next retry brings the last result in.
kill -TERM "$lebend_pid"
netz_warte_auf_ende "$lebend_pid" 10
grep -q freigegeben "$netz/lebend.log" || netz_fehler "dritter-pc did not release its lock: $(cat "$netz/lebend.log")"
"$NETZ_WERKZEUG" nachtragen "$ausgang"
[ "$(netz_wartend "$ausgang")" = 0 ] ||
  netz_fehler "results still wait after the lock was released: $("$NETZ_WERKZEUG" warte "$ausgang")"
netz_pruefe_genau_einmal "$server/klasse-b/sieger.txt" Vorher-B Jana

# A further retry has nothing to do and leaves the files alone; no lock is left, nor a lock
# renamed aside while it was taken over.
cp "$server/sieger.txt" "$netz/vorher.txt"
"$NETZ_WERKZEUG" nachtragen "$ausgang"
cmp -s "$server/sieger.txt" "$netz/vorher.txt" || netz_fehler "a retry with an empty outbox changed the file"
reste="$(find "$server" -name 'sieger.txt.*' -printf '%P ')"
[ -z "$reste" ] || netz_fehler "left beside the files: $reste"

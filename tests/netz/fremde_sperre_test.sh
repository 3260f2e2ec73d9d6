#!/usr/bin/env bash
# Another computer of the class dies in the middle of a save and leaves its lock on the share.
# The results saved from this computer meanwhile wait in the outbox, a retry leaves them
# there while the lock is young, and once the lock has grown stale a retry brings each of them
# into the file exactly once.
set -u
netz_name=fremde_sperre
. "$(dirname "$0")/netz.sh"
netz_braucht NETZ_WERKZEUG NETZ_SPERRE
netz_starte

liste="$einhaengepunkt/sieger.txt"
ausgang="$netz/ausgang"
printf 'Vorher;4;20;900;100;01.12.2024 08:00:00\r\001' >"$server/sieger.txt"

# The other computer takes the lock through the share, as a save does, and dies.
netz_starte_auf_anderem_rechner "$netz/sperre.log" "$NETZ_SPERRE" "$liste"
sperre_pid=$anderer_pid
gesperrt() { grep -q gesperrt "$netz/sperre.log"; }
netz_warte_bis 20 "the lock taken on anderer-pc" gesperrt
# It names the other computer, and not by this one's machine ID.
if ! grep -qx anderer-pc "$server/sieger.txt.lock" ||
  grep -qxF "$(cat /etc/machine-id)" "$server/sieger.txt.lock"; then
  netz_fehler "the lock file does not name another computer: $(tr '\n' ' ' <"$server/sieger.txt.lock")"
fi
kill -KILL "$sperre_pid"
wait "$sperre_pid" 2>/dev/null
[ -f "$server/sieger.txt.lock" ] || netz_fehler "the dead computer's lock file went away"
gesperrt_seit=$(stat -c %Y "$server/sieger.txt.lock")

namen=(Lena Tim Ömer)
netz_speichere_behalten "$liste" "$ausgang" "${namen[@]}"

# Young lock of another computer: nothing can tell that it is dead, so nothing goes in yet.
"$NETZ_WERKZEUG" nachtragen "$ausgang"
[ "$(netz_wartend "$ausgang")" = 3 ] || netz_fehler "a retry under a young foreign lock saved something"
for name in "${namen[@]}"; do
  [ "$(netz_zaehle "$name" "$server/sieger.txt")" = 0 ] || netz_fehler "$name went in under the lock"
done

# Once the lock is older than a minute, it is taken over.
veraltet=$((gesperrt_seit + 62))
while [ "$(date +%s)" -lt "$veraltet" ]; do sleep 1; done
"$NETZ_WERKZEUG" nachtragen "$ausgang"
[ "$(netz_wartend "$ausgang")" = 0 ] ||
  netz_fehler "results still wait after the lock went stale: $("$NETZ_WERKZEUG" warte "$ausgang")"
netz_pruefe_genau_einmal "$server/sieger.txt" Vorher "${namen[@]}"

# A further retry has nothing to do and leaves the file alone.
cp "$server/sieger.txt" "$netz/vorher.txt"
"$NETZ_WERKZEUG" nachtragen "$ausgang"
cmp -s "$server/sieger.txt" "$netz/vorher.txt" || netz_fehler "a retry with an empty outbox changed the file"
[ ! -e "$server/sieger.txt.lock" ] || netz_fehler "a lock file is left behind"

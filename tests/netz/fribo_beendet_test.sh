#!/usr/bin/env bash
# A save waits for the lock of the class file because another computer is in the middle of a
# save, and the program ends meanwhile: by SIGTERM (as when the computer shuts down) and by
# SIGKILL. First a competition's save (the outbox driver saves as Fribo does when a
# competition ends), then the real Fribo's retry at its start. Once the other computer
# releases its lock, Fribo is started again and brings every result in, exactly once.
set -u
netz_name=fribo_beendet
. "$(dirname "$0")/netz.sh"
netz_braucht NETZ_WERKZEUG NETZ_SPERRE NETZ_FRIBO
netz_starte

# Fribo's own data folder (QStandardPaths::AppLocalDataLocation) holds its outbox; it runs in
# the class folder on the share, whose sieger.txt it saves into.
export XDG_DATA_HOME="$netz/daten"
ausgang="$XDG_DATA_HOME/Fribo/fribo"
klasse="$einhaengepunkt"
printf 'Vorher;4;20;900;100;01.12.2024 08:00:00\r\001' >"$server/sieger.txt"

netz_starte_auf_anderem_rechner "$netz/sperre.log" "$NETZ_SPERRE" "$einhaengepunkt/sieger.txt"
sperre_pid=$anderer_pid
gesperrt() { grep -q gesperrt "$netz/sperre.log"; }
netz_warte_bis 20 "the lock taken on anderer-pc" gesperrt

starte_fribo() {
  (cd "$klasse" && exec "$NETZ_FRIBO") >>"$netz/fribo.log" 2>&1 &
  fribo_pid=$!
  netz_pids+=("$fribo_pid")
}

namen=()
for signal in TERM KILL; do
  name="Wettbewerb-$signal"
  "$NETZ_WERKZEUG" speichere "$klasse/sieger.txt" "$ausgang" "$name" 4 12 800 75 >>"$netz/speichere.log" 2>&1 &
  pid=$!
  netz_pids+=("$pid")
  netz_warte_bis 10 "the save of $name waiting for the lock" netz_faden_in "$pid" "" hrtimer_nanosleep
  kill "-$signal" "$pid"
  wait "$pid" 2>/dev/null
  namen+=("$name")
  [ "$(netz_wartend "$ausgang")" = "${#namen[@]}" ] ||
    netz_fehler "$name is lost: its save was ended by SIG$signal while it waited for the lock, and it does not wait in the outbox"

  # Fribo starts and retries at once; the retry waits for the lock, and Fribo ends meanwhile.
  starte_fribo
  netz_warte_bis 20 "Fribo's retry waiting for the lock" netz_faden_in "$fribo_pid" Speichern hrtimer_nanosleep
  kill "-$signal" "$fribo_pid"
  wait "$fribo_pid" 2>/dev/null
  [ "$(netz_wartend "$ausgang")" = "${#namen[@]}" ] ||
    netz_fehler "after Fribo was ended by SIG$signal, ${#namen[@]} results should wait: $("$NETZ_WERKZEUG" warte "$ausgang")"
  for name in "${namen[@]}"; do
    [ "$(netz_zaehle "$name" "$server/sieger.txt")" = 0 ] || netz_fehler "$name went in under the lock"
  done
  echo "$netz_name: a save and Fribo's retry ended by SIG$signal while waiting for the lock; ${#namen[@]} results wait"
done

# The other computer ends its save and releases the lock; Fribo starts again.
kill -TERM "$sperre_pid"
netz_warte_auf_ende "$sperre_pid" 10
[ ! -e "$server/sieger.txt.lock" ] || netz_fehler "the other computer's lock is still there"
starte_fribo
nichts_wartet() { [ "$(netz_wartend "$ausgang")" = 0 ]; }
netz_warte_bis 30 "Fribo saving the waiting results after its start" nichts_wartet
kill -0 "$fribo_pid" 2>/dev/null || { cat "$netz/fribo.log" >&2; netz_fehler "Fribo ended"; }
netz_pruefe_genau_einmal "$server/sieger.txt" Vorher "${namen[@]}"
[ ! -e "$server/sieger.txt.lock" ] || netz_fehler "a lock file is left behind"

#!/usr/bin/env bash
# Fribo is killed (SIGKILL) while results wait in its outbox because the share cannot be
# reached, and started again once it can: at its start it brings every result in, exactly
# once, also when it is killed again and again while it brings them in. The real program runs
# offscreen in a class folder whose sieger.txt lies on the share.
set -u
netz_name=fribo_neustart
. "$(dirname "$0")/netz.sh"
netz_braucht NETZ_WERKZEUG NETZ_FRIBO
netz_starte

# Fribo's own data folder (QStandardPaths::AppLocalDataLocation) holds its outbox.
export XDG_DATA_HOME="$netz/daten"
ausgang="$XDG_DATA_HOME/Fribo/fribo"
klasse="$netz/klasse"
mkdir -p "$klasse"
ln -s "$einhaengepunkt/sieger.txt" "$klasse/sieger.txt"
printf 'Vorher;4;20;900;100;01.12.2024 08:00:00\r\001' >"$server/sieger.txt"

# The share goes away; three competitions end meanwhile and keep their results.
netz_haenge_aus
namen=(Lena Tim Ömer)
netz_speichere_behalten "$klasse/sieger.txt" "$ausgang" "${namen[@]}"

starte_fribo() {
  (cd "$klasse" && exec "$NETZ_FRIBO") >>"$netz/fribo.log" 2>&1 &
  fribo_pid=$!
  netz_pids+=("$fribo_pid")
}

# Fribo starts, cannot reach the share, and is killed while the results wait.
starte_fribo
sleep 4
kill -0 "$fribo_pid" 2>/dev/null || { cat "$netz/fribo.log" >&2; netz_fehler "Fribo did not keep running"; }
kill -KILL "$fribo_pid"
wait "$fribo_pid" 2>/dev/null
[ "$(netz_wartend "$ausgang")" = 3 ] ||
  netz_fehler "after Fribo was killed, 3 results should still wait: $("$NETZ_WERKZEUG" warte "$ausgang")"
for name in "${namen[@]}"; do
  [ "$(netz_zaehle "$name" "$server/sieger.txt")" = 0 ] || netz_fehler "$name went in without the share"
done

# The share is back; Fribo starts again and brings the results in.
netz_haenge_ein
starte_fribo
nichts_wartet() { [ "$(netz_wartend "$ausgang")" = 0 ]; }
netz_warte_bis 30 "Fribo saving the waiting results after its start" nichts_wartet
kill -0 "$fribo_pid" 2>/dev/null || { cat "$netz/fribo.log" >&2; netz_fehler "Fribo ended"; }
netz_pruefe_genau_einmal "$server/sieger.txt" Vorher "${namen[@]}"
beende_fribo() {
  kill -KILL "$fribo_pid" 2>/dev/null
  wait "$fribo_pid" 2>/dev/null
}
beende_fribo

# Killed in the middle of bringing results in: twenty more wait, Fribo is started, and killed
# as soon as the first of them shows in the file, again and again until none waits; then it
# is started once more. Whatever a kill cuts off, each result ends up in the file once: one
# already in the file while the outbox still holds it counts as saved.
netz_haenge_aus
mehr=()
for nummer in $(seq 20); do mehr+=("Nachtrag-$nummer"); done
netz_speichere_behalten "$klasse/sieger.txt" "$ausgang" "${mehr[@]}"
netz_haenge_ein
zeilen() { tr -cd '\r' <"$server/sieger.txt" | wc -c; }
stand=()
for _ in $(seq 12); do
  vorher=$(zeilen)
  starte_fribo
  for _ in $(seq 500); do
    if [ "$(zeilen)" -ne "$vorher" ] || ! kill -0 "$fribo_pid" 2>/dev/null; then break; fi
    sleep 0.01
  done
  beende_fribo
  stand+=("$(($(zeilen) - vorher))/$(netz_wartend "$ausgang")")
  [ "${stand[-1]#*/}" != 0 ] || break
done
echo "$netz_name: lines added before each kill / results still waiting: ${stand[*]}"
starte_fribo
netz_warte_bis 30 "Fribo saving the waiting results after its last start" nichts_wartet
netz_pruefe_genau_einmal "$server/sieger.txt" Vorher "${namen[@]}" "${mehr[@]}"

#!/usr/bin/env bash
# The share goes away in the middle of a run of saves through the mount and comes back; then a
# retry brings in what waits. Every result ends up in the file exactly once, including one
# whose save may have completed on the server while the client saw an error; and so are the
# tasks saved with each result, in the task record beside it.
#   share_weg_test.sh server   the server stops (sshd killed with its sessions) and starts
#                              again; the mount reconnects by itself
#   share_weg_test.sh client   the mount's client dies (sshfs killed: "Transport endpoint is
#                              not connected") and the share is mounted again
set -u
art="${1:-}"
netz_name="share_weg_$art"
. "$(dirname "$0")/netz.sh"
case "$art" in server | client) ;; *) netz_fehler "usage: $0 server|client" ;; esac
netz_braucht NETZ_WERKZEUG
netz_starte

liste="$einhaengepunkt/sieger.txt"
ausgang="$netz/ausgang"
anzahl=30
protokoll="$netz/speichern.log"
export NETZ_AUFGABEN=4 # each competition's tasks, kept and saved with its result
: >"$protokoll"

# The run of saves: one pupil after the other, as fast as the class can finish, all on a
# Fribo started while the share was there (which records the share's file system then).
dateisystem="$("$NETZ_WERKZEUG" dateisystem "$liste")"
(
  for nummer in $(seq "$anzahl"); do
    echo "Lauf-$nummer: $(netz_speichere "$liste" "$ausgang" "Lauf-$nummer" $((nummer * 10)) "$dateisystem")" >>"$protokoll"
    sleep 0.1
  done
  echo fertig >>"$protokoll"
) &
lauf_pid=$!
netz_pids+=("$lauf_pid")

gespeichert_mindestens() { [ "$(grep -c ': ' "$protokoll")" -ge "$1" ]; }
netz_warte_bis 60 "the first 8 saves" gespeichert_mindestens 8
if [ "$art" = server ]; then netz_stoppe_sshd; else netz_haenge_aus; fi
echo "$netz_name: share gone after $(grep -c ': ' "$protokoll") saves"
netz_warte_bis 120 "8 more saves while the share is gone" gespeichert_mindestens 16
if [ "$art" = server ]; then netz_starte_sshd; else netz_haenge_ein; fi
echo "$netz_name: share back after $(grep -c ': ' "$protokoll") saves"
ist_fertig() { grep -q '^fertig$' "$protokoll"; }
netz_warte_bis 120 "the end of the run of saves" ist_fertig

behalten=$(grep -c ': behalten' "$protokoll")
echo "$netz_name: $behalten of $anzahl results were kept for later"
[ "$behalten" -ge 1 ] || netz_fehler "no save failed while the share was gone"
[ "$(grep -c ': gespeichert$' "$protokoll")" -eq $((anzahl - behalten)) ] || {
  cat "$protokoll" >&2
  netz_fehler "a save answered neither \"gespeichert\" nor \"behalten: ...\""
}

# Retry rounds until nothing waits (the mount may need a moment to answer again).
alles_nachgetragen() {
  "$NETZ_WERKZEUG" nachtragen "$ausgang" >/dev/null
  [ "$(netz_wartend "$ausgang")" = 0 ]
}
netz_warte_bis 60 "every kept result saved by a retry" alles_nachgetragen

namen=()
for nummer in $(seq "$anzahl"); do namen+=("Lauf-$nummer"); done
netz_pruefe_genau_einmal "$server/sieger.txt" "${namen[@]}"
netz_pruefe_aufgaben "$server" "$NETZ_AUFGABEN" "${namen[@]}"
# The lock of a save cut off by the drop was this computer's: taken over and gone.
[ ! -e "$server/sieger.txt.lock" ] || netz_fehler "a lock file is left behind"
# A temporary file cut off in the middle of its transfer is not the old list plus one line,
# so the next save leaves it alone; it is named here, not judged.
reste="$(find "$server" -maxdepth 1 -name 'sieger.txt.*' -printf '%f (%s bytes) ')"
[ -z "$reste" ] || echo "$netz_name: note: left beside the file: $reste"

#!/usr/bin/env bash
# Two computers of the class save into one ranking file at the same time: computer A (this
# one) straight into the server's folder, computer B (another one) through the sshfs mount,
# 150 results each, as fast as they can, each with its own outbox. After both are done and
# their retries have run, the file holds all 300 results exactly once and both outboxes are
# empty. Runs several times in a row per variant of computer B:
#   zwei_rechner_test.sh gleich        another computer (10 runs)
#   zwei_rechner_test.sh vorgestellt   its clock 10 minutes ahead
#   zwei_rechner_test.sh nachgestellt  its clock 10 minutes behind
#   zwei_rechner_test.sh klon          a clone of this one: same host name and machine ID,
#                                      its own boot ID
# Every run is counted (lost and doubled results, results still waiting) before the test
# judges, so a failing variant shows how often and how much it loses.
set -u
variante="${1:-}"
netz_name="zwei_rechner_$variante"
. "$(dirname "$0")/netz.sh"

# variant: runs, options of netz_als_rechner for computer B
case "$variante" in
  gleich) laeufe=10 rechner_b=() ;;
  vorgestellt) laeufe=3 rechner_b=(-u +10m) ;;
  nachgestellt) laeufe=3 rechner_b=(-u -10m) ;;
  klon) laeufe=3 rechner_b=(-k) ;;
  *) netz_fehler "usage: $0 gleich|vorgestellt|nachgestellt|klon" ;;
esac
anzahl="${NETZ_ANZAHL:-150}"
laeufe="${NETZ_LAEUFE:-$laeufe}"
netz_braucht NETZ_WERKZEUG
netz_starte
netz_pruefe_rechner "${rechner_b[@]}"

namen=()
for nummer in $(seq -f %03g "$anzahl"); do namen+=("A$nummer" "B$nummer"); done

# How many of computer A's and B's results are missing from file $1, how many results are
# there more than once, and how many lines are damaged (not six fields; the end marker aside):
# "<missing of A> <missing of B> <doubled> <damaged>".
abweichungen() {
  printf '%s\n' "${namen[@]}" |
    awk -F';' 'FNR == NR { erwartet[$1] = 1; next }
               { n[$1]++ }
               NF != 6 && $0 != "\001" { beschaedigt++ }
               END { for (name in erwartet) {
                       if (!(name in n)) fehlt[substr(name, 1, 1)]++
                       else if (n[name] > 1) doppelt++ }
                     print fehlt["A"] + 0, fehlt["B"] + 0, doppelt + 0, beschaedigt + 0 }' - <(tr '\r' '\n' <"$1")
}

fehlerhaft=0
for lauf in $(seq "$laeufe"); do
  rm -rf "$server"/sieger.txt* "$netz/ausgang-a" "$netz/ausgang-b"
  printf 'Vorher;4;20;900;100;01.12.2024 08:00:00\r\001' >"$server/sieger.txt"
  beginn=$SECONDS

  "$NETZ_WERKZEUG" reihe "$server/sieger.txt" "$netz/ausgang-a" A "$anzahl" >"$netz/a.log" 2>&1 &
  a_pid=$!
  netz_als_rechner "${rechner_b[@]}" -- \
    "$NETZ_WERKZEUG" reihe "$einhaengepunkt/sieger.txt" "$netz/ausgang-b" B "$anzahl" >"$netz/b.log" 2>&1 &
  b_pid=$!
  netz_pids+=("$a_pid" "$b_pid")
  wait "$a_pid"
  a_status=$?
  wait "$b_pid"
  b_status=$?
  [ "$a_status" -eq 0 ] && [ "$b_status" -eq 0 ] || {
    tail -n 3 "$netz/a.log" "$netz/b.log" >&2
    netz_fehler "run $lauf: a save was neither saved nor kept (exit $a_status / $b_status)"
  }
  reihe_a="$(tail -n 1 "$netz/a.log")"
  reihe_b="$(tail -n 1 "$netz/b.log")"

  # Each computer retries its own outbox, once a second in one process, until it is empty.
  "$NETZ_WERKZEUG" nachtragen-bis "$netz/ausgang-a" 120 >"$netz/a-nachtrag.log" 2>&1 &
  a_pid=$!
  netz_als_rechner "${rechner_b[@]}" -- \
    "$NETZ_WERKZEUG" nachtragen-bis "$netz/ausgang-b" 120 >"$netz/b-nachtrag.log" 2>&1 &
  b_pid=$!
  netz_pids+=("$a_pid" "$b_pid")
  wait "$a_pid" "$b_pid"

  read -r fehlt_a fehlt_b doppelt beschaedigt < <(abweichungen "$server/sieger.txt")
  fehlt=$((fehlt_a + fehlt_b))
  wartend_a="$(netz_wartend "$netz/ausgang-a")"
  wartend_b="$(netz_wartend "$netz/ausgang-b")"
  reste="$(find "$server" -maxdepth 1 -name 'sieger.txt?*' -printf '%f ')"
  echo "$netz_name: run $lauf ($((SECONDS - beginn)) s): missing $fehlt (A $fehlt_a, B $fehlt_b), doubled $doppelt, damaged lines $beschaedigt;" \
    "waiting A ${wartend_a:-0}, B ${wartend_b:-0}; A: $reihe_a, retry $(cat "$netz/a-nachtrag.log" | tr '\n' ' ');" \
    "B: $reihe_b, retry $(cat "$netz/b-nachtrag.log" | tr '\n' ' ')${reste:+; left beside the file: $reste}"
  if [ "$fehlt" -ne 0 ] || [ "$doppelt" -ne 0 ] || [ "$beschaedigt" -ne 0 ] || [ "${wartend_a:-0}" != 0 ] ||
    [ "${wartend_b:-0}" != 0 ] || [ -e "$server/sieger.txt.lock" ]; then
    fehlerhaft=$((fehlerhaft + 1))
  fi
done

[ "$fehlerhaft" -eq 0 ] || netz_fehler "$fehlerhaft of $laeufe runs did not end with every result in the file exactly once and nothing waiting"
netz_pruefe_genau_einmal "$server/sieger.txt" Vorher "${namen[@]}"

#!/usr/bin/env bash
# Two copies of Fribo save into one ranking file at the same time, as fast as they can, then
# retry what they kept until nothing waits; the file must then hold every result exactly once
# and no outbox may hold anything. Several runs in a row per variant:
#   zwei_rechner_test.sh gleich        computer A (this one) saves 150 results straight into
#                                      the server's folder, computer B (another one) 150
#                                      through the sshfs mount, each with its own outbox
#                                      (10 runs)
#   zwei_rechner_test.sh vorgestellt   the same, B's clock 10 minutes ahead
#   zwei_rechner_test.sh nachgestellt  the same, B's clock 10 minutes behind
#   zwei_rechner_test.sh klon          the same, B a clone of this computer: same host name
#                                      and machine ID, its own boot ID
#   zwei_rechner_test.sh zweites_fribo a second Fribo of the same user on this computer:
#                                      two processes with one outbox, 50 results each, both
#                                      through the mount
# Every run is counted (missing, doubled and damaged lines, results still waiting) before the
# test judges, so a failing variant shows how often and how much it loses. Each result is saved
# with three tasks, as a competition does: at the end the task record holds each result's tasks
# exactly once, in the file of the computer that made it (a clone's and a second Fribo's share
# their computer's file).
set -u
variante="${1:-}"
netz_name="zwei_rechner_$variante"
. "$(dirname "$0")/netz.sh"
netz_braucht NETZ_WERKZEUG
netz_starte

# variant: runs, results per copy, options of netz_als_rechner for B (none: this computer),
# the folder through which A saves, B's outbox
anzahl=150 rechner_b=(-n anderer-pc) ordner_a="$server" ausgang_b="$netz/ausgang-b"
case "$variante" in
  gleich) laeufe=10 ;;
  vorgestellt) laeufe=3 rechner_b+=(-u +10m) ;;
  nachgestellt) laeufe=3 rechner_b+=(-u -10m) ;;
  klon) laeufe=3 rechner_b=(-k) ;;
  zweites_fribo) laeufe=3 anzahl=50 rechner_b=() ordner_a="$einhaengepunkt" ausgang_b="$netz/ausgang-a" ;;
  *) netz_fehler "usage: $0 gleich|vorgestellt|nachgestellt|klon|zweites_fribo" ;;
esac
anzahl="${NETZ_ANZAHL:-$anzahl}"
laeufe="${NETZ_LAEUFE:-$laeufe}"
if [ ${#rechner_b[@]} -gt 0 ]; then netz_pruefe_rechner "${rechner_b[@]}"; fi

# Runs a command as copy B: on the other computer, or here.
als_b() {
  if [ ${#rechner_b[@]} -gt 0 ]; then netz_als_rechner "${rechner_b[@]}" -- "$@"; else "$@"; fi
}

namen=()
for nummer in $(seq -f %03g "$anzahl"); do namen+=("A$nummer" "B$nummer"); done
aufgaben=3
# Which computer's file each result's tasks go into, where the two computers differ.
rechner_von=""
if [ "${rechner_b[0]:-}" = -n ]; then
  hier="$(hostname | tr -c 'A-Za-z0-9_\n-' '_')"
  for nummer in $(seq -f %03g "$anzahl"); do rechner_von+="A$nummer=$hier B$nummer=${rechner_b[1]} "; done
fi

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
  rm -rf "$server"/sieger.txt* "$server/aufgaben" "$netz/ausgang-a" "$ausgang_b"
  printf 'Vorher;4;20;900;100;01.12.2024 08:00:00\r\001' >"$server/sieger.txt"
  beginn=$SECONDS
  beginn_ms=$(($(date +%s%N) / 1000000))

  "$NETZ_WERKZEUG" --aufgaben "$aufgaben" reihe "$ordner_a/sieger.txt" "$netz/ausgang-a" A "$anzahl" >"$netz/a.log" 2>&1 &
  a_pid=$!
  als_b "$NETZ_WERKZEUG" --aufgaben "$aufgaben" reihe "$einhaengepunkt/sieger.txt" "$ausgang_b" B "$anzahl" >"$netz/b.log" 2>&1 &
  b_pid=$!
  netz_pids+=("$a_pid" "$b_pid")
  wait "$a_pid"
  a_status=$?
  a_dauer=$(($(date +%s%N) / 1000000 - beginn_ms))
  wait "$b_pid"
  b_status=$?
  b_dauer=$(($(date +%s%N) / 1000000 - beginn_ms))
  [ "$a_status" -eq 0 ] && [ "$b_status" -eq 0 ] || {
    tail -n 3 "$netz/a.log" "$netz/b.log" >&2
    netz_fehler "run $lauf: a save was neither saved nor kept (exit $a_status / $b_status)"
  }
  reihe_a="$(tail -n 1 "$netz/a.log")"
  reihe_b="$(tail -n 1 "$netz/b.log")"

  # Each copy retries its outbox, once a second in one process, until it is empty. Into a
  # damaged file nothing goes any more: the run has failed, and the retries are skipped.
  : >"$netz/a-nachtrag.log"
  : >"$netz/b-nachtrag.log"
  read -r _ _ _ beschaedigt < <(abweichungen "$server/sieger.txt")
  if [ "$beschaedigt" -eq 0 ]; then
    "$NETZ_WERKZEUG" nachtragen-bis "$netz/ausgang-a" 120 >"$netz/a-nachtrag.log" 2>&1 &
    a_pid=$!
    als_b "$NETZ_WERKZEUG" nachtragen-bis "$ausgang_b" 120 >"$netz/b-nachtrag.log" 2>&1 &
    b_pid=$!
    netz_pids+=("$a_pid" "$b_pid")
    wait "$a_pid" "$b_pid"
  fi

  read -r fehlt_a fehlt_b doppelt beschaedigt < <(abweichungen "$server/sieger.txt")
  fehlt=$((fehlt_a + fehlt_b))
  wartend_a="$(netz_wartend "$netz/ausgang-a")"
  wartend_b="$(netz_wartend "$ausgang_b")"
  reste="$(find "$server" -maxdepth 1 -name 'sieger.txt?*' -printf '%f ')"
  echo "$netz_name: run $lauf ($((SECONDS - beginn)) s): missing $fehlt (A $fehlt_a, B $fehlt_b), doubled $doppelt, damaged lines $beschaedigt;" \
    "waiting A ${wartend_a:-0}, B ${wartend_b:-0}; A (${a_dauer} ms): $reihe_a, retry $(cat "$netz/a-nachtrag.log" | tr '\n' ' ');" \
    "B (at least ${b_dauer} ms): $reihe_b, retry $(cat "$netz/b-nachtrag.log" | tr '\n' ' ')${reste:+; left beside the file: $reste}"
  # In a subshell: its failure counts this run, and the runs go on.
  aufgaben_ok=1
  (NETZ_RECHNER="$rechner_von" netz_pruefe_aufgaben "$server" "$aufgaben" "${namen[@]}") || aufgaben_ok=0
  if [ "$aufgaben_ok" -eq 0 ] || [ "$fehlt" -ne 0 ] || [ "$doppelt" -ne 0 ] || [ "$beschaedigt" -ne 0 ] || [ "${wartend_a:-0}" != 0 ] ||
    [ "${wartend_b:-0}" != 0 ] || [ -e "$server/sieger.txt.lock" ]; then
    fehlerhaft=$((fehlerhaft + 1))
    if [ -n "${NETZ_BEHALTEN:-}" ]; then mkdir "$netz/lauf-$lauf" && cp -a "$server/." "$netz"/*.log "$netz/lauf-$lauf/"; fi
  fi
done

[ "$fehlerhaft" -eq 0 ] || netz_fehler "$fehlerhaft of $laeufe runs did not end with every result and its tasks in their files exactly once and nothing waiting"
netz_pruefe_genau_einmal "$server/sieger.txt" Vorher "${namen[@]}"

#!/usr/bin/env bash
# The file server stops answering (sshd and its sessions stopped with SIGSTOP): Fribo, whose
# retry of a kept result hangs on the share, and fribo-auswertung, which shows the class file
# on the share, are closed by the user (Escape in Fribo's setup window, Ctrl+Q in
# fribo-auswertung) under Xvfb. Each must close its windows and end its main thread soon; the
# times are printed, and only a generous bound fails the test. The thread that hangs in the
# mount ends only when the server answers again. Then the server goes on, and the kept result
# still goes in once.
set -u
netz_name=schliessen
. "$(dirname "$0")/netz.sh"
netz_braucht NETZ_WERKZEUG NETZ_SPERRE NETZ_FRIBO NETZ_AUSWERTUNG
for programm in Xvfb xdotool; do
  command -v "$programm" >/dev/null || netz_fehler "$programm is not installed"
done
# Signs of life only every 20 s: the mount's client waits a minute for the stopped server
# before it gives up, as clients of a real file server do (SMB waits longer still).
netz_lebenszeichen=20
netz_starte
grenze_ms=5000

Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$netz/display" 2>"$netz/xvfb.log" &
netz_pids+=($!)
xvfb_da() { [ -s "$netz/display" ]; }
netz_warte_bis 20 "Xvfb" xvfb_da
export DISPLAY=":$(head -n 1 "$netz/display")" QT_QPA_PLATFORM=xcb

# Prints the first visible window whose title matches $1, if there is one.
fenster() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
sichtbar() { [ -n "$(fenster "$1")" ]; }

# Whether the process has ended its own part: gone, or only its main thread's remains are
# left (state Z) while another thread is stuck in a request the mount's client has taken; the
# kernel waits such a request out, and nothing a program does can end that thread sooner.
beendet() {
  local stat
  stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 0
  stat="${stat##*) }"
  [ "${stat%% *}" = Z ] || [ "${stat%% *}" = X ]
}

# schliesse NAME PID TITEL TASTEN: presses the keys in the window and prints how long the
# program took to end its main thread, in ms, with its windows gone; notes it above the
# bound, and ends it after 40 s.
schliesse() {
  local name="$1" pid="$2" wid beginn dauer
  wid="$(fenster "$3")"
  [ -n "$wid" ] || netz_fehler "$name's window is gone"
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
  beginn=$(date +%s%N)
  xdotool key --clearmodifiers "$4"
  until beendet "$pid"; do
    if [ $(($(date +%s%N) - beginn)) -gt 40000000000 ]; then
      kill -KILL "$pid"
      echo "$netz_name: $name had not ended 40 s after $4 while the server did not answer"
      zu_langsam+=("$name did not end within 40 s")
      return
    fi
    sleep 0.01
  done
  dauer=$((($(date +%s%N) - beginn) / 1000000))
  [ -z "$(fenster "$3")" ] || zu_langsam+=("$name's window is still shown after its main thread ended")
  echo "$netz_name: $name ended $dauer ms after $4 while the server did not answer" \
    "($(if kill -0 "$pid" 2>/dev/null; then echo "a thread still waits for the server"; else echo "process gone"; fi))"
  [ "$dauer" -le "$grenze_ms" ] || zu_langsam+=("$name took $dauer ms to close (bound $grenze_ms ms)")
}
zu_langsam=()

export XDG_DATA_HOME="$netz/daten"
ausgang="$XDG_DATA_HOME/Fribo/fribo"
printf 'Vorher;4;20;900;100;01.12.2024 08:00:00\r\001' >"$server/sieger.txt"

"$NETZ_AUSWERTUNG" "$einhaengepunkt/sieger.txt" >"$netz/auswertung.log" 2>&1 &
auswertung_pid=$!
netz_pids+=("$auswertung_pid")
netz_warte_bis 30 "fribo-auswertung's window" sichtbar '^Fribo Auswertung'

# A result waits because another computer is saving; Fribo starts in the class folder, and its
# retry at the start finds the lock held too.
netz_starte_auf_anderem_rechner "$netz/sperre.log" "$NETZ_SPERRE" "$einhaengepunkt/sieger.txt"
sperre_pid=$anderer_pid
gesperrt() { grep -q gesperrt "$netz/sperre.log"; }
netz_warte_bis 20 "the lock taken on anderer-pc" gesperrt
netz_speichere_behalten "$einhaengepunkt/sieger.txt" "$ausgang" Lena
(cd "$einhaengepunkt" && exec "$NETZ_FRIBO") >"$netz/fribo.log" 2>&1 &
fribo_pid=$!
netz_pids+=("$fribo_pid")
netz_warte_bis 30 "Fribo's setup window" sichtbar '^Rechentrainer Fribo Setup$'
netz_warte_bis 20 "Fribo's retry waiting for the lock" netz_faden_in "$fribo_pid" Speichern hrtimer_nanosleep
netz_warte_bis 20 "Fribo's retry giving up" netz_faden_ruht "$fribo_pid" Speichern

# The server stops answering; Fribo's next retry (every 10 s) and fribo-auswertung's look at
# the file (every second) hang on the mount. The other computer keeps its lock until the
# server goes on again, so that no retry can save the result before the server stops.
netz_halte_sshd_an
netz_warte_bis 30 "Fribo's retry hanging on the mount" netz_faden_haengt "$fribo_pid" Speichern
netz_warte_bis 30 "fribo-auswertung hanging on the mount" netz_faden_haengt "$auswertung_pid" ""
schliesse Fribo "$fribo_pid" '^Rechentrainer Fribo Setup$' Escape
schliesse fribo-auswertung "$auswertung_pid" '^Fribo Auswertung' ctrl+q

# The server goes on: the programs' last threads end, and the kept result goes in once.
netz_lass_sshd_weiter
netz_warte_auf_ende "$fribo_pid" 60
netz_warte_auf_ende "$auswertung_pid" 60
kill -TERM "$sperre_pid"
netz_warte_auf_ende "$sperre_pid" 10
"$NETZ_WERKZEUG" nachtragen-bis "$ausgang" 60 || netz_fehler "the kept result was not saved after the server went on"
netz_pruefe_genau_einmal "$server/sieger.txt" Vorher Lena
[ ${#zu_langsam[@]} -eq 0 ] || netz_fehler "$(printf '%s; ' "${zu_langsam[@]}")"

#!/usr/bin/env bash
# Starts the built program under Xvfb with the normal xcb platform, waits for the setup
# window, presses Escape and expects the program to end with status 0.
#   ui_smoke_test.sh FRIBO
set -u
NAME=smoke
for noetig in Xvfb xdotool; do
  command -v "$noetig" >/dev/null || { echo "$NAME: $noetig is missing" >&2; exit 1; }
done
fribo="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
source "$(dirname "$0")/../../scripts/xanzeige.sh"
starte_xvfb "$NAME" 1920x1080

# In a folder of its own, where its "sieger.txt" would land.
cd "$arbeit"
QT_QPA_PLATFORM=xcb "$fribo" 2>"$arbeit/programm.log" &
pid=$!
pids+=("$pid")
wid="$(erwarte_fenster "$NAME" "the setup window" --onlyvisible --name '^Rechentrainer Fribo Setup$')" ||
  exit 1

# Without a window manager the keyboard goes where the focus is set; Escape once it is there.
hat_fokus() {
  xdotool windowfocus "$wid" 2>/dev/null
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ]
}
warte_bis "$GEDULD" hat_fokus || { echo "$NAME: the setup window did not take the focus" >&2; exit 1; }
xdotool key Escape

beendet() { ! kill -0 "$pid" 2>/dev/null; }
if ! warte_bis "$GEDULD" beendet; then
  echo "$NAME: Escape did not end the program" >&2
  cat "$arbeit/programm.log" >&2
  exit 1
fi
wait "$pid"
status=$?
echo "$NAME: program ended with status $status"
[ "$status" = 0 ] || cat "$arbeit/programm.log" >&2
exit "$status"

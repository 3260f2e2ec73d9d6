#!/usr/bin/env bash
# The class board on a real X server: Xvfb at projector size with openbox.
#   tafel_xvfb_test.sh TESTPROGRAMM FRIBO-AUSWERTUNG
# 1. TESTPROGRAMM (QtTest, xcb) follows a save on the board inside the real windows.
# 2. The real program started with --tafel shows the board on the whole screen, and Escape
#    brings the table.
set -u
NAME=tafel_xvfb
quelle="$(cd "$(dirname "$0")/../.." && pwd)"
test_programm="$1"
programm="$2"
source "$quelle/scripts/xanzeige.sh"
starte_xvfb "$NAME" 1024x768
starte_openbox "$NAME"
export LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb

"$test_programm" || exit 1

# The real program: its board on a file of today's results.
heute="$(date +%d.%m.%Y)"
printf 'Lena;5;20;1250;100;%s 08:00:00\rJürgen;4;18;990;90;%s 08:05:00\r\001' \
  "$heute" "$heute" >"$arbeit/sieger.txt"
"$programm" --tafel "$arbeit/sieger.txt" 2>"$arbeit/programm.log" &
pid=$!
pids+=("$pid")
tafel="$(erwarte_fenster "$NAME" "the board of --tafel" --onlyvisible --name '^Klassentafel')" ||
  exit 1
# The window manager may take a while to give the board the whole screen.
ganzer_schirm() {
  WIDTH="" HEIGHT=""
  eval "$(xdotool getwindowgeometry --shell "$tafel" 2>/dev/null)"
  [ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ]
}
if ! warte_bis "$GEDULD" ganzer_schirm; then
  echo "$NAME: the board is ${WIDTH}x${HEIGHT}, not the whole screen" >&2
  exit 1
fi
echo "$NAME: --tafel shows the board on the whole screen"
# Escape once the board has the keyboard.
aktiv() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$tafel" ] && return 0
  xdotool windowactivate "$tafel" >/dev/null 2>&1
  return 1
}
warte_bis "$GEDULD" aktiv || { echo "$NAME: the board did not become the active window" >&2; exit 1; }
xdotool key --window "$tafel" Escape
if ! suche_fenster "$GEDULD" --onlyvisible --name '^Fribo Auswertung' >/dev/null; then
  echo "$NAME: Escape did not bring the table" >&2
  exit 1
fi
echo "$NAME: Escape brings the table"

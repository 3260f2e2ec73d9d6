#!/usr/bin/env bash
# Picture of the pupil overview for the README: fribo-auswertung under Xvfb with openbox at
# 1024x768 on a class of 25 pupils' results over the last months (one pupil's last result
# three and a half months ago, a joke name, a second spelling), "Ansicht → Schüler" (Ctrl+L)
# sorted by the last competition, the pupil with the long gap chosen.
#   docs/auswertung/schueler.sh [build dir]   (default: build/release) writes
#   docs/auswertung/schueler.png
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$here/build/release}" && pwd)"
programm="$build/src/evaluation/fribo-auswertung"
[ -x "$programm" ] || { echo "missing $programm" >&2; exit 2; }

namen=("Lena" "Jürgen" "Ömer Yılmaz" "Zoë" "Maximilian" "Anna-Sophie" "Ben" "Charlotte"
  "Leonie Weiß" "Emil" "Paul" "Mia" "Felix" "Hannah" "Jonas" "Emma" "Noah" "Lina" "Elias"
  "Marie" "Luca" "Sophie" "Finn" "Ella" "Henry")
# Days since each pupil's last result; Jonas stopped three and a half months ago.
pause=(1 0 3 2 5 0 8 1 4 2 0 19 3 6 105 1 2 16 0 3 7 1 24 2 0)
tag() { date -d "today - $1 days" +%d.%m.%Y; }
liste() {
  local i=0 k n letzter stufe erfolg
  for name in "${namen[@]}"; do
    n=$((4 + i * 7 % 17))
    letzter=${pause[$i]}
    for ((k = n - 1; k >= 0; k--)); do
      stufe=$((2 + (i + (n - k) / 4) % 4))
      # Most get better over the weeks, every fourth pupil less so.
      erfolg=$((300 + i * 23 + (n - k) * (i % 4 == 3 ? -9 : 31) + (k * 37 % 50)))
      printf '%s;%d;%d;%d;%d,%02d;%s 09:%02d:%02d\r' "$name" "$stufe" $((10 + k % 10)) \
        "$erfolg" $((60 + (i + k) % 40)) $((k * 7 % 100)) "$(tag $((letzter + 3 * k)))" \
        $((10 + i)) $((k * 13 % 60))
    done
    i=$((i + 1))
  done
  printf 'lena;2;12;410;70,00;%s 10:15:00\r' "$(tag 9)"
  printf 'Popo;1;2;40;20,00;%s 11:30:00\r' "$(tag 30)"
  printf '\001'
}

NAME=schueler
source "$here/scripts/xanzeige.sh"
starte_xvfb "$NAME" 1024x768
starte_openbox "$NAME"
liste >"$arbeit/sieger.txt"
HOME="$arbeit" LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb \
  "$programm" "$arbeit/sieger.txt" 2>"$arbeit/programm.log" &
pids+=($!)
haupt="$(suche_fenster 20 --onlyvisible --name '^Fribo Auswertung')"
sleep 1.5
xdotool windowactivate --sync "$haupt" key ctrl+l

fenster="$(suche_fenster 20 --onlyvisible --name '^Sch')"
xdotool windowactivate --sync "$fenster"
sleep 1
# Sorted by the last competition (a click on its header), then the first row chosen: Jonas.
eval "$(xdotool getwindowgeometry --shell "$fenster")"
xdotool mousemove --window "$fenster" 520 52 click 1
sleep 0.5
xdotool mousemove --window "$fenster" 120 76 click 1
sleep 1.5
import -window root "$here/docs/auswertung/schueler.png"
echo "docs/auswertung/schueler.png"

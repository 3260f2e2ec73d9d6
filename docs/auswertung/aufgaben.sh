#!/usr/bin/env bash
# The picture of the task view for the README: fribo-auswertung under Xvfb with openbox at
# 1024x768 on a small class (ten pupils, four days of level-1 competitions of the
# multiplication table and its divisions, the usual hard facts such as 7 · 8 and 54 : 9 missed
# more often and answered more slowly), "Ansicht → Aufgaben" opened with Ctrl+Shift+A.
#   docs/auswertung/aufgaben.sh [build dir]   (default: build/release) writes
#   docs/auswertung/aufgaben.png
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$here/build/release}" && pwd)"
programm="$build/src/evaluation/fribo-auswertung"
[ -x "$programm" ] || { echo "missing $programm" >&2; exit 2; }

NAME=aufgaben
source "$here/scripts/xanzeige.sh"
starte_xvfb "$NAME" 1024x768
starte_openbox "$NAME"

mkdir -p "$arbeit/aufgaben"
: >"$arbeit/sieger.txt"
awk -v heute="$(date +%s)" -v sieger="$arbeit/sieger.txt" -v ordner="$arbeit/aufgaben" '
function datum(t) { return strftime("%d.%m.%Y", t) }
function zeit(t) { return strftime("%d.%m.%Y %H:%M:%S", t) }
BEGIN {
  srand(42)
  split("Lena Jürgen Ömer Zoë Maximilian Ben Charlotte Emil Mia Paul", namen, " ")
  # The facts that are hard for most pupils, as "a b".
  split("7 8|8 7|6 7|7 6|8 9|9 8|6 8|8 6|7 9|9 7|6 9|9 6|7 7|8 8", liste, "|")
  for (i in liste) schwer[liste[i]] = 1
  for (tag = 3; tag >= 0; tag--) {
    for (n = 1; n <= 10; n++) {
      moment = heute - tag * 86400 - 3600 + n * 97
      stempel = zeit(moment)
      datei = ordner "/PC" (1 + n % 3) "-" strftime("%Y-%m-%d", moment) ".csv"
      if (!(datei in begonnen)) {
        begonnen[datei] = 1
        printf "\357\273\277Version;Name;Zeitpunkt;Stufe;Sekunden;Kommazahlen;Operator;Zahl1;Zahl2;Antwort;Urteil;Millisekunden\r\n" > datei
      }
      richtige = 0
      for (k = 0; k < 40; k++) {
        a = 2 + int(rand() * 8); b = 2 + int(rand() * 8)
        hart = ((a " " b) in schwer) ? 1 : 0
        # Ben and Mia find the table hard; everyone gets better over the days.
        p = 0.01 + 0.32 * hart + ((n == 6 || n == 9) ? 0.2 : 0) + tag * 0.02
        ms = int(900 + rand() * 1800 + hart * (1500 + rand() * 3500) + ((n == 6 || n == 9) ? 1500 : 0))
        falsch = rand() < p
        if (rand() < 0.5) { op = "*"; z1 = a; z2 = b; erg = a * b }
        else { op = ":"; z1 = a * b; z2 = b; erg = a }
        urteil = falsch ? "falsch" : "richtig"
        antwort = falsch ? erg + 1 : erg
        if (!falsch) richtige++
        printf "1;%s;%s;1;10;nein;%s;%s;%s;%s;%s;%d\r\n", namen[n], stempel, op, z1, z2, antwort, urteil, ms > datei
      }
      printf "%s;1;%d;%d;%d;%s\r", namen[n], richtige, richtige * 25, int(richtige * 100 / 40), stempel >> sieger
    }
  }
}'
printf '\001' >>"$arbeit/sieger.txt"

LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb \
  "$programm" "$arbeit/sieger.txt" 2>"$arbeit/programm.log" &
pids+=($!)
hauptfenster=$(suche_fenster 20 --onlyvisible --name '^Fribo Auswertung')
sleep 1
xdotool windowactivate --sync "$hauptfenster" key ctrl+shift+a
suche_fenster 20 --onlyvisible --name '^Aufgaben' >/dev/null
sleep 1.5
import -window root "$here/docs/auswertung/aufgaben.png"
echo "docs/auswertung/aufgaben.png"

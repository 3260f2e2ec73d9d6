#!/usr/bin/env bash
# Pictures of the class board for the README: "fribo-auswertung --tafel" under Xvfb with
# openbox on a class of 25 pupils' results of today, taken right after another computer saved a
# new best result (highlighted, with its mark).
#   docs/auswertung/tafel.sh [build dir]   (default: build/release) writes
#   docs/auswertung/tafel_1024x768.png and tafel_1920x1080.png
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$here/build/release}" && pwd)"
programm="$build/src/evaluation/fribo-auswertung"
[ -x "$programm" ] || { echo "missing $programm" >&2; exit 2; }

heute="$(date +%d.%m.%Y)"
namen=("Lena" "Jürgen" "Ömer Yılmaz" "Zoë" "Maximilian" "Anna-Sophie Freifrau von Löwenstein-Wertheim"
  "Ben" "Charlotte" "Leonie Weiß" "Emil" "Paul" "Mia" "Felix" "Hannah" "Jonas" "Emma" "Noah"
  "Lina" "Elias" "Marie" "Luca" "Sophie" "Finn" "Ella" "Henry")
liste() {
  local zusatz="$1" i=0
  printf '%s' "$zusatz"
  for name in "${namen[@]}"; do
    printf '%s;%d;%d;%d;%d,%02d;%s 09:%02d:%02d\r' "$name" $((3 + i % 4)) $((20 - i / 3)) \
      $((1480 - i * 37)) $((98 - i)) $((i * 7 % 100)) "$heute" $((10 + i)) $((i * 13 % 60))
    i=$((i + 1))
  done
  printf '\001'
}

for groesse in 1024x768 1920x1080; do
  (
    NAME=tafel
    source "$here/scripts/xanzeige.sh"
    starte_xvfb "$NAME" "$groesse"
    starte_openbox "$NAME"
    liste "" >"$arbeit/sieger.txt"
    LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb \
      "$programm" --tafel "$arbeit/sieger.txt" 2>"$arbeit/programm.log" &
    pids+=($!)
    suche_fenster 20 --onlyvisible --name '^Klassentafel' >/dev/null
    sleep 1.5
    # Another computer saves: Emil beats his own best and moves up to third place.
    liste "Emil;5;19;1460;95;$heute 10:02:11"$'\r' >"$arbeit/sieger.txt.neu"
    mv "$arbeit/sieger.txt.neu" "$arbeit/sieger.txt"
    sleep 2.5
    import -window root "$here/docs/auswertung/tafel_$groesse.png"
    echo "docs/auswertung/tafel_$groesse.png"
  )
done

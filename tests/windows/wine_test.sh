#!/usr/bin/env bash
# Runs the Windows build under Wine: the core tests and the Windows system units, both
# programs' windows under Xvfb on a 1024x768 screen, and fribo-auswertung --csv against the
# golden CSV of the Linux build.
#   tests/windows/wine_test.sh BUILD-FOLDER      (as scripts/windows.sh programme leaves it)
# WINEPREFIX defaults to a prefix in the Windows cache folder; its first start takes ~20 s.
set -u
NAME=wine
bau="$(cd "$1" && pwd)"
hier="$(cd "$(dirname "$0")" && pwd)"
quelle="$(cd "$hier/../.." && pwd)"
source "$quelle/scripts/xanzeige.sh"
source "$hier/wine_umgebung.sh"

fehler=0
melde_fehler() { echo "$NAME: FAILED: $*" >&2; fehler=1; }


# The screen first, and a fresh Wine session on it: a wineserver that is still running without
# a display (the build lists the tests through Wine) would keep every later window off screen.
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
starte_xvfb "$NAME" 1024x768
starte_openbox "$NAME"
wie_deutsches_windows

echo "$NAME: core tests and the Windows system units"
for t in tests/support/fribo_support_tests tests/engine/fribo_engine_tests \
  tests/windows/fribo_windows_tests tests/evaluation/fribo_auswertung_tests; do
  if wine "$bau/$t.exe" --gtest_brief=1 >"$arbeit/gtest.log" 2>&1; then
    echo "$NAME: $(basename "$t"): $(grep -E '^\[  PASSED  \]' "$arbeit/gtest.log")"
  else
    cat "$arbeit/gtest.log" >&2
    melde_fehler "$(basename "$t")"
  fi
done

auswertung="$bau/src/evaluation/Fribo-Auswertung.exe"
daten="$quelle/tests/evaluation/daten"
echo "$NAME: fribo-auswertung --csv"
wine "$auswertung" --csv "$daten/klasse.txt" >"$arbeit/klasse.csv" 2>"$arbeit/csv.err"
if cmp -s "$arbeit/klasse.csv" "$daten/klasse.csv"; then
  echo "$NAME: --csv gives the same bytes as on Linux ($(wc -c <"$arbeit/klasse.csv") bytes)"
else
  cmp "$arbeit/klasse.csv" "$daten/klasse.csv" >&2
  cat "$arbeit/csv.err" >&2
  melde_fehler "--csv differs from the golden CSV"
fi

# The framed width of the window zeige_fenster showed last.
breite=0

# rahmen_lesen WINDOW: sets x, y, b, h to the window's place on the screen with the frame that
# the window manager put around it (xdotool's position of a framed window is off by that
# frame, so the client's absolute place comes from xwininfo, the frame from the window's
# _NET_FRAME_EXTENTS: left, right, top, bottom).
rahmen_lesen() {
  local rand
  eval "$(xwininfo -id "$1" 2>/dev/null | awk -F: '
    /Absolute upper-left X/ { print "x=" $2 + 0 } /Absolute upper-left Y/ { print "y=" $2 + 0 }
    /^ *Width:/ { print "b=" $2 + 0 } /^ *Height:/ { print "h=" $2 + 0 }')"
  read -r -a rand <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -oE '[0-9]+' | tr '\n' ' ')"
  ((${#rand[@]} == 4)) || rand=(0 0 0 0)
  x=$((x - rand[0])) y=$((y - rand[2])) b=$((b + rand[0] + rand[1])) h=$((h + rand[2] + rand[3]))
}
im_schirm() {
  rahmen_lesen "$1"
  ((b > 0 && x >= 0 && y >= 0 && x + b <= 1024 && y + h <= 768))
}

# zeige_fenster TITEL TASTE PROGRAMM ARGUMENTE...: starts the program in a class folder of its
# own, waits for its window, checks that it lies inside the 1024x768 screen with its frame
# (the window may move in once the window manager has framed it), then presses TASTE, which
# ends the program, until it ends.
zeige_fenster() {
  local titel="$1" taste="$2" pid wid x=0 y=0 b=0 h=0
  shift 2
  mkdir -p "$arbeit/klasse"
  (cd "$arbeit/klasse" && exec wine "$@") >"$arbeit/fenster.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  if ! wid="$(suche_fenster 90 --onlyvisible --name "$titel")"; then
    cat "$arbeit/fenster.log" >&2
    melde_fehler "the window \"$titel\" did not appear"
    kill "$pid" 2>/dev/null
    return
  fi
  local passt=1
  warte_bis 30 im_schirm "$wid" || passt=0
  echo "$NAME: window \"$(xdotool getwindowname "$wid")\" with its frame at ${x},${y} size ${b}x${h}"
  ((passt)) || melde_fehler "the window \"$titel\" does not fit the 1024x768 screen"
  breite=$b
  # The key reaches the program only once its window has the keyboard, which on a busy machine
  # may come a while after the window shows: the window is activated and the key pressed again
  # every five seconds until the program ends.
  local ende=$((SECONDS + 60)) naechster=0
  while kill -0 "$pid" 2>/dev/null && ((SECONDS < ende)); do
    if ((SECONDS >= naechster)); then
      xdotool windowactivate "$wid" >/dev/null 2>&1
      xdotool key "$taste"
      naechster=$((SECONDS + 5))
    fi
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    melde_fehler "the program of \"$titel\" did not end within 60 s of pressing $taste"
    kill "$pid" 2>/dev/null
  fi
}

# Fribo's window tests on the Windows platform plugin (competitions played to the ranking
# file and its window, saves that wait and come later, the texts and the placement), and
# fribo-auswertung's progress chart and printed page.
echo "$NAME: window tests"
for t in tests/ui/ui_fenster_test tests/fortschritt/fortschrittsdiagramm_test; do
  if (cd "$arbeit" && wine "$bau/$t.exe" -o "qttest.txt,txt" >/dev/null 2>&1); then
    echo "$NAME: $(basename "$t"): $(grep -E '^Totals' "$arbeit/qttest.txt")"
  else
    grep -E '^(FAIL|Totals)|Loc:' "$arbeit/qttest.txt" >&2
    melde_fehler "$(basename "$t")"
  fi
done

# A pupil's page as Fribo-Auswertung.exe writes it, read back with Linux's pdftotext.
echo "$NAME: a pupil's page as PDF"
if (cd "$arbeit" && wine "$bau/tests/fortschritt/fortschritt_bilder.exe" diagramm.png seite.pdf \
  >/dev/null 2>&1) && pdftotext -layout "$arbeit/seite.pdf" "$arbeit/seite.txt" &&
  grep -q "Fribo – Ergebnisse von Jürgen Müßig" "$arbeit/seite.txt" &&
  grep -q "Beste Erfolgszahl: *708" "$arbeit/seite.txt"; then
  echo "$NAME: the page has $(pdfinfo "$arbeit/seite.pdf" | awk '/^Pages:/ { print $2 }') pages, its title and summary"
else
  melde_fehler "the pupil's page as PDF"
fi

echo "$NAME: windows under Xvfb"
zeige_fenster '^Rechentrainer Fribo Setup$' Escape "$bau/src/ui/Fribo.exe"
breite_100=$breite
zeige_fenster '^Fribo Auswertung' ctrl+q "$auswertung" "$daten/klasse.txt"

# The same screen scaled to 150 % in Windows' own display settings, which leaves the windows
# 683x512 of Qt's pixels, less than any school screen: Qt takes the scale from Windows, and the
# windows must still move in to fit. Wine reads the setting when its session starts;
# wine_einstellungen.reg puts it back to 100 % at the start of the next run.
echo "$NAME: windows under Xvfb, the display scaled to 150 %"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null ||
  melde_fehler "the display's scale could not be set"
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
zeige_fenster '^Rechentrainer Fribo Setup$' Escape "$bau/src/ui/Fribo.exe"
# The fixed-size setup window is half as wide again (but for its frame) when the scale took.
((breite * 10 >= breite_100 * 14)) ||
  melde_fehler "the setup window is ${breite} wide at 150 % against ${breite_100} at 100 %"
zeige_fenster '^Fribo Auswertung' ctrl+q "$auswertung" "$daten/klasse.txt"

wineserver -k 2>/dev/null
if ((fehler)); then
  echo "$NAME: some Windows tests failed" >&2
  exit 1
fi
echo "$NAME: all Windows tests passed"

#!/usr/bin/env bash
# Makes Fribo-Setup-<version>.exe (NSIS) and Fribo-<version>-portabel.zip from a Windows build,
# then installs the setup silently into a fresh Wine prefix with a class folder, checks the
# programs, the start menu entries and their working folder, plays a competition in the
# installed Fribo started from its start menu entry and reads the result back with the
# installed fribo-auswertung, and removes it all again; then the same install for all users
# with a class folder on a mapped drive, and its removal.
#   packaging/windows/pakete.sh BUILD-FOLDER
set -euo pipefail
bau="$(cd "$1" && pwd)"
hier="$(cd "$(dirname "$0")" && pwd)"
quelle="$(cd "$hier/../.." && pwd)"
NAME=pakete
version="$(sed -n 's/^project(Fribo VERSION \([0-9.]*\).*/\1/p' "$quelle/CMakeLists.txt")"

# Windows' own editor wants CR LF line ends.
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }

inhalt="$bau/paket"
rm -rf "$inhalt" && mkdir -p "$inhalt"
cp "$bau/src/ui/Fribo.exe" "$bau/src/ui/Fribo.ico" "$bau/src/evaluation/Fribo-Auswertung.exe" "$inhalt/"
programme=(Fribo.exe Fribo-Auswertung.exe)
crlf "$hier/LIESMICH.txt" "$inhalt/LIESMICH.txt"
crlf "$quelle/packaging/copyright" "$inhalt/LIZENZ.txt"

setup="$bau/Fribo-Setup-$version.exe"
makensis -V2 -DVERSION="$version" -DQUELLE="$inhalt" -DAUSGABE="$setup" "$hier/fribo.nsi"
zip_datei="$bau/Fribo-$version-portabel.zip"
rm -f "$zip_datei"
(cd "$inhalt" && zip -q -9 -X "$zip_datei" "${programme[@]}" LIESMICH.txt LIZENZ.txt)
echo "$NAME: $(basename "$setup") $(stat -c %s "$setup") bytes"
echo "$NAME: $(basename "$zip_datei") $(stat -c %s "$zip_datei") bytes"

echo "$NAME: silent install for the current user with a class folder on a server, into a fresh Wine prefix"
# A screen with a window manager for the programs' windows, and a temporary folder $arbeit.
source "$quelle/scripts/xanzeige.sh"
export WINEPREFIX="$arbeit/wine"
trap 'set +e; wineserver -k 2>/dev/null; aufraeumen' EXIT
source "$quelle/tests/windows/wine_umgebung.sh"
starte_xvfb "$NAME" 1024x768
starte_openbox "$NAME"
wie_deutsches_windows
# The class folder on a school server, by its UNC path: Wine takes \\server\share from the
# prefix's dosdevices/unc folder.
klasse="$arbeit/klassen/4ä"
mkdir -p "$arbeit/klassen" "$WINEPREFIX/dosdevices/unc/schulserver"
ln -s "$arbeit/klassen" "$WINEPREFIX/dosdevices/unc/schulserver/klassen"
klasse_win='\\schulserver\klassen\4ä'
wine "$setup" /S /CurrentUser "/KLASSENORDNER=$klasse_win"
wineserver -w
# windows_ordner NAME: the Unix path of the folder in Windows' variable %NAME%.
windows_ordner() { winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')"; }
lokal="$(windows_ordner LOCALAPPDATA)"
ordner="$lokal/Programs/Fribo"
startmenue="$(windows_ordner APPDATA)/Microsoft/Windows/Start Menu/Programs"
fehler=0
erwartet=("$ordner/Fribo.exe" "$ordner/Fribo-Auswertung.exe" "$ordner/Deinstallieren.exe"
  "$startmenue/Fribo.lnk" "$startmenue/Fribo Auswertung.lnk")
for datei in "${erwartet[@]}"; do
  [ -f "$datei" ] || { echo "$NAME: missing after the install: $datei" >&2; fehler=1; }
done
[ -d "$klasse" ] || { echo "$NAME: the class folder was not made: $klasse" >&2; fehler=1; }
# The shortcut keeps its working folder as UTF-16 text.
enthaelt_utf16() {
  python3 -c 'import sys; sys.exit(sys.argv[2].encode("utf-16-le") not in open(sys.argv[1], "rb").read())' "$1" "$2"
}
if ! enthaelt_utf16 "$startmenue/Fribo.lnk" "$klasse_win"; then
  echo "$NAME: the shortcut does not start Fribo in $klasse_win" >&2
  fehler=1
fi
wine "$ordner/Fribo-Auswertung.exe" --csv "$(winepath -w "$quelle/tests/evaluation/daten/klasse.txt")" \
  2>/dev/null | cmp -s - "$quelle/tests/evaluation/daten/klasse.csv" ||
  { echo "$NAME: the installed Fribo-Auswertung.exe --csv differs" >&2; fehler=1; }

echo "$NAME: a competition in the installed Fribo, started from its start menu entry"
# Fribo starts with the focus on "Start"; the keys follow the tab order Start, Schließen, name,
# level, time per task, mode. Empty answers keep the result the same in every run: level 3,
# nothing right, no points.
heute="$(date +%d.%m.%Y)"
wine start "$(winepath -w "$startmenue/Fribo.lnk")" >"$arbeit/programm.log" 2>&1
if wid="$(erwarte_fenster "$NAME" "Fribo's setup window" --onlyvisible --name '^Rechentrainer Fribo Setup$')"; then
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
  xdotool key Tab Tab
  xdotool type Lena
  xdotool key Tab Right Right Tab Tab Down shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
  if uebung="$(erwarte_fenster "$NAME" "the competition window" --onlyvisible --name '^Fribo-Rechenwettbewerb Stufe3$')"; then
    xdotool windowactivate --sync "$uebung" >/dev/null 2>&1 || true
    xdotool key space
    for _ in 1 2 3; do
      sleep 1
      xdotool key Return
    done
  else
    fehler=1
  fi
else
  fehler=1
fi
sieger="$klasse/sieger.txt"
gespeichert() { [ "$(stat -c %s "$sieger" 2>/dev/null || echo 0)" -gt 1 ]; }
# The competition lasts 120 s.
if ((fehler == 0)) && warte_bis 240 gespeichert; then
  echo "$NAME: sieger.txt in the class folder: $(cat -v "$sieger")"
  # The result waited in the user's own outbox until it was in the file, and left it then.
  ausgang="$(windows_ordner APPDATA)/Fribo/fribo"
  ausgang_leer() { [ -d "$ausgang" ] && [ ! -e "$ausgang/nachtrag.json" ]; }
  if warte_bis 60 ausgang_leer; then
    echo "$NAME: the outbox %APPDATA%\Fribo\fribo is there and empty again"
  else
    echo "$NAME: no outbox in %APPDATA%\Fribo\fribo, or the result still waits there:" >&2
    ls -la "$ausgang" >&2 || true
    fehler=1
  fi
  if ! grep -qaP "^Lena;3;0;0;0;($heute|$(date +%d.%m.%Y)) \\d\\d:\\d\\d:\\d\\d\r\x01\\z" "$sieger"; then
    echo "$NAME: the result line is not the one Fribo writes on Linux under German settings" >&2
    fehler=1
  fi
  suche_fenster "$GEDULD" --onlyvisible --name '^Erfolgreichste Rechner von Fribo$' >/dev/null ||
    { echo "$NAME: the ranking window did not open after the competition" >&2; fehler=1; }
elif ((fehler == 0)); then
  echo "$NAME: no result in $sieger within 240 s" >&2
  cat "$arbeit/programm.log" >&2
  fehler=1
fi
if ((fehler == 0)); then
  echo "$NAME: the installed fribo-auswertung on the class folder, from its start menu entry"
  wine start "$(winepath -w "$startmenue/Fribo Auswertung.lnk")" >>"$arbeit/programm.log" 2>&1
  erwarte_fenster "$NAME" "fribo-auswertung's window on the class file" --onlyvisible \
    --name '^Fribo Auswertung – .*sieger\.txt$' >/dev/null || fehler=1
  csv="$(wine "$ordner/Fribo-Auswertung.exe" --csv "$(winepath -w "$sieger")" 2>/dev/null | tr -d '\r')"
  echo "$NAME: --csv on it: $(echo "$csv" | tail -n 1)"
  grep -qP "^1;Lena;3;0;0;0;($heute|$(date +%d.%m.%Y)) \\d\\d:\\d\\d:\\d\\d\$" <<<"$csv" ||
    { echo "$NAME: fribo-auswertung does not show the result" >&2; fehler=1; }
fi
wineserver -k 2>/dev/null || true
wineserver -w

echo "$NAME: silent uninstall"
wine "$ordner/Deinstallieren.exe" /S /CurrentUser "_?=$(winepath -w "$ordner")"
wineserver -w
for datei in "$ordner/Fribo.exe" "$ordner/Fribo-Auswertung.exe" "$startmenue/Fribo.lnk" \
  "$startmenue/Fribo Auswertung.lnk"; do
  [ ! -e "$datei" ] || { echo "$NAME: left after the uninstall: $datei" >&2; fehler=1; }
done
[ -d "$klasse" ] || { echo "$NAME: the uninstall removed the class folder" >&2; fehler=1; }

# As a school's software distribution installs it: for all users, into the programs folder and
# the start menu of all users, with the class folder on a mapped network drive.
echo "$NAME: silent install for all users with a class folder on a mapped drive, and its uninstall"
netz="$arbeit/netzlaufwerk"
mkdir -p "$netz"
ln -s "$netz" "$WINEPREFIX/dosdevices/k:"
wine "$setup" /S /AllUsers '/KLASSENORDNER=K:\4b'
wineserver -w
alle_ordner="$(windows_ordner ProgramW6432)/Fribo"
alle_startmenue="$(windows_ordner ProgramData)/Microsoft/Windows/Start Menu/Programs"
alle=("$alle_ordner/Fribo.exe" "$alle_ordner/Fribo-Auswertung.exe" "$alle_startmenue/Fribo.lnk"
  "$alle_startmenue/Fribo Auswertung.lnk")
for datei in "${alle[@]}" "$alle_ordner/Deinstallieren.exe"; do
  [ -f "$datei" ] || { echo "$NAME: missing after the install for all users: $datei" >&2; fehler=1; }
done
[ -d "$netz/4b" ] || { echo "$NAME: the class folder K:\\4b was not made" >&2; fehler=1; }
enthaelt_utf16 "$alle_startmenue/Fribo.lnk" 'K:\4b' ||
  { echo "$NAME: the shortcut for all users does not start Fribo in K:\\4b" >&2; fehler=1; }
wine "$alle_ordner/Deinstallieren.exe" /S /AllUsers "_?=$(winepath -w "$alle_ordner")"
wineserver -w
for datei in "${alle[@]}"; do
  [ ! -e "$datei" ] || { echo "$NAME: left after the uninstall for all users: $datei" >&2; fehler=1; }
done
[ -d "$netz/4b" ] || { echo "$NAME: the uninstall for all users removed the class folder" >&2; fehler=1; }
((fehler)) || echo "$NAME: all installer checks passed"
exit "$fehler"

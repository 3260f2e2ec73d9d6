#!/usr/bin/env bash
# Makes Fribo-Setup-<version>.exe (NSIS) and Fribo-<version>-portabel.zip from a Windows build,
# then installs the setup silently into a fresh Wine prefix with a class folder, checks the
# programs, the start menu entries and their working folder, and removes it again.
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

echo "$NAME: silent install for the current user with a class folder, into a fresh Wine prefix"
arbeit="$(mktemp -d)"
export WINEPREFIX="$arbeit/wine"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$arbeit"' EXIT
source "$quelle/tests/windows/wine_umgebung.sh"
klasse="$arbeit/klassen/4ä"
mkdir -p "$arbeit/klassen"
klasse_win="$(winepath -w "$arbeit/klassen")\\4ä"
wine "$setup" /S /CurrentUser "/KLASSENORDNER=$klasse_win"
wineserver -w
ordner="$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% | tr -d '\r')")/Programs/Fribo"
startmenue="$(winepath -u "$(wine cmd /c echo %APPDATA% | tr -d '\r')")/Microsoft/Windows/Start Menu/Programs"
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

echo "$NAME: silent uninstall"
wine "$ordner/Deinstallieren.exe" /S /CurrentUser "_?=$(winepath -w "$ordner")"
wineserver -w
for datei in "$ordner/Fribo.exe" "$ordner/Fribo-Auswertung.exe" "$startmenue/Fribo.lnk" \
  "$startmenue/Fribo Auswertung.lnk"; do
  [ ! -e "$datei" ] || { echo "$NAME: left after the uninstall: $datei" >&2; fehler=1; }
done
[ -d "$klasse" ] || { echo "$NAME: the uninstall removed the class folder" >&2; fehler=1; }
exit "$fehler"

#!/usr/bin/env bash
# The picture of a certificate for the README: "fribo-auswertung --urkunden" on this week's
# results of a class "4a", its first page rendered with pdftoppm.
#   docs/auswertung/urkunde.sh [build dir]   (default: build/release) writes
#   docs/auswertung/urkunde.png
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$here/build/release}" && pwd)"
programm="$build/src/evaluation/fribo-auswertung"
[ -x "$programm" ] || { echo "missing $programm" >&2; exit 2; }

arbeit="$(mktemp -d)"
trap 'rm -rf "$arbeit"' EXIT
mkdir "$arbeit/4a"
heute="$(date +%d.%m.%Y)"
namen=("Lena Meier" "Jürgen Müßig" "Ömer Yılmaz" "Zoë Schulz" "Ben Koch" "Mia Braun")
i=0
for name in "${namen[@]}"; do
  printf '%s;%d;%d;%d;%d,%02d;%s 09:%02d:00\r' "$name" 3 $((31 - i)) $((1180 - i * 43)) \
    $((97 - i)) $((i * 7 % 100)) "$heute" $((10 + i))
  i=$((i + 1))
done >"$arbeit/4a/sieger.txt"
printf 'Lena Meier;2;28;910;93,33;%s 08:40:00\r\001' "$heute" >>"$arbeit/4a/sieger.txt"

LC_ALL=de_DE.UTF-8 "$programm" --urkunden "$arbeit/4a/sieger.txt" "$arbeit/urkunden.pdf" \
  --zeitraum woche
pdftoppm -r 80 -png -f 1 -l 1 -singlefile "$arbeit/urkunden.pdf" "$here/docs/auswertung/urkunde"

#!/usr/bin/env bash
# Runs the placement test on a fresh Xvfb screen of the given size, with the xcb platform,
# optionally scaled by Qt and with openbox as the window manager.
#
# Usage: ui_platz_test.sh <ui_platz_test> <width>x<height> <scale factor> ohne|openbox
set -u
test_programm="$1" groesse="$2" skalierung="$3" fenstermanager="$4"

for noetig in Xvfb xprop xwininfo; do
  command -v "$noetig" >/dev/null || { echo "platz: $noetig is missing" >&2; exit 1; }
done
if [ "$fenstermanager" = openbox ] && ! command -v openbox >/dev/null; then
  echo "platz: openbox is not installed; skipped"
  exit 77
fi

. "$(dirname "$0")/../../scripts/xanzeige.sh"
starte_xvfb platz "$groesse"

if [ "$fenstermanager" = openbox ]; then
  starte_openbox platz
  export FRIBO_FENSTERMANAGER=1
fi

unset QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$skalierung"
echo "platz: screen ${groesse}, scale ${skalierung}, window manager: ${fenstermanager}"
"$test_programm"

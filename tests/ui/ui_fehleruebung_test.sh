#!/usr/bin/env bash
# Runs the "Fehler üben" window test on a fresh Xvfb screen of 1024x768 (a school's projector)
# with openbox and the xcb platform; its test AmBildschirm needs such a screen.
#
# Usage: ui_fehleruebung_test.sh <ui_fehleruebung_test> [test function...]
# FRIBO_BILDSCHIRMFOTO=<folder> keeps a picture of each step there.
set -u
test_programm="$1"
shift

for noetig in Xvfb xprop xmessage; do
  command -v "$noetig" >/dev/null || { echo "fehleruebung: $noetig is missing" >&2; exit 1; }
done
if ! command -v openbox >/dev/null; then
  echo "fehleruebung: openbox is not installed; skipped"
  exit 77
fi

. "$(dirname "$0")/../../scripts/xanzeige.sh"
starte_xvfb fehleruebung 1024x768
starte_openbox fehleruebung

unset QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR \
  WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
"$test_programm" "$@"

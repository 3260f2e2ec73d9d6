#!/usr/bin/env bash
# Takes a picture of each of Fribo's windows for the README: on a virtual 1280x800 screen
# (Xvfb) with openbox as the window manager, one competition is played through the real
# windows and each window is saved, frame included, as docs/<window>.png.
#
# Usage: docs/screenshots.sh [build dir]   (default: build/release; configured with the
#        release preset when missing). Needs Xvfb and openbox; ImageMagick, when present,
#        makes the pictures smaller (64 colours are plenty for window pictures).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/release}"
for noetig in Xvfb openbox xprop; do
  command -v "$noetig" >/dev/null || { echo "screenshots: $noetig is missing" >&2; exit 2; }
done

[ -f "$build/CMakeCache.txt" ] || cmake --preset release -S "$here" >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target fribo_fensterbilder >/dev/null
build="$(cd "$build" && pwd)"

. "$here/scripts/xanzeige.sh"
starte_xvfb screenshots 1280x800
starte_openbox screenshots

unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 LANGUAGE=de
"$build/src/ui/fribo_fensterbilder" "$here/docs"
if command -v convert >/dev/null; then
  for bild in setup hilfe info uebung bericht rangliste; do
    convert "$here/docs/$bild.png" -dither None -colors 64 "PNG8:$here/docs/$bild.png"
  done
fi

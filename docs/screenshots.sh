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

arbeit="$(mktemp -d)"
pids=()
aufraeumen() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$arbeit"
}
trap aufraeumen EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$arbeit/display" 2>"$arbeit/xvfb.log" &
pids+=($!)
for _ in $(seq 200); do [ -s "$arbeit/display" ] && break; sleep 0.05; done
[ -s "$arbeit/display" ] || { echo "screenshots: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$arbeit/display")"

XDG_CONFIG_HOME="$arbeit" openbox --sm-disable >"$arbeit/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 LANGUAGE=de
"$build/src/ui/fribo_fensterbilder" "$here/docs"
if command -v convert >/dev/null; then
  for bild in setup hilfe info uebung bericht rangliste; do
    convert "$here/docs/$bild.png" -dither None -colors 64 "PNG8:$here/docs/$bild.png"
  done
fi

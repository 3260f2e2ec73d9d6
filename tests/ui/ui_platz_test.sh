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

arbeit="$(mktemp -d)"
pids=()
aufraeumen() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$arbeit"
}
trap aufraeumen EXIT

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 "${groesse}x24" -nolisten tcp 3>"$arbeit/display" \
  2>"$arbeit/xvfb.log" &
pids+=($!)
for _ in $(seq 200); do [ -s "$arbeit/display" ] && break; sleep 0.05; done
[ -s "$arbeit/display" ] || { echo "platz: Xvfb did not start" >&2; cat "$arbeit/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$arbeit/display")"

if [ "$fenstermanager" = openbox ]; then
  # The default configuration, not the user's.
  XDG_CONFIG_HOME="$arbeit" openbox --sm-disable >"$arbeit/openbox.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "platz: openbox did not start" >&2; cat "$arbeit/openbox.log" >&2; exit 1; }
  export FRIBO_FENSTERMANAGER=1
fi

unset QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$skalierung"
echo "platz: screen ${groesse}, scale ${skalierung}, window manager: ${fenstermanager}"
"$test_programm"

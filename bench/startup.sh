#!/usr/bin/env bash
# Start-up of Fribo against a minimal Qt Widgets program (one empty window), under Xvfb with
# the normal xcb platform. The two are started alternately, RUNS times each; for each start
# it measures the time until the window is visible and the resident memory (VmRSS) 3 s later,
# and it prints the medians with Fribo's targets:
#   time   <= 1.3 x the empty window's
#   memory <= 1.3 x the empty window's and under 40 MB
#
# Usage: bench/startup.sh [build dir]   (default: build/bench; RUNS from the environment, 7)
#
# Visibility is asked with "xdotool search --onlyvisible" in a loop every 2 ms. Its --sync
# option would do the same wait but polls only every half second, which hides differences
# far below that.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/bench}"
fribo="$build/src/ui/fribo"
leer="$build/bench/fribo_leeres_fenster"
text="$build/bench/fribo_textfenster"
runs="${RUNS:-7}"
for programm in "$fribo" "$leer" "$text"; do
  [ -x "$programm" ] || { echo "missing $programm: build the bench preset first" >&2; exit 2; }
done
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
  { echo "Xvfb and xdotool are needed" >&2; exit 2; }

arbeit="$(mktemp -d)"
xvfb_pid=""
aufraeumen() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$arbeit"
}
trap aufraeumen EXIT

# A display nobody uses.
nummer=90
while [ -e "/tmp/.X$nummer-lock" ] || [ -e "/tmp/.X11-unix/X$nummer" ]; do nummer=$((nummer + 1)); done
Xvfb ":$nummer" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$arbeit/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$nummer"
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done
xdotool getmouselocation >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; cat "$arbeit/xvfb.log" >&2; exit 2; }

export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# One start: prints "<ms until visible> <VmRSS kB after 3 s>".
miss() {
  local programm="$1" titel="$2" anfang ende pid rss
  anfang=$(date +%s%N)
  (cd "$arbeit" && exec "$programm") >"$arbeit/ausgabe.log" 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "$titel" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "$programm ended before its window showed:" >&2; cat "$arbeit/ausgabe.log" "$arbeit/xvfb.log" >&2; exit 1; }
    sleep 0.002
  done
  ende=$(date +%s%N)
  sleep 3
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$(( (ende - anfang) / 1000 )) $rss"
}

median() { sort -n | awk '{ w[NR] = $1 } END { if (NR % 2) print w[(NR + 1) / 2]; else print (w[NR / 2] + w[NR / 2 + 1]) / 2 }'; }

: >"$arbeit/fribo" ; : >"$arbeit/leer" ; : >"$arbeit/text"
for i in $(seq "$runs"); do
  miss "$leer" '^Fribo Leerfenster$' >>"$arbeit/leer"
  miss "$fribo" '^Rechentrainer Fribo Setup$' >>"$arbeit/fribo"
  miss "$text" '^Fribo Textfenster$' >>"$arbeit/text"
  echo "start $i of $runs: empty window $(tail -1 "$arbeit/leer"), Fribo $(tail -1 "$arbeit/fribo"), text window $(tail -1 "$arbeit/text") (us kB)" >&2
done

zeit_fribo=$(cut -d' ' -f1 "$arbeit/fribo" | median)
zeit_leer=$(cut -d' ' -f1 "$arbeit/leer" | median)
rss_fribo=$(cut -d' ' -f2 "$arbeit/fribo" | median)
rss_leer=$(cut -d' ' -f2 "$arbeit/leer" | median)
zeit_text=$(cut -d' ' -f1 "$arbeit/text" | median)

awk -v zf="$zeit_fribo" -v zl="$zeit_leer" -v zt="$zeit_text" -v rf="$rss_fribo" -v rl="$rss_leer" -v n="$runs" '
function urteil(ok) { if (!ok) verfehlt++; return ok ? "met" : "MISSED" }
BEGIN {
  printf "\nStart-up under Xvfb (xcb), median of %d alternate starts each\n", n
  printf "  %-44s %11s %11s %8s %9s  %s\n", "figure", "Fribo", "empty win.", "ratio", "target", "result"
  printf "  %-44s %8.1f ms %8.1f ms %7.2fx %9s  %s\n", "time until the window is visible", zf / 1000, zl / 1000, zf / zl, "<= 1.3x", urteil(zf / zl <= 1.3)
  printf "  %-44s %8.1f ms %8.1f ms %7.2fx %9s  %s\n", "  for comparison: a window with one line of text", zf / 1000, zt / 1000, zf / zt, "", "(no target)"
  printf "  %-44s %8.1f MB %8.1f MB %7.2fx %9s  %s\n", "resident memory 3 s after the start", rf / 1024, rl / 1024, rf / rl, "<= 1.3x", urteil(rf / rl <= 1.3)
  printf "  %-44s %8.1f MB %11s %8s %9s  %s\n", "resident memory of Fribo", rf / 1024, "", "", "< 40 MB", urteil(rf < 40 * 1024)
  printf "Start-up targets missed: %d\n", verfehlt
  exit verfehlt > 0
}'

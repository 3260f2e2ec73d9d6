#!/usr/bin/env bash
# Start-up of Fribo against two minimal Qt Widgets programs, under Xvfb with the normal xcb
# platform: a window with one line of text, which like every window with text sets up the
# fonts (the baseline), and an empty window, which does not (shown for context). The three are
# started alternately, RUNS times each; for each start it measures the time until the window
# is visible and the resident memory (VmRSS) 3 s later, and it prints the medians with
# Fribo's targets:
#   time   <= 1.3 x the text window's
#   memory <= 1.3 x the empty window's and under 40 MB
#
# Usage: bench/startup.sh [build dir]   (default: build/bench; RUNS from the environment, 7)
#
# A window counts as visible when the X server maps it. xev listens to the root window and
# reports every map as it happens, so nothing polls the X server, or takes the processor,
# while the program starts; a poll in a loop slowed the program under test the more, the
# longer it took.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build/bench}" && pwd)"
fribo="$build/src/ui/fribo"
leer="$build/bench/fribo_leeres_fenster"
text="$build/bench/fribo_textfenster"
runs="${RUNS:-7}"
for programm in "$fribo" "$leer" "$text"; do
  [ -x "$programm" ] || { echo "missing $programm: build the bench preset first" >&2; exit 2; }
done
for noetig in Xvfb xdotool xev stdbuf; do
  command -v "$noetig" >/dev/null || { echo "$noetig is needed" >&2; exit 2; }
done

# $arbeit and the processes in pids go when the script ends.
. "$here/scripts/xanzeige.sh"

# A display nobody uses.
nummer=90
while [ -e "/tmp/.X$nummer-lock" ] || [ -e "/tmp/.X11-unix/X$nummer" ]; do nummer=$((nummer + 1)); done
Xvfb ":$nummer" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$arbeit/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$nummer"
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done
xdotool getmouselocation >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; cat "$arbeit/xvfb.log" >&2; exit 2; }

export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# Every map of a window, stamped as the X server reports it: "<microseconds> <window>" lines
# in the pipe read through fd $karten.
mkfifo "$arbeit/xev" "$arbeit/karten"
stdbuf -oL xev -root -event substructure >"$arbeit/xev" 2>/dev/null &
pids+=($!)
while IFS= read -r zeile; do
  case "$zeile" in
    MapNotify*) stempel="${EPOCHREALTIME/[.,]/}" ;;
    *"window 0x"*)
      if [ -n "${stempel:-}" ]; then
        fenster="${zeile#*window }"
        echo "$stempel ${fenster%%,*}"
        stempel=""
      fi
      ;;
  esac
done <"$arbeit/xev" >"$arbeit/karten" &
pids+=($!)
exec {karten}<"$arbeit/karten"

# One start: prints "<us until visible> <VmRSS kB after 3 s>".
miss() {
  local programm="$1" titel="$2" anfang ende fenster name pid rss rest
  # Maps before this start are no business of it.
  while read -r -t 0.05 -u "$karten" rest; do :; done
  anfang="${EPOCHREALTIME/[.,]/}"
  (cd "$arbeit" && exec "$programm") >"$arbeit/ausgabe.log" 2>&1 &
  pid=$!
  if ! read -r -t 20 -u "$karten" ende fenster; then
    echo "$programm showed no window within 20 s:" >&2
    cat "$arbeit/ausgabe.log" "$arbeit/xvfb.log" >&2
    exit 1
  fi
  name="$(xdotool getwindowname "$fenster" 2>/dev/null || true)"
  [[ "$name" =~ $titel ]] || { echo "a window other than $programm's showed: '$name'" >&2; exit 1; }
  sleep 3
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$((ende - anfang)) $rss"
}

median() { sort -n | LC_ALL=C awk '{ w[NR] = $1 } END { if (NR % 2) print w[(NR + 1) / 2]; else print (w[NR / 2] + w[NR / 2 + 1]) / 2 }'; }

: >"$arbeit/fribo" ; : >"$arbeit/leer" ; : >"$arbeit/text"
# A first start that counts for nothing: it fills the file cache for all three alike and shows
# that the map reports arrive.
miss "$text" '^Fribo Textfenster$' >/dev/null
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

LC_ALL=C awk -v zf="$zeit_fribo" -v zl="$zeit_leer" -v zt="$zeit_text" -v rf="$rss_fribo" -v rl="$rss_leer" -v n="$runs" '
function urteil(ok) { if (!ok) verfehlt++; return ok ? "met" : "MISSED" }
BEGIN {
  printf "\nStart-up under Xvfb (xcb), median of %d alternate starts each\n", n
  printf "  %-44s %11s %11s %8s %9s  %s\n", "figure", "Fribo", "baseline", "ratio", "target", "result"
  printf "  %-44s %8.1f ms %8.1f ms %7.2fx %9s  %s\n", "time until visible, against one line of text", zf / 1000, zt / 1000, zf / zt, "<= 1.3x", urteil(zf / zt <= 1.3)
  printf "  %-44s %8.1f ms %8.1f ms %7.2fx %9s  %s\n", "  for context: against an empty window", zf / 1000, zl / 1000, zf / zl, "", "(no target)"
  printf "  %-44s %8.1f MB %8.1f MB %7.2fx %9s  %s\n", "resident memory 3 s after the start", rf / 1024, rl / 1024, rf / rl, "<= 1.3x", urteil(rf / rl <= 1.3)
  printf "  %-44s %8.1f MB %11s %8s %9s  %s\n", "resident memory of Fribo", rf / 1024, "", "", "< 40 MB", urteil(rf < 40 * 1024)
  printf "Start-up targets missed: %d\n", verfehlt
  exit verfehlt > 0
}'

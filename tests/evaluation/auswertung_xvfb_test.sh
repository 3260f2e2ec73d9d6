#!/usr/bin/env bash
# Starts fribo-auswertung under Xvfb with the normal xcb platform on a sample ranking file,
# waits for its window, saves a screenshot (to look at), and ends the program with Ctrl+Q.
#   auswertung_xvfb_test.sh PROGRAMM RANGLISTE [SCREENSHOT.png]
set -u

if [ "${1:-}" = "--innen" ]; then
    programm="$2" liste="$3" bild="$4"
    # A window manager, so that the window gets its frame, focus and the keys; started and
    # ready before the program, so that it does not take over a window being mapped.
    if command -v openbox >/dev/null; then
        openbox >/dev/null 2>&1 &
        for _ in $(seq 1 100); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
            sleep 0.05
        done
    fi
    QT_QPA_PLATFORM=xcb LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 "$programm" "$liste" 2>"$PWD/programm.log" &
    pid=$!
    wid="$(timeout 20 xdotool search --sync --onlyvisible --name '^Fribo Auswertung' | head -n 1)"
    if [ -z "$wid" ]; then
        echo "xvfb: the window of fribo-auswertung did not appear" >&2
        cat "$PWD/programm.log" >&2
        xdotool search --name '.' getwindowname %@ >&2 2>/dev/null
        kill "$pid" 2>/dev/null
        exit 1
    fi
    titel="$(xdotool getwindowname "$wid")"
    echo "xvfb: window \"$titel\""
    case "$titel" in
        *"$(basename "$liste")"*) ;;
        *) echo "xvfb: the title does not name the file" >&2; kill "$pid"; exit 1 ;;
    esac
    # Let the rows arrive and the window draw them.
    sleep 1.5
    if [ -n "$bild" ] && command -v import >/dev/null; then
        import -window root "$bild" && echo "xvfb: screenshot $bild"
    fi
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid" >/dev/null 2>&1
    xdotool key ctrl+q
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "xvfb: Ctrl+Q did not end the program" >&2
        kill "$pid"
        exit 1
    fi
    wait "$pid"
    status=$?
    echo "xvfb: program ended with status $status"
    exit "$status"
fi

absolut() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
programm="$(absolut "$1")"
liste="$(absolut "$2")"
bild=""
[ -n "${3:-}" ] && bild="$(absolut "$3")"
selbst="$(absolut "$0")"
arbeit="$(mktemp -d)"
trap 'rm -rf "$arbeit"' EXIT
cd "$arbeit"
timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" "$selbst" --innen "$programm" "$liste" "$bild"
